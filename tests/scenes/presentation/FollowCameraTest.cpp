// The follow camera: behind and above the ship, climbing and closing in where land lies under its low
// place, pulling in to keep clear of scenery, and never jumping on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/art/Models.h"
#include "scenes/presentation/FollowCamera.h"
#include "scenes/presentation/ViewBlocker.h"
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

// A palm with the trunk and crown the play scene's palms have, at `at`.
GameObject& palmAt(Scene& s, Vec3 at) {
    GameObject& palm = s.createObject("Palm");
    palm.transform().setPosition(at);
    palm.addComponent<ViewBlocker>(
        std::vector<ViewBlocker::Box>{{.centre = art::kPalmTrunkCentre, .size = art::kPalmTrunkSize},
                                      {.centre = art::kPalmCrownCentre, .size = art::kPalmCrownSize}});
    return palm;
}

// Whether the segment from `a` to `b` passes within `margin` of the box at `centre` of `size` (axis-aligned),
// sampled finely.
bool passesNear(Vec3 a, Vec3 b, Vec3 centre, Vec3 size, float margin) {
    for (int k = 0; k <= 200; ++k) {
        Vec3 p = lerp(a, b, static_cast<float>(k) / 200) - centre;
        if (std::fabs(p.x) < size.x / 2 + margin && std::fabs(p.y) < size.y / 2 + margin &&
            std::fabs(p.z) < size.z / 2 + margin) {
            return true;
        }
    }
    return false;
}

TEST(FollowCameraTest, PullsInClearOfAPalmBetweenItAndTheShipAndLetsOutSlowlyOnceItIsGone) {
    struct Case {
        const char* what;
        Vec3 palm;
        bool inTheWay;
    };
    // The camera's place is 7.5 behind and 4.2 up; the palm's crown stands 2.6 up.
    for (Case c :
         {Case{"palm between", {0, 0, -4.6f}, true}, Case{"palm between, off the line", {0.6f, 0, -5.5f}, true},
          Case{"palm beside", {3.5f, 0, -4}, false}}) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        h.loadFixture([&](Scene& s) {
            GameObject& ship = s.createObject("Ship");
            palmAt(s, c.palm);
            GameObject& eyeObject = s.createObject("Eye");
            eyeObject.addComponent<Camera>();
            eyeObject.addComponent<FollowCamera>().target = &ship;
        });
        GameObject& eye = h.object("Eye");
        const Vec3 deck{0, 1.5f, 0};
        h.step();
        Vec3 last = eye.transform().position();
        float biggestStep = 0;
        auto run = [&](int frames, bool clear = true) {
            for (int frame = 0; frame < frames; ++frame) {
                h.step();
                Vec3 at = eye.transform().position();
                biggestStep = std::max(biggestStep, distance(at, last));
                last = at;
                for (auto [centre, size] : {std::pair{art::kPalmTrunkCentre, art::kPalmTrunkSize},
                                            std::pair{art::kPalmCrownCentre, art::kPalmCrownSize}}) {
                    Vec3 palm = h.object("Palm").transform().position();
                    EXPECT_FALSE(clear && passesNear(deck, at, palm + centre, size, 0.3f))
                        << "frame " << frame;
                }
            }
        };
        run(3 * 60);
        float back = distance(eye.transform().position(), deck);
        if (c.inTheWay) {
            EXPECT_LT(back, 6.5f) << "pulled in";
            EXPECT_GT(back, 2.9f) << "never into the ship's own rigging";
        } else {
            EXPECT_NEAR(back, distance(Vec3{0, 4.2f, -7.5f}, deck), 0.1f) << "stays out";
        }
        // The palm goes: the camera lets out, slowly at first, all the way in a few seconds.
        h.object("Palm").transform().setPosition({30, 0, 30});
        run(6);
        EXPECT_LT(distance(eye.transform().position(), deck), back + 0.4f) << "slow out";
        run(6 * 60);
        EXPECT_NEAR(eye.transform().position().z, -7.5f, 0.15f);
        // It comes back: the camera pulls in, quickly but gliding, and is clear within a second.
        h.object("Palm").transform().setPosition(c.palm);
        run(60, false);
        run(60);
        EXPECT_NEAR(distance(eye.transform().position(), deck), back, 0.1f);
        EXPECT_LT(biggestStep, 0.2f) << "no jump from frame to frame";
    }
}

TEST(FollowCameraTest, ComesBackSettledBehindTheShipWhenItsViewIsSwitchedOnAgain) {
    // Pulled in close behind the mast by a palm; then the aiming view is on while the ship turns away
    // from the palm; the view comes back where it belongs, not where it was.
    test::Harness h;
    h.loadFixture([](Scene& s) {
        s.createObject("Ship");
        palmAt(s, {0, 0, -4.6f});
        GameObject& eyeObject = s.createObject("Eye");
        eyeObject.addComponent<Camera>();
        eyeObject.addComponent<FollowCamera>().target = s.find("Ship");
    });
    GameObject& ship = h.object("Ship");
    GameObject& eye = h.object("Eye");
    auto* view = eye.getComponent<Camera>();
    const Vec3 deck{0, 1.5f, 0};
    h.step(3 * 60);
    ASSERT_LT(distance(eye.transform().position(), deck), 6.5f) << "pulled in behind the mast";

    view->setEnabled(false);
    for (int frame = 0; frame < 30; ++frame) {
        ship.transform().setRotation(Quat::euler(0, 4.0f * static_cast<float>(frame + 1), 0));
        h.step();
    }
    view->setEnabled(true);
    h.step();
    Vec3 heading = ship.transform().forward();
    Vec3 settled = ship.transform().position() - heading * 7.5f + Vec3{0, 4.2f, 0};
    EXPECT_LT(distance(eye.transform().position(), settled), 0.15f) << "at once, at full distance";
    EXPECT_GT(dot(eye.transform().forward(), heading), 0.8f) << "looking along the ship's new heading";
    Vec3 last = eye.transform().position();
    for (int frame = 0; frame < 60; ++frame) {
        h.step();
        EXPECT_LT(distance(eye.transform().position(), last), 0.05f) << "and it stays there";
        last = eye.transform().position();
    }
}

TEST(FollowCameraTest, AShakeJoltsTheViewForAMomentAndLeavesItWhereItWas) {
    Follow f(false);
    f.h.step(3 * 60);
    Vec3 rest = f.eye->transform().position();
    auto* follow = f.eye->getComponent<FollowCamera>();
    follow->shake(1);
    float biggest = 0;
    int frames = 0;
    for (; frames < 120 && (frames == 0 || follow->shakeOffset().length() > 0); ++frames) {
        f.h.step();
        biggest = std::max(biggest, distance(f.eye->transform().position(), rest));
    }
    EXPECT_GT(biggest, 0.08f) << "felt";
    EXPECT_LT(biggest, 0.3f) << "but the view stays readable";
    EXPECT_LE(frames, 40) << "gone within about two thirds of a second";
    EXPECT_LT(distance(f.eye->transform().position(), rest), 1e-3f) << "back where it was";
}

} // namespace
} // namespace sw
