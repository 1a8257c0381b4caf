#pragma once
// Game controllers through the browser's Gamepad API (emscripten's html5.h), for the web window: the
// browser reports pads only when asked, so every frame takes one look at all of them, and translates
// each pad it shows into the runtime's Gamepad state. A pad turns up in the look once the browser shows
// it to the page (as it fires gamepadconnected: when plugged in, or at its first press if it was there
// before), and one gone from the look lets go of everything it held. Unplug events are heard as well,
// so that a pad pulled out and another put in at the same place between two looks start apart.

#include <string>
#include <vector>

#include "platform/Gamepad.h"

namespace sw {

class Log;

class GamepadWeb {
public:
    // Listens for pads unplugged (the object must stay where it is until destroyed).
    GamepadWeb();
    ~GamepadWeb();
    GamepadWeb(const GamepadWeb&) = delete;
    GamepadWeb& operator=(const GamepadWeb&) = delete;

    // Once a frame, before the runtime's frame: the pads unplugged since the previous one, then the state
    // of every pad the browser shows now. Each pad is named in the log as it comes and goes.
    void poll(Gamepad& pads, Log& log);

private:
    void connect(Gamepad& pads, Log& log, int index, const std::string& name, bool standard);
    void disconnect(Gamepad& pads, Log& log, int index);

    // The browser's indices of the pads unplugged since the last look.
    std::vector<int> unplugged_;
    // The browser's indices of the pads the layer knows as connected.
    std::vector<int> known_;
};

} // namespace sw
