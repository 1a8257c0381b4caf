// The follow camera: behind and above the ship, climbing and closing in where land lies under its low
// place, and never jumping on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/presentation/FollowCamera.h"
#include "support/Harness.h"

namespace sw {
namespace {

struct Follow {
    test::Harness h;
    GameObject* eye = nullptr;
    explicit Follow(bool landBehind) {
        h.loadFixture([landBehind](Scene& s) {
            GameObject& ship = s.createObject("Ship");
            if (landBehind) {
                GameObject& land = s.createObject("Island");
                land.setTag("Land");
                land.transform().setPosition({0, 0, -7});
                land.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .size = {6, 2, 3}});
            }
            GameObject& eyeObject = s.createObject("Eye");
            eyeObject.addComponent<Camera>();
            eyeObject.addComponent<FollowCamera>().target = &ship;
        });
        eye = &h.object("Eye");
    }
};

TEST(FollowCameraTest, ClimbsAndClosesInOverLandAndStaysLowOverWater) {
    struct Case {
        bool land;
        float minHeight, maxHeight;
        float minBack, maxBack;
    };
    // Over water: 4.2 up and 7.5 back; over land it eases to 6.6 up and 6 back.
    for (Case c : {Case{false, 4.0f, 4.4f, 7.3f, 7.7f}, Case{true, 6.2f, 6.7f, 5.8f, 6.5f}}) {
        SCOPED_TRACE(c.land ? "land behind the ship" : "open water");
        Follow f(c.land);
        // The first frame places the camera where it belongs; from then on it eases.
        f.h.step();
        float lastY = f.eye->transform().position().y;
        float biggestStep = 0;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            f.h.step();
            float y = f.eye->transform().position().y;
            biggestStep = std::max(biggestStep, std::fabs(y - lastY));
            lastY = y;
        }
        Vec3 at = f.eye->transform().position();
        EXPECT_GE(at.y, c.minHeight);
        EXPECT_LE(at.y, c.maxHeight);
        EXPECT_GE(-at.z, c.minBack);
        EXPECT_LE(-at.z, c.maxBack);
        EXPECT_LT(biggestStep, 0.15f) << "eases, never jumps";
        Vec3 look = f.eye->transform().forward();
        EXPECT_GT(look.z, 0.5f) << "looks ahead along the ship";
        EXPECT_GT(look.y, -std::sin(38 * kDegToRad)) << "never looks down steeply";
    }
}

} // namespace
} // namespace sw
