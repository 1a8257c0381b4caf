/*
 * Keeps one list of open SDL controllers and routes SDL events through it. An added device is
 * opened, checked for a way to vibrate and appended; a removed one is closed and erased; button
 * and axis events go through the layout tables to the caller's Gamepad. The list is held by shared
 * pointer, and vibration backends keep only a weak one, so they follow controllers as they come
 * and go without keeping the list alive. Controllers are opened only if the constructor got SDL's
 * controller subsystem running.
 */
#include "platform/window/GamepadSdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace sw {

struct GamepadSdl::Devices {
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
        bool rumble;
        // Open only for a controller that cannot rumble but has a haptic device with a rumble effect.
        SDL_Haptic* haptic;
    };
    std::vector<Pad> pads;

    // The pointer goes into the vector, so it holds only until a pad is added or erased. Null when
    // no open pad has this id.
    Pad* find(SDL_JoystickID id) {
        auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; });
        return it == pads.end() ? nullptr : &*it;
    }
    // The haptic device was opened from the controller's joystick, so it goes first. The entry
    // stays in the list with dead handles until the caller removes it.
    static void close(Pad& p) {
        if (p.haptic) {
            SDL_HapticClose(p.haptic);
        }
        SDL_GameControllerClose(p.controller);
    }
};

namespace {

class SdlHaptics : public Haptics {
public:
    explicit SdlHaptics(std::weak_ptr<GamepadSdl::Devices> devices) : devices_(std::move(devices)) {}

protected:
    void play(const Rumble& r) override {
        // The lock keeps the list alive for the whole loop; it fails once the GamepadSdl that
        // owned the list is gone.
        auto devices = devices_.lock();
        if (!devices) {
            return;
        }
        // Clamping comes before the cast because a float outside the Uint16 range has no defined
        // conversion. A strength of 0.5 gives 32767, 1.5 gives 65535.
        auto motor = [](float strength) {
            return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
        };
        // A negative duration becomes 0; cast as it is, -1 would turn into 4294967295 ms.
        Uint32 ms = static_cast<Uint32>(std::max(r.milliseconds, 0));
        for (GamepadSdl::Devices::Pad& p : devices->pads) {
            if (p.rumble) {
                SDL_GameControllerRumble(p.controller, motor(r.low), motor(r.high), ms);
            } else if (p.haptic) {
                // This effect takes a single strength, so the stronger motor decides: low 0.3 and
                // high 0.8 play at 0.8.
                SDL_HapticRumblePlay(p.haptic, std::clamp(std::max(r.low, r.high), 0.0f, 1.0f), ms);
            }
        }
    }

private:
    std::weak_ptr<GamepadSdl::Devices> devices_;
};

constexpr PadLayout::ButtonAt kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::South},
    {SDL_CONTROLLER_BUTTON_B, PadButton::East},
    {SDL_CONTROLLER_BUTTON_X, PadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};
constexpr PadLayout::AxisAt kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::LeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger},
};
// SDL reports the triggers as axes, like the sticks.
constexpr PadLayout kLayout{kButtons, kAxes};

} // namespace

GamepadSdl::GamepadSdl() : devices_(std::make_shared<Devices>()) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "saltwind: no game controllers: %s\n", SDL_GetError());
        return;
    }
    // Records only what really started: handle() tests it before opening anything, and the
    // destructor stops exactly these subsystems.
    subsystems_ = SDL_INIT_GAMECONTROLLER;
    // Vibration is a bonus: without the haptic subsystem, pads that rumble still do.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        subsystems_ |= SDL_INIT_HAPTIC;
    }
}

GamepadSdl::~GamepadSdl() {
    // Controllers have to be closed while their subsystems still run, so this comes before
    // SDL_QuitSubSystem.
    for (Devices::Pad& p : devices_->pads) {
        Devices::close(p);
    }
    devices_->pads.clear();
    if (subsystems_) {
        SDL_QuitSubSystem(subsystems_);
    }
}

std::optional<PadButton> GamepadSdl::buttonOf(int sdlButton) {
    return kLayout.buttonOf(sdlButton);
}

std::optional<PadAxis> GamepadSdl::axisOf(int sdlAxis) {
    return kLayout.axisOf(sdlAxis);
}

// True means the event was a controller's, even when nothing came of it, such as a failed open or
// an unmapped button.
bool GamepadSdl::handle(const SDL_Event& e, Gamepad& pads) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        if (!subsystems_) {
            return true;
        }
        // `which` is a device index here; from now on the controller goes by its instance id.
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
        // The id is negative if the device has already gone again. An id already in the list is
        // skipped, which keeps one entry, and so one close, for each controller.
        if (id < 0 || devices_->find(id)) {
            return true;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) {
            return true;
        }
        Devices::Pad pad{id, controller, SDL_GameControllerHasRumble(controller) == SDL_TRUE, nullptr};
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
        if (!pad.rumble && (subsystems_ & SDL_INIT_HAPTIC) && SDL_JoystickIsHaptic(joystick) == SDL_TRUE) {
            pad.haptic = SDL_HapticOpenFromJoystick(joystick);
            // SDL_HapticRumblePlay needs a successful SDL_HapticRumbleInit first. A device that
            // fails here is dropped, and the pad still works for input.
            if (pad.haptic && (SDL_HapticRumbleSupported(pad.haptic) != SDL_TRUE ||
                               SDL_HapticRumbleInit(pad.haptic) != 0)) {
                SDL_HapticClose(pad.haptic);
                pad.haptic = nullptr;
            }
        }
        devices_->pads.push_back(pad);
        pads.connect(id);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        // Unlike in the added event, `which` is already the instance id here.
        SDL_JoystickID id = e.cdevice.which;
        if (Devices::Pad* p = devices_->find(id)) {
            // Closes before erasing, since erasing the entry invalidates `p`.
            Devices::close(*p);
            std::erase_if(devices_->pads, [id](const Devices::Pad& q) { return q.id == id; });
        }
        pads.disconnect(id);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto b = buttonOf(e.cbutton.button)) {
            pads.setButton(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        // Dividing by 32767 makes full positive travel exactly 1, while -32768 lands just past -1,
        // at about -1.00003.
        if (auto a = axisOf(e.caxis.axis)) {
            // Sticks and triggers come as -32768..32767.
            pads.setAxisYDown(e.caxis.which, *a, static_cast<float>(e.caxis.value) / 32767.0f);
        }
        return true;
    default:
        return false;
    }
}

// Every backend shares the live list, so it also reaches controllers plugged in after it was made.
std::unique_ptr<Haptics> GamepadSdl::haptics() const {
    return std::make_unique<SdlHaptics>(devices_);
}

int GamepadSdl::open() const {
    return static_cast<int>(devices_->pads.size());
}

} // namespace sw
