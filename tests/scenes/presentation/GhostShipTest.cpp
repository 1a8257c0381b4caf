// The ghost ship: it sails its track by game time, waits when play is paused, stands at the end, and
// is invisible to play: no ray, tag lookup or contact finds it, and it casts no shadow of either kind.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Names.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/render/RenderList.h"
#include "scenes/presentation/GhostShip.h"
#include "support/Harness.h"

namespace sw {
namespace {

// A ghost a little ahead of the ship's bow: three seconds on a gentle turn to starboard.
GhostTrack aheadOf(const GameObject& ship, float metres = 6) {
    Vec3 at = ship.transform().position() + ship.transform().forward() * metres;
    float yaw = ship.transform().rotation().yaw();
    GhostTrack t;
    for (int i = 0; i <= 30; ++i) {
        float s = static_cast<float>(i) / 30;
        t.add({at.x + s * 2, at.z + s * 3, yaw + s * 40});
    }
    return t;
}

void expectAt(const GameObject& ghost, const GhostPose& p) {
    EXPECT_NEAR(ghost.transform().position().x, p.x, 1e-3f);
    EXPECT_NEAR(ghost.transform().position().z, p.z, 1e-3f);
    EXPECT_FLOAT_EQ(ghost.transform().position().y, 0);
    EXPECT_NEAR(ghost.transform().rotation().yaw(), p.yaw, 0.05f);
}

TEST(GhostShipTest, SailsItsTrackByGameTimeWaitsWhenPausedAndStandsAtTheEnd) {
    test::Harness h({.seed = 3});
    h.load("Game");
    GhostTrack track = aheadOf(h.object("Player"));
    GameObject& ghost = addGhostShip(h.scene(), track);
    auto* sailing = ghost.getComponent<GhostShip>();
    h.step();
    expectAt(ghost, track.at(test::Harness::kFrame));

    h.advance(1.25);
    EXPECT_NEAR(sailing->elapsed(), 1.25, 0.02);
    expectAt(ghost, track.at(sailing->elapsed()));
    GhostPose paused = track.at(sailing->elapsed());

    h.runtime().time().setTimeScale(0);
    h.step(30);
    expectAt(ghost, paused);
    h.runtime().time().setTimeScale(1);

    h.advance(3);
    expectAt(ghost, track.sample(track.size() - 1));
}

TEST(GhostShipTest, PlayNeverMeetsTheGhostAndItCastsNoShadow) {
    test::Harness h({.seed = 3});
    h.load("Game");
    GameObject& ship = h.object("Player");
    h.step();
    Vec3 bow = ship.transform().position() + Vec3{0, 0.5f, 0} + ship.transform().forward() * 1.4f;
    Vec3 ahead = ship.transform().forward();
    RaycastHit before;
    bool hitBefore = h.runtime().physics().raycast(bow, ahead, 20, before);

    GameObject& ghost = addGhostShip(h.scene(), aheadOf(ship, 5));
    h.step();
    // Right across the bow, and nothing of play can tell.
    RaycastHit after;
    EXPECT_EQ(h.runtime().physics().raycast(bow, ahead, 20, after), hitBefore);
    if (hitBefore) {
        EXPECT_EQ(after.object, before.object);
    }
    EXPECT_TRUE(
        h.runtime().physics().overlapSphere(ghost.transform().position() + Vec3{0, 0.5f, 0}, 0.5f).size() <=
        1)
        << "no more than the sea";
    for (const char* tag : {names::kPlayer, names::kEnemyBoat, names::kLand, names::kCrates}) {
        EXPECT_NE(h.scene().findWithTag(tag), &ghost) << tag;
    }
    EXPECT_EQ(h.scene().findWithTag(names::kPlayer), &ship);

    // Drawn translucent in both kinds of shadow, and neither a blob nor a caster of the sun's map.
    auto* look = ghost.getComponent<MeshRenderer>();
    ASSERT_TRUE(look);
    for (ShadowKind kind : {ShadowKind::Blob, ShadowKind::Map}) {
        SCOPED_TRACE(static_cast<int>(kind));
        RenderList with, without;
        buildRenderList(h.scene(), 0, {1280, 720, 1, kind}, with);
        look->setEnabled(false);
        buildRenderList(h.scene(), 0, {1280, 720, 1, kind}, without);
        look->setEnabled(true);
        const CameraView& main = with.cameras.front();
        ASSERT_FALSE(main.ortho);
        auto isGhost = [&](const MeshDraw& d) { return d.mesh == look->mesh(); };
        EXPECT_EQ(std::count_if(main.translucent.begin(), main.translucent.end(), isGhost), 1);
        EXPECT_EQ(std::count_if(main.opaque.begin(), main.opaque.end(), isGhost), 0);
        EXPECT_EQ(main.shadows.size(), without.cameras.front().shadows.size());
        EXPECT_EQ(main.shadowMap.casters.size(), without.cameras.front().shadowMap.casters.size());
        EXPECT_EQ(main.opaque.size(), without.cameras.front().opaque.size());
        EXPECT_EQ(main.sea.wakes.size(), without.cameras.front().sea.wakes.size());
    }
}

} // namespace
} // namespace sw
