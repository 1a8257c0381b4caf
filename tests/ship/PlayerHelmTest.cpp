// The helm: joystick and keys, the sense of turning, thrust, uprighting and the stop of spinning.
#include <gtest/gtest.h>

#include <cmath>

#include "ship/ShipFixture.h"

namespace sw {
namespace {

// Steers a fixture ship by stick, by keys and by direct calls, then compares heading, velocity and
// sense of travel with figures worked out from the frame length and the turn rate. Turning is
// scaled by game time while thrust sets the velocity outright, and the tests rest on that
// difference. The ship's state carries over from one step to the next, so each check first sets
// the state it depends on.
constexpr double kDt = 1.0 / 60.0;
// 10 degrees per game second times the speed of 4.
constexpr float kRate = 40;

// Signed change of heading in degrees, (-180, 180].
float headingChange(float before, float after) {
    // Adding 540 keeps the remainder positive and centres the result on zero. From 350 to 10: -340
    // + 540 = 200, less 180 gives 20, the short way round through north.
    float d = std::fmod(after - before + 540.0f, 360.0f) - 180.0f;
    return d;
}

class HelmTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadFixture(test::buildShipFixture);
        h.step();
        ASSERT_TRUE(ship().goingForward);
    }
    Player& ship() { return test::shipOf(h); }
    Joystick& stick() { return *ship().joystick; }
    float yaw() { return h.object("Player").transform().eulerAngles().y; }
    Vec3 velocity() { return ship().pRigidbody->velocity(); }
    test::Harness h{test::Harness::bare()};
};

TEST_F(HelmTest, TableOfJoystickAndKeyCommands) {
    struct Case {
        const char* name;
        Vec2 stick;
        std::vector<Key> keys;
        bool startForward;
        float turns; // in units of one frame's turn angle
        float thrust; // +1 forward, -1 backward, 0 none
        bool endForward;
    };
    // The rows also pin the order within a frame. The stick's turn uses the sense from before its
    // own pull, so right and back together still turn +1; S changes the sense before D turns,
    // which gives -1.
    const Case cases[] = {
        {"at rest: nothing, but forward again", {0, 0}, {}, false, 0, 0, true},
        {"right exactly 0.5 is no turn", {0.5f, 0}, {}, true, 0, 0, true},
        {"left exactly -0.5 is no turn", {-0.5f, 0}, {}, true, 0, 0, true},
        {"right turns clockwise going forward", {0.51f, 0}, {}, true, 1, 0, true},
        {"left turns anticlockwise going forward", {-0.51f, 0}, {}, true, -1, 0, true},
        {"right turns anticlockwise going backward", {0.9f, 0}, {}, false, -1, 0, true},
        {"up exactly 0.5 is no thrust", {0, 0.5f}, {}, true, 0, 0, true},
        {"up pushes forward", {0, 0.6f}, {}, true, 0, 1, true},
        {"down exactly -0.5 changes nothing", {0, -0.5f}, {}, false, 0, 0, false},
        {"down pushes backward", {0, -0.6f}, {}, true, 0, -1, false},
        {"stick pulled back still turns forward the first frame", {0.8f, -0.8f}, {}, true, 1, -1, false},
        {"W and S together: S wins", {0, 0}, {Key::W, Key::S}, true, 0, -1, false},
        {"S with D turns in the backward sense at once", {0, 0}, {Key::S, Key::D}, true, -1, -1, false},
        {"stick right and D together turn twice as fast", {0.9f, 0}, {Key::D}, true, 2, 0, true},
        {"A and D cancel", {0, 0}, {Key::A, Key::D}, true, 0, 0, true},
        {"W pushes forward", {0, 0}, {Key::W}, false, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Velocity and sense survive from the previous row; a leftover speed of 4 would fail the
        // rows that expect no thrust.
        ship().pRigidbody->setVelocity({0, 0, 0});
        ship().goingForward = c.startForward;
        stick().setValue(c.stick);
        for (Key k : c.keys) {
            h.holdKey(k);
        }
        float before = yaw();
        // One frame of known length: a turn of 1 is 40 / 60, about 0.667 degrees, and the doubled
        // turn about 1.333.
        h.step(1, kDt);
        float turned = headingChange(before, yaw());
        EXPECT_NEAR(turned, c.turns * kRate * static_cast<float>(kDt), 1e-3f);
        // Thrust replaces the whole velocity along the bow (the keys may turn the bow a little after).
        Vec3 bow = h.object("Player").transform().forward();
        // The length checks the speed but cannot tell ahead from astern; the product with the bow
        // gives the sign, -4 when backing.
        EXPECT_NEAR(velocity().length(), 4 * std::fabs(c.thrust), 1e-3f);
        EXPECT_NEAR(dot(velocity(), bow), 4 * c.thrust, 1e-2f);
        EXPECT_EQ(ship().goingForward, c.endForward);
        for (Key k : c.keys) {
            h.holdKey(k, false);
        }
        stick().setValue({0, 0});
        // A frame with everything released lets the helm see the keys go up before the next row
        // presses its own.
        h.step(1, kDt);
    }
}

TEST_F(HelmTest, ReleasingSSetsForwardAgainAndTheFingerDrivesTheStick) {
    h.holdKey(Key::S);
    h.step();
    EXPECT_FALSE(ship().goingForward);
    // Hold the stick back so only the key's release can set the sense forward again.
    stick().setValue({0, -0.9f});
    h.holdKey(Key::S, false);
    h.step();
    EXPECT_TRUE(ship().goingForward);
    stick().setValue({0, 0});

    // A real finger on the stick: pushed right for one game second turns 40 degrees.
    float before = yaw();
    h.pushJoystick({0.9f, 0});
    h.advance(1.0);
    h.pushJoystick({0, 0});
    h.step();
    // The margin of 1.5 degrees allows for about two frames of turning, 0.667 each, around the
    // timed second.
    EXPECT_NEAR(headingChange(before, yaw()), kRate, 1.5f);
    EXPECT_EQ(stick().horizontal(), 0);
}

TEST_F(HelmTest, AtTimeScaleZeroNothingTurnsButThrustStillSetsTheVelocity) {
    h.runtime().time().setTimeScale(0);
    float before = yaw();
    Vec3 where = h.object("Player").transform().position();
    h.holdKey(Key::W);
    h.holdKey(Key::D);
    h.step(30);
    EXPECT_FLOAT_EQ(yaw(), before);
    // The velocity is set even with time stopped, yet the ship stays where she is because no game
    // time passes to move her.
    EXPECT_NEAR(velocity().length(), 4, 1e-4f);
    EXPECT_NEAR(distance(h.object("Player").transform().position(), where), 0, 1e-5f);
    h.holdKey(Key::D, false);
    h.runtime().time().setTimeScale(1);
    // W is still held, so a second at speed 4 covers about 4 units, comfortably over the 3 asked
    // for.
    h.advance(1.0);
    EXPECT_GT(distance(h.object("Player").transform().position(), where), 3.0f);
}

TEST_F(HelmTest, UprightingKeepsTheHeadingAndLeavesALevelShipAlone) {
    Transform& t = h.object("Player").transform();
    t.setRotation(Quat::euler(25, 130, -40));
    h.step();
    Quat q = t.rotation();
    // Exact zeros: the tilt is gone in a single frame, not eased away, leaving a pure turn about
    // the vertical.
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.z, 0);
    EXPECT_NEAR(t.eulerAngles().y, 130, 0.01f);
    Quat level = Quat::euler(0, 77, 0);
    t.setRotation(level);
    h.step();
    EXPECT_NEAR(t.eulerAngles().y, 77, 1e-4f);
}

TEST_F(HelmTest, TouchingLandStopsTheSpinOneGameSecondLaterAndOtherContactsDoNothing) {
    GameObject& rock = h.scene().createObject("Rock");
    GameObject& buoy = h.scene().createObject("Buoy");
    rock.setTag("Land");
    Rigidbody& body = *ship().pRigidbody;
    auto spinning = [&] { return body.angularVelocity().length() > 0; };

    body.setAngularVelocity({0, 2, 0});
    // The contact is reported by a direct call, so no real collision disturbs the spin being
    // measured.
    ship().onCollisionEnter(buoy);
    h.advance(2.0);
    EXPECT_TRUE(spinning()) << "only land stops the spin";

    ship().onCollisionEnter(rock);
    h.advance(0.9);
    // Spinning her again just before the second is up tells a delayed stop from an immediate one.
    // Had the stop come at the contact, this new spin would survive the last check; instead it
    // lasts the next frame and is gone 0.2 seconds later.
    body.setAngularVelocity({0, 2, 0});
    h.step();
    EXPECT_TRUE(spinning());
    h.advance(0.2);
    EXPECT_FALSE(spinning());
}

} // namespace
} // namespace sw
