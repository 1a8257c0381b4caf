// Game controllers through SDL: the event translation as a table of fabricated controller events, and
// hot-plugging and vibration with a virtual controller through the window's real event pump.
#ifdef SALTWIND_WINDOW

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Paths.h"
#include "platform/Window.h"
#include "platform/window/GamepadSdl.h"
#include "support/Harness.h"

namespace sw {
namespace {

// The type and the state are set from the same flag so that they agree. The pad is SDL's instance
// id, the number that decides whether a Gamepad takes the event.
SDL_Event buttonEvent(SDL_JoystickID pad, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The value is SDL's raw signed reading: -32768 to 32767 for a stick, 0 to 32767 for a trigger.
SDL_Event axisEvent(SDL_JoystickID pad, int axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// Events go straight into handle(), with no window or event queue. Button checks come after
// beginFrame(), which turns what the events recorded into the frame's state and its down and up
// edges.
TEST(GamepadSdl, EveryControllerButtonAndAxisMapsOntoThePadState) {
    GamepadSdl sdl;
    Input input;
    Gamepad& pad = input.gamepad();
    constexpr SDL_JoystickID kPad = 42;
    // The pad has to be connected under this id first: handle() applies events that carry the
    // connected id, as the stray pad's press further down shows.
    pad.connect(kPad);

    struct ButtonCase {
        int sdl;
        PadButton pad;
    };
    const ButtonCase buttons[] = {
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
    // Counting over the whole enum catches an event that sets a second button as well as the
    // expected one. The triggers are PadButtons too, so this count has to be taken before the axis
    // table pulls them.
    auto heldButtons = [&] {
        int n = 0;
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
            n += pad.button(static_cast<PadButton>(b)) ? 1 : 0;
        }
        return n;
    };
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(c.sdl)));
        EXPECT_TRUE(sdl.handle(buttonEvent(kPad, c.sdl, true), pad));
        input.beginFrame();
        EXPECT_TRUE(pad.buttonDown(c.pad));
        EXPECT_EQ(heldButtons(), 1) << "that button alone";
        // The release gives the up edge and also brings the count back to 0, so the next row
        // starts with nothing held.
        sdl.handle(buttonEvent(kPad, c.sdl, false), pad);
        input.beginFrame();
        EXPECT_TRUE(pad.buttonUp(c.pad));
        EXPECT_EQ(heldButtons(), 0);
    }
    // Buttons the game does not read change nothing.
    sdl.handle(buttonEvent(kPad, SDL_CONTROLLER_BUTTON_PADDLE1, true), pad);
    sdl.handle(buttonEvent(kPad, SDL_CONTROLLER_BUTTON_TOUCHPAD, true), pad);
    input.beginFrame();
    EXPECT_EQ(heldButtons(), 0);

    struct AxisCase {
        int sdl;
        Sint16 raw;
        PadAxis pad;
        float reads;
    };
    // A reading is the raw value over the full range, with the sign turned for the vertical axes:
    // 16384 / 32767 is about 0.5 and reads -0.5 on LeftY, and 8192 / 32767 is about 0.25 on a
    // trigger. The 1e-3 tolerance absorbs the uneven range, where -32768 and 32767 both stand for
    // a full push.
    const AxisCase axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, PadAxis::LeftX, 1},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, PadAxis::LeftX, -1},
        // SDL's sticks grow downwards; the game's stick reads up as positive, like the on-screen one.
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, PadAxis::LeftY, 1},
        {SDL_CONTROLLER_AXIS_LEFTY, 16384, PadAxis::LeftY, -0.5f},
        {SDL_CONTROLLER_AXIS_RIGHTX, -16384, PadAxis::RightX, -0.5f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, PadAxis::RightY, -1},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8192, PadAxis::LeftTrigger, 0.25f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, PadAxis::RightTrigger, 1},
    };
    for (const AxisCase& c : axes) {
        SCOPED_TRACE(SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(c.sdl)));
        // An axis can be read as soon as the event is handled, without a new frame. No row puts
        // its axis back, so the left trigger stays at 0.25 and the right one at 1 for the checks
        // after the loop.
        EXPECT_TRUE(sdl.handle(axisEvent(kPad, c.sdl, c.raw), pad));
        EXPECT_NEAR(pad.axis(c.pad), c.reads, 1e-3f);
    }
    // A trigger's button state follows from its axis at the start of a frame, so it needs this
    // call although the axis values did not.
    input.beginFrame();
    EXPECT_TRUE(pad.button(PadButton::RightTrigger)) << "pulled all the way";
    EXPECT_FALSE(pad.button(PadButton::LeftTrigger)) << "a quarter of the way";

    // Another pad's events, and events that are no controller's.
    sdl.handle(buttonEvent(kPad + 1, SDL_CONTROLLER_BUTTON_A, true), pad);
    // South was released in the button loop, so it could read as held here only if the other pad's
    // press had been taken.
    input.beginFrame();
    EXPECT_FALSE(pad.button(PadButton::South));
    // The return value tells the caller whether the event was a controller's; a key press has to
    // come back as false.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(sdl.handle(key, pad));
}

// A virtual controller that SDL treats as a real one: plugged in, pressed, rumbled and unplugged while
// the window's event pump runs.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        // The offscreen window never has the keyboard focus; SDL would drop controller presses.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WindowOptions o;
        o.fontDirs = fontFolders();
        o.offscreen = true;
        o.width = 320;
        o.height = 180;
        o.quality.samples = 0;
        // A fatal failure here skips the test body but still runs TearDown, which therefore has to
        // cope with a null window and no device.
        Window::Open opened = Window::open(o);
        ASSERT_TRUE(opened.window) << opened.error;
        window = std::move(opened.window);
        harness.loadFixture([](Scene&) {});
    }
    // The virtual device goes while the window is still there. A test may already have unplugged
    // it or closed the window; both steps then do nothing. Resetting the hint keeps it from
    // leaking into later tests.
    void TearDown() override {
        unplug();
        window.reset();
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
    // Attaches the device and opens a handle of the test's own, which the virtual button and axis
    // setters need. The game learns of the pad in the next frame(), when the window pumps SDL's
    // events.
    void plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each button or axis that exists: with six axes, (1 << 6) - 1 is 0x3F, bits 0
        // to 5.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Test pad";
        // SDL takes a plain function pointer for the rumble callback, so the lambda cannot capture
        // anything; the fixture reaches it through this pointer instead. The device must be
        // detached before the fixture dies.
        desc.userdata = this;
        // SDL stops a rumble by asking for (0, 0) when it runs out; only the starts count here.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            if (low || high) {
                static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
            }
            return 0;
        };
        // The result is a device index, or a negative number on failure. The same -1 marks
        // "nothing attached" for unplug().
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_TRUE(stick) << SDL_GetError();
    }
    // Closes the handle before detaching its device. Both are reset afterwards, so a second call,
    // such as the one from TearDown, does nothing.
    void unplug() {
        if (stick) {
            SDL_JoystickClose(stick);
            stick = nullptr;
        }
        if (device >= 0) {
            SDL_JoystickDetachVirtual(device);
            device = -1;
        }
    }
    // Pumps first and steps second, so that whatever SDL reported since the last call shows in the
    // input state of this frame.
    void frame() {
        ASSERT_TRUE(window->pumpEvents(harness.runtime()));
        harness.step();
    }
    const Gamepad& pad() { return harness.runtime().input().gamepad(); }

    test::Harness harness{test::Harness::bare()};
    std::unique_ptr<Window> window;
    int device = -1;
    SDL_Joystick* stick = nullptr;
    // One pair of raw 16-bit strengths, low then high motor, for each rumble that was started.
    std::vector<std::pair<Uint16, Uint16>> rumbles;
};

// Every change to the device is followed by a frame() before the pad is read, since the game hears
// of it through the event pump. The first frame shows that the pad does not start out connected.
TEST_F(VirtualPad, PluggedInPressedAndUnpluggedWhileTheGameRuns) {
    frame();
    EXPECT_FALSE(pad().connected());
    plug();
    frame();
    ASSERT_TRUE(pad().connected());

    // These setters only stage the values; SDL turns them into events when it next updates its
    // joysticks, during the following pump.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    frame();
    EXPECT_TRUE(pad().buttonDown(PadButton::Start));
    EXPECT_NEAR(pad().leftStick().x, 1, 1e-3f);

    // Unplugged while held: nothing stays pressed or pushed.
    unplug();
    // No release was ever sent for Start or the stick, so the up edge and the centred stick have
    // to come from the disconnection itself.
    frame();
    EXPECT_FALSE(pad().connected());
    EXPECT_TRUE(pad().buttonUp(PadButton::Start));
    EXPECT_FALSE(pad().button(PadButton::Start));
    EXPECT_EQ(pad().leftStick(), Vec2{});

    // And back again.
    plug();
    // SDL gives a device a new instance id when it is attached again. The press that follows shows
    // that the pad listens to the new id and not to the old one.
    frame();
    EXPECT_TRUE(pad().connected());
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    frame();
    EXPECT_TRUE(pad().buttonDown(PadButton::South));
}

TEST_F(VirtualPad, RumblesReachTheControllerOnlyWhileSwitchedOn) {
    // The runtime plays through a backend that the window makes, so it has to be installed before
    // a rumble can reach the controller.
    harness.runtime().setHaptics(window->haptics());
    Haptics& haptics = harness.runtime().haptics();
    EXPECT_TRUE(haptics.enabled()) << "on unless the player turns it off";
    haptics.rumble({.low = 1, .high = 0.5f, .milliseconds = 100});
    EXPECT_TRUE(rumbles.empty()) << "no controller yet";

    plug();
    frame();
    haptics.rumble({.low = 1, .high = 0.5f, .milliseconds = 100});
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_EQ(rumbles[0].first, 0xFFFF);
    // Half strength is 0.5 * 65535 = 32767.5, which may become 0x7FFF or 0x8000; the tolerance of
    // 1 accepts either.
    EXPECT_NEAR(rumbles[0].second, 0x7FFF, 1);

    haptics.setEnabled(false);
    haptics.rumble({.low = 1, .high = 1, .milliseconds = 100});
    EXPECT_EQ(rumbles.size(), 1u);

    // The switch survives a change of backend; a backend whose window has gone plays nothing.
    std::unique_ptr<Haptics> orphan = window->haptics();
    // Even without a backend the runtime still returns a Haptics to ask, and it remembers that the
    // player switched rumbles off.
    harness.runtime().setHaptics(nullptr);
    EXPECT_FALSE(harness.runtime().haptics().enabled());
    unplug();
    // The backend in orphan now outlives its window. Its rumble has to return without using the
    // window, and the count stays at the single start from before.
    window.reset();
    orphan->rumble({.low = 1, .high = 1, .milliseconds = 100});
    EXPECT_EQ(rumbles.size(), 1u);
}

} // namespace
} // namespace sw

#endif
