#pragma once
// Game controllers through SDL's game-controller API, for the window backend: opens each controller as
// it is plugged in (those present at start arrive the same way), closes it when it goes, and turns its
// events into the runtime's Gamepad state. Vibration plays through SDL's rumble, else SDL's haptic API,
// else not at all.
//
// Lives between SDL_Init and SDL_Quit. Without SDL's controller subsystem (it would not start) there are
// no pads and the game goes on with touch, mouse and keys.

#include <memory>
#include <optional>

#include "platform/Gamepad.h"
#include "platform/Haptics.h"

union SDL_Event;

namespace sw {

class GamepadSdl {
public:
    // Starts SDL's game-controller and haptic subsystems.
    GamepadSdl();
    // Closes every controller and stops what the constructor started.
    ~GamepadSdl();
    GamepadSdl(const GamepadSdl&) = delete;
    GamepadSdl& operator=(const GamepadSdl&) = delete;

    // Translates one SDL event into `pads`: controllers added and removed, buttons, sticks and
    // triggers. False for an event that is not a controller's.
    bool handle(const SDL_Event& e, Gamepad& pads);
    // A vibration backend that plays on the controllers open here; once they are closed it plays
    // nothing (it may outlive this object).
    std::unique_ptr<Haptics> haptics() const;
    // Controllers open now.
    int open() const;

    // What an SDL controller button or axis means here; empty for one the game does not read.
    static std::optional<PadButton> buttonOf(int sdlButton);
    static std::optional<PadAxis> axisOf(int sdlAxis);

    // The open controllers, shared with the vibration backend.
    struct Devices;

private:
    std::shared_ptr<Devices> devices_;
    unsigned subsystems_ = 0;
};

} // namespace sw
