// The world's conventions in numbers: yaw swings +z towards +x, Euler angles apply as Ry * Rx * Rz and
// come back out of any rotation, headings turn step by step, and looks keep the horizon level.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Math.h"

namespace sw {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTest, RotateTowardsTurnsByAtMostItsStepAndChangesLengthByAtMostItsDelta) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vec3 from, to;
        float maxRadians, maxLength;
        Vec3 expected;
    };
    for (const Case& c : {
             Case{"part of a quarter turn", {0, 0, 1}, {1, 0, 0}, kPi / 4, 0, {s, 0, s}},
             Case{"the whole way when the step is enough", {0, 0, 1}, {2, 0, 0}, kPi, 5, {2, 0, 0}},
             Case{"the length by at most its delta", {0, 0, 1}, {0, 0, 3}, 0, 0.5f, {0, 0, 1.5f}},
             Case{"turn and length together", {0, 0, 2}, {3, 0, 0}, kPi / 4, 0.5f, {2.5f * s, 0, 2.5f * s}},
             Case{"opposite headings turn level, about the vertical",
                  {0, 0, 1},
                  {0, 0, -1},
                  kPi / 2,
                  0,
                  {1, 0, 0}},
             Case{"opposite slopes turn about the axis nearest the vertical",
                  {0, 0.6f, 0.8f},
                  {0, -0.6f, -0.8f},
                  kPi / 2,
                  0,
                  {1, 0, 0}},
             Case{"a negative step turns away", {0, 0, 1}, {1, 0, 0}, -kPi / 4, 0, {-s, 0, s}},
             Case{"turning away stops at the opposite", {0, 0, 1}, {1, 0, 0}, -kPi, 0, {-1, 0, 0}},
             Case{"from zero it moves straight by the length delta",
                  {0, 0, 0},
                  {0, 0, 2},
                  1,
                  0.5f,
                  {0, 0, 0.5f}},
             Case{"to zero it shrinks by the length delta", {0, 0, 2}, {0, 0, 0}, 1, 0.5f, {0, 0, 1.5f}},
             Case{"zero length with no delta stays", {0, 0, 0}, {3, 0, 0}, 1, 0, {0, 0, 0}},
         }) {
        SCOPED_TRACE(c.what);
        expectNear(rotateTowards(c.from, c.to, c.maxRadians, c.maxLength), c.expected);
    }
    EXPECT_FLOAT_EQ(distance({1, 2, 3}, {4, 6, 3}), 5);
}

TEST(MathTest, EulerAnglesApplyYawThenPitchThenRollAndComeBackOut) {
    const float half = std::sqrt(0.75f);
    struct Case {
        Vec3 euler;
        Vec3 forward, up;
    };
    for (const Case& c : {
             Case{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
             Case{{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
             Case{{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
             // A positive pitch tips the bow down; a positive roll lays the mast to port (-x).
             Case{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
             Case{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
             // The yaw is about the world's vertical, the pitch about the turned ship's beam.
             Case{{30, 90, 0}, {half, -0.5f, 0}, {0.5f, half, 0}},
         }) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Quat q = Quat::euler(c.euler);
        expectNear(q * Vec3::forward(), c.forward);
        expectNear(q * Vec3::up(), c.up);
    }

    // Out of the rotation come angles in [0, 360) that make the same rotation, through the poles too.
    for (float pitch : {-90.0f, -60.0f, -5.0f, 0.0f, 30.0f, 89.0f, 90.0f}) {
        for (float yaw : {-170.0f, 0.0f, 45.0f, 200.0f, 725.0f}) {
            for (float roll : {-30.0f, 0.0f, 120.0f}) {
                SCOPED_TRACE(testing::Message() << pitch << "," << yaw << "," << roll);
                Quat q = Quat::euler(pitch, yaw, roll);
                Vec3 back = q.eulerAngles();
                for (float a : {back.x, back.y, back.z}) {
                    EXPECT_GE(a, 0);
                    EXPECT_LT(a, 360);
                }
                EXPECT_LT(angleBetween(Quat::euler(back), q), 0.05f);
            }
        }
    }
    EXPECT_NEAR(Quat::euler(10, 200, 30).eulerAngles().y, 200, 1e-3f);
    EXPECT_NEAR(Quat::euler(-10, 0, 0).eulerAngles().x, 350, 1e-3f);
    EXPECT_NEAR(Quat::euler(0, -90, 0).yaw(), 270, 1e-3f);
}

TEST(MathTest, LookRotationLooksAlongTheDirectionWithTheHorizonLevel) {
    for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{-3, 0, -3}, Vec3{0, 0, -2}, Vec3{1, 1, 0}, Vec3{0.3f, -2, 1}}) {
        SCOPED_TRACE(testing::Message() << dir.x << "," << dir.y << "," << dir.z);
        Quat q = lookRotation(dir);
        expectNear(q * Vec3::forward(), dir.normalized());
        // No roll: the right side stays horizontal and the up side points upwards.
        EXPECT_NEAR((q * Vec3::right()).y, 0, 1e-4f);
        EXPECT_GT((q * Vec3::up()).y, 0);
    }
    EXPECT_NEAR(lookRotation({1, 0, 0}).yaw(), 90, 1e-3f);
    // Straight up or down still gives a rotation that looks there.
    expectNear(lookRotation({0, 5, 0}) * Vec3::forward(), {0, 1, 0});
    expectNear(lookRotation({0, -1, 0}) * Vec3::forward(), {0, -1, 0});
    EXPECT_EQ(lookRotation({}), Quat::identity());
}

} // namespace
} // namespace sw
