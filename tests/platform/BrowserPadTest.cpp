// Pads as the browser reports them: the standard layout as a table against the layer's buttons and
// axes (the same ones SDL's controllers give), the triggers and dead zones as on the desktop, and a pad
// whose layout the browser does not know.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Input.h"
#include "platform/input/BrowserPad.h"

namespace sw {
namespace {

// One look at a pad, as the browser's arrays hold it.
struct Look {
    bool standard = true;
    std::vector<double> axes = std::vector<double>(4, 0.0);
    std::vector<double> values = std::vector<double>(17, 0.0);
    std::vector<int> pressed = std::vector<int>(17, 0);

    Look& press(int i, double value = 1) {
        values[static_cast<std::size_t>(i)] = value;
        pressed[static_cast<std::size_t>(i)] = value > 0;
        return *this;
    }
    BrowserPadLook view() const { return {standard, axes, values, pressed}; }
};

int heldButtons(const Gamepad& pad) {
    int n = 0;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        n += pad.button(static_cast<PadButton>(b)) ? 1 : 0;
    }
    return n;
}

constexpr std::int64_t kPad = 0;

TEST(BrowserPad, TheStandardLayoutReadsLikeTheDesktopsControllers) {
    Input input;
    Gamepad& pad = input.gamepad();
    pad.connect(kPad);
    struct ButtonCase {
        int index;
        PadButton pad;
    };
    const ButtonCase buttons[] = {
        {0, PadButton::South},       {1, PadButton::East},         {2, PadButton::West},
        {3, PadButton::North},       {4, PadButton::LeftShoulder}, {5, PadButton::RightShoulder},
        {6, PadButton::LeftTrigger}, {7, PadButton::RightTrigger}, {8, PadButton::Back},
        {9, PadButton::Start},       {10, PadButton::LeftStick},   {11, PadButton::RightStick},
        {12, PadButton::DpadUp},     {13, PadButton::DpadDown},    {14, PadButton::DpadLeft},
        {15, PadButton::DpadRight},  {16, PadButton::Guide},
    };
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.index);
        reportBrowserPad(pad, kPad, Look{}.press(c.index).view());
        input.beginFrame();
        EXPECT_TRUE(pad.buttonDown(c.pad));
        EXPECT_EQ(heldButtons(pad), 1) << "that button alone";
        reportBrowserPad(pad, kPad, Look{}.view());
        input.beginFrame();
        EXPECT_TRUE(pad.buttonUp(c.pad));
        EXPECT_EQ(heldButtons(pad), 0);
    }

    struct AxisCase {
        int index;
        double raw;
        PadAxis pad;
        float reads;
    };
    const AxisCase axes[] = {
        {0, 1, PadAxis::LeftX, 1},
        {0, -0.5, PadAxis::LeftX, -0.5f},
        // The browser's sticks grow downwards, as SDL's do; the game's stick reads up as positive.
        {1, -1, PadAxis::LeftY, 1},
        {1, 0.5, PadAxis::LeftY, -0.5f},
        {2, -0.25, PadAxis::RightX, -0.25f},
        {3, 1, PadAxis::RightY, -1},
        {3, 1.5, PadAxis::RightY, -1},
    };
    for (const AxisCase& c : axes) {
        SCOPED_TRACE(c.index);
        Look look;
        look.axes[static_cast<std::size_t>(c.index)] = c.raw;
        reportBrowserPad(pad, kPad, look.view());
        EXPECT_NEAR(pad.axis(c.pad), c.reads, 1e-6f);
    }
}

TEST(BrowserPad, TriggersAndDeadZonesAreTheDesktops) {
    Input input;
    Gamepad& pad = input.gamepad();
    pad.connect(kPad);
    Look look;
    // Counted as pressed by the browser, yet short of the game's threshold; and a trigger with no
    // analogue reading, only pressed.
    look.press(6, 0.4);
    look.values[7] = 0;
    look.pressed[7] = 1;
    look.axes = {0.15, 0.1, 0, 0};
    reportBrowserPad(pad, kPad, look.view());
    input.beginFrame();
    EXPECT_FALSE(pad.button(PadButton::LeftTrigger));
    EXPECT_NEAR(pad.axis(PadAxis::LeftTrigger), 0.4f, 1e-6f);
    EXPECT_TRUE(pad.button(PadButton::RightTrigger));
    EXPECT_EQ(pad.leftStick(), Vec2{}) << "a stick resting a little off centre";
    EXPECT_GT(pad.axis(PadAxis::LeftX), 0.1f) << "raw, it does read";

    look.press(6, 0.6);
    look.axes = {0.6, 0, 0, 0};
    reportBrowserPad(pad, kPad, look.view());
    input.beginFrame();
    EXPECT_TRUE(pad.buttonDown(PadButton::LeftTrigger));
    EXPECT_NEAR(pad.leftStick().x, (0.6f - Gamepad::kStickDeadZone) / (1 - Gamepad::kStickDeadZone), 1e-5f);
}

TEST(BrowserPad, APadOfUnknownLayoutSteersWithItsFirstStickAndPressesItsFirstFourButtons) {
    Input input;
    Gamepad& pad = input.gamepad();
    pad.connect(kPad);
    Look look;
    look.standard = false;
    look.axes = {-1, -1, 1, 1, 1, 1};
    look.values.assign(20, 1);
    look.pressed.assign(20, 1);
    reportBrowserPad(pad, kPad, look.view());
    input.beginFrame();
    for (PadButton b : {PadButton::South, PadButton::East, PadButton::West, PadButton::North}) {
        EXPECT_TRUE(pad.button(b));
    }
    EXPECT_EQ(heldButtons(pad), 4) << "the other buttons sit in each maker's own places";
    EXPECT_NEAR(pad.axis(PadAxis::LeftX), -1, 1e-6f);
    EXPECT_NEAR(pad.axis(PadAxis::LeftY), 1, 1e-6f);
    EXPECT_EQ(pad.rightStick(), Vec2{});
    EXPECT_EQ(pad.axis(PadAxis::RightTrigger), 0);
}

TEST(BrowserPad, WhatALookLacksReadsReleasedAndAtRest) {
    Input input;
    Gamepad& pad = input.gamepad();
    pad.connect(kPad);
    reportBrowserPad(pad, kPad, Look{}.press(16).press(9).view());
    input.beginFrame();
    ASSERT_TRUE(pad.button(PadButton::Guide));
    Look shorter;
    shorter.axes = {0.9};
    shorter.values.resize(10);
    shorter.pressed.resize(10);
    shorter.press(9);
    // A pad with no guide button and one axis, and an empty look: nothing out of range is read.
    reportBrowserPad(pad, kPad, shorter.view());
    input.beginFrame();
    EXPECT_FALSE(pad.button(PadButton::Guide));
    EXPECT_TRUE(pad.button(PadButton::Start));
    EXPECT_NEAR(pad.axis(PadAxis::LeftX), 0.9f, 1e-6f);
    reportBrowserPad(pad, kPad, BrowserPadLook{.standard = true});
    input.beginFrame();
    EXPECT_EQ(heldButtons(pad), 0);
    EXPECT_EQ(pad.axis(PadAxis::LeftX), 0);
}

} // namespace
} // namespace sw
