// Running into land is felt once: a knock, a shake of the view, spray at the bow; held against the shore
// the ship leaves no wake, and sailing off it does again.
#include <gtest/gtest.h>

#include "chart/Map.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/render/RenderList.h"
#include "scenes/presentation/FollowCamera.h"
#include "scenes/presentation/LandBump.h"
#include "support/Harness.h"
#include "support/Sailing.h"

namespace sw {
namespace {

// The wakes the main view draws within `reach` of the ship.
int wakesBy(test::Harness& h, GameObject& ship, float reach = 3) {
    RenderList list;
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    int n = 0;
    for (const CameraView& v : list.cameras) {
        if (v.ortho) {
            continue;
        }
        for (const WakeDraw& w : v.sea.wakes) {
            Vec3 at = ship.transform().position();
            n += (w.bow - Vec2{at.x, at.z}).length() < reach;
        }
    }
    return n;
}

TEST(LandBumpTest, RunningAshoreBumpsOnceAndAShipHeldThereLeavesNoWake) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.step(2);
    GameObject& ship = h.object("Player");
    auto* bump = ship.getComponent<LandBump>();
    auto* follow = h.object("MainCamera").getComponent<FollowCamera>();
    GameObject* island = nullptr;
    for (const auto& slot : Map::islands) {
        if (GameObject* i = slot.get();
            i && (!island || distance(i->transform().position(), ship.transform().position()) <
                                 distance(island->transform().position(), ship.transform().position()))) {
            island = i;
        }
    }
    ASSERT_TRUE(island);
    Vec3 shore = island->transform().position();
    for (int frame = 0; frame < 40 * 60 && bump->bumps() == 0; ++frame) {
        test::steerOneFrame(h, ship, shore, true);
        if (frame == 4 * 60) {
            EXPECT_EQ(wakesBy(h, ship), 1) << "under way, a wake";
        }
    }
    ASSERT_EQ(bump->bumps(), 1);
    EXPECT_GT(bump->lastStrength(), 0.8f) << "at full speed";
    EXPECT_EQ(h.object("Player/Bump").getComponent<AudioSource>()->played().size(), 1u);
    EXPECT_FALSE(h.object("LandSpray").getComponent<ParticleSystem>()->particles().empty());
    EXPECT_LT(flatDistance(h.object("LandSpray").transform().position(), ship.transform().position()), 1.4f)
        << "at the hull";
    h.step();
    EXPECT_GT(follow->shakeOffset().length(), 0.02f);

    // Held against the shore: the helm still asks for full speed, the ship goes nowhere.
    h.holdKey(Key::W);
    h.advance(3);
    EXPECT_EQ(bump->bumps(), 1) << "pressing on is no new bump";
    EXPECT_EQ(follow->shakeOffset().length(), 0) << "the shake is over";
    EXPECT_EQ(wakesBy(h, ship), 0);

    // Backing off, the ship moves and leaves a wake again.
    h.holdKey(Key::W, false);
    h.holdKey(Key::S);
    h.advance(1.5);
    EXPECT_EQ(wakesBy(h, ship), 1);
    test::releaseHelm(h);
}

} // namespace
} // namespace sw
