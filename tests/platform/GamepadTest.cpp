// The backend-free gamepad state: latching, several pads at once, unplugging, triggers and dead zones.
#include <gtest/gtest.h>

#include "platform/Input.h"

namespace sw {
namespace {

TEST(Gamepad, ButtonsLatchLikeKeysAndAQuickTapStillCounts) {
    Input input;
    Gamepad& pad = input.gamepad();
    pad.connect(7);
    pad.setButton(7, PadButton::South, true);
    input.beginFrame();
    EXPECT_TRUE(pad.button(PadButton::South));
    EXPECT_TRUE(pad.buttonDown(PadButton::South));
    input.beginFrame();
    EXPECT_TRUE(pad.button(PadButton::South));
    EXPECT_FALSE(pad.buttonDown(PadButton::South)) << "down once, not every frame it is held";
    pad.setButton(7, PadButton::South, false);
    input.beginFrame();
    EXPECT_FALSE(pad.button(PadButton::South));
    EXPECT_TRUE(pad.buttonUp(PadButton::South));

    // Down and up between two frames: the frame still sees the press.
    pad.setButton(7, PadButton::Start, true);
    pad.setButton(7, PadButton::Start, false);
    input.beginFrame();
    EXPECT_TRUE(pad.buttonDown(PadButton::Start));
    EXPECT_TRUE(pad.button(PadButton::Start));
    input.beginFrame();
    EXPECT_FALSE(pad.button(PadButton::Start));
}

TEST(Gamepad, TwoPadsMergeAndUnpluggingOneLetsGoOfWhatItHeld) {
    Input input;
    Gamepad& pad = input.gamepad();
    pad.setButton(1, PadButton::East, true);
    input.beginFrame();
    EXPECT_FALSE(pad.button(PadButton::East)) << "a pad that was never plugged in";

    pad.connect(1);
    pad.connect(2);
    pad.connect(2);
    EXPECT_EQ(pad.count(), 2);
    pad.setButton(1, PadButton::East, true);
    pad.setButton(2, PadButton::East, true);
    pad.setAxis(1, PadAxis::LeftX, 0.5f);
    pad.setAxis(2, PadAxis::LeftX, -0.9f);
    pad.setAxis(2, PadAxis::LeftY, 0.1f);
    input.beginFrame();
    EXPECT_NEAR(pad.axis(PadAxis::LeftX), -0.9f, 1e-6f) << "the pad pushed furthest";
    EXPECT_LT(pad.leftStick().x, -0.8f);

    // One pad letting go: the other still holds.
    pad.setButton(1, PadButton::East, false);
    input.beginFrame();
    EXPECT_TRUE(pad.button(PadButton::East));
    EXPECT_FALSE(pad.buttonUp(PadButton::East));

    pad.disconnect(2);
    input.beginFrame();
    EXPECT_FALSE(pad.button(PadButton::East));
    EXPECT_TRUE(pad.buttonUp(PadButton::East));
    EXPECT_GT(pad.leftStick().x, 0) << "the stick reads the pad that is left";

    pad.disconnect(1);
    // A late event of an unplugged pad changes nothing.
    pad.setButton(1, PadButton::North, true);
    pad.setAxis(1, PadAxis::LeftY, 1);
    input.beginFrame();
    EXPECT_FALSE(pad.connected());
    EXPECT_FALSE(pad.button(PadButton::North));
    EXPECT_EQ(pad.leftStick(), Vec2{});
}

TEST(Gamepad, TriggersPressPastHalfWayAndSticksRestInTheirDeadZone) {
    Input input;
    Gamepad& pad = input.gamepad();
    pad.connect(3);
    struct Case {
        float value;
        bool held;
    };
    // Pressed at 0.5; released only under 0.3, so a trigger resting between them does not chatter.
    const Case trigger[] = {{0.2f, false}, {0.49f, false}, {0.5f, true},   {0.4f, true},
                            {0.31f, true}, {0.29f, false}, {0.45f, false}, {2.0f, true}};
    for (const Case& c : trigger) {
        SCOPED_TRACE(c.value);
        pad.setAxis(3, PadAxis::RightTrigger, c.value);
        input.beginFrame();
        EXPECT_EQ(pad.button(PadButton::RightTrigger), c.held);
    }
    EXPECT_EQ(pad.axis(PadAxis::RightTrigger), 1) << "clamped";

    struct Stick {
        Vec2 raw;
        Vec2 reads;
    };
    const Stick sticks[] = {
        {{0.15f, 0.1f}, {0, 0}},      // resting a little off centre
        {{0.6f, 0}, {0.5f, 0}},       // past the dead zone the travel starts again from 0
        {{0, -1}, {0, -1}},           // full travel reads 1
        {{1, 1}, {0.7071f, 0.7071f}}, // never longer than 1
    };
    for (const Stick& s : sticks) {
        SCOPED_TRACE(testing::Message() << s.raw.x << ", " << s.raw.y);
        pad.setAxis(3, PadAxis::LeftX, s.raw.x);
        pad.setAxis(3, PadAxis::LeftY, s.raw.y);
        EXPECT_NEAR(pad.leftStick().x, s.reads.x, 1e-3f);
        EXPECT_NEAR(pad.leftStick().y, s.reads.y, 1e-3f);
    }
}

} // namespace
} // namespace sw
