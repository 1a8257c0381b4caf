// What the play scene's world promises the game: the sea counts in overlap tests, nothing is placed on
// the ship or the outpost, and every island can be sailed close to, bow first, from any open side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/Map.h"
#include "core/Names.h"
#include "platform/Render.h"
#include "platform/render/RenderList.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "support/Sailing.h"

namespace sw {
namespace {

// Sails at `target` for `seconds`, returning the closest the ship's centre came to it (horizontally).
float sailAt(test::Harness& h, Vec3 target, double seconds) {
    GameObject& ship = h.object(names::kPlayer);
    float closest = 1e9f;
    test::sailUntil(
        h, ship, [&] { return target; },
        [&] {
            Vec3 to = target - ship.transform().position();
            to.y = 0;
            closest = std::min(closest, to.length());
            return false;
        },
        seconds);
    return closest;
}

TEST(WorldContractTest, TheSeaCountsAndNothingIsPlacedOnTheShipOrTheOutpost) {
    for (std::uint64_t seed : {3, 8, 21}) {
        SCOPED_TRACE(seed);
        test::Harness h({.seed = seed});
        h.load("Game");
        h.step();
        Physics& physics = h.runtime().physics();
        bool seaFound = false;
        for (Collider* c : physics.overlapSphere({10, 2, 10}, 6)) {
            seaFound |= c->gameObject().name() == "Sea";
        }
        EXPECT_TRUE(seaFound);
        for (const char* place : {"Player", "Outpost"}) {
            Vec3 at = h.object(place).transform().position();
            for (const auto& slot : Map::islands) {
                if (slot) {
                    EXPECT_GT(distance(slot->transform().position(), at), 9.0f) << place;
                }
            }
        }
    }
}

TEST(WorldContractTest, EveryIslandLetsTheShipBringItsCentreWithinReachBowFirst) {
    int approaches = 0;
    for (std::uint64_t seed : {3, 8}) {
        SCOPED_TRACE(seed);
        test::Harness h({.seed = seed});
        h.load("Game");
        // Enemy ships would turn this into a fight.
        destroy(h.object("EnemySpawner"));
        h.step();
        Physics& physics = h.runtime().physics();
        GameObject& ship = h.object(names::kPlayer);
        for (const auto& slot : Map::islands) {
            GameObject* island = slot.get();
            if (!island) {
                continue;
            }
            Vec3 centre = island->transform().position();
            for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
                Vec3 dir = Quat::euler(0, yaw, 0) * Vec3::forward();
                Vec3 start = centre + dir * 9.0f;
                if (std::fabs(start.x) > 37 || std::fabs(start.z) > 37) {
                    continue;
                }
                // An open side: nothing but the sea where the ship starts, and this island first ahead.
                if (physics.overlapSphere(start + Vec3{0, 0.5f, 0}, 2.2f).size() > 1) {
                    continue;
                }
                RaycastHit hit;
                if (!physics.raycast(start + Vec3{0, 0.3f, 0}, -dir, 9, hit) ||
                    hit.object->transform().position() != centre) {
                    if (!hit.object || hit.object->parent() != island) {
                        continue;
                    }
                }
                ship.transform().setPosition(start);
                ship.transform().setRotation(lookRotation(-dir));
                ship.getComponent<Rigidbody>()->setVelocity({});
                ship.getComponent<Rigidbody>()->setAngularVelocity({});
                h.step();
                float closest = sailAt(h, centre, 5.0);
                EXPECT_LT(closest, 4.9f)
                    << "island at " << centre.x << "," << centre.z << " from yaw " << yaw;
                ++approaches;
            }
        }
    }
    EXPECT_GT(approaches, 10);
}

// A ship sailing straight out stops at the invisible wall; the buoys along each side show that line, in
// view of the follow camera as the ship comes up to it.
TEST(WorldContractTest, TheBuoysMarkWhereAShipSailingOutStops) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.step();
    GameObject& ship = h.object("Player");
    ship.transform().setPosition({0, 0, 30});
    ship.transform().setRotation(Quat::euler(0, 0, 0));
    h.holdKey(Key::W, true);
    h.advance(12);
    h.holdKey(Key::W, false);
    float z = ship.transform().position().z;
    EXPECT_GT(z, 37.5f) << "the ship reaches the edge";
    EXPECT_LT(z, 40) << "and stops at it";

    std::vector<MeshRef> rows;
    for (GameObject* side : h.object("Walls").transform().children()) {
        if (auto* r = side->getComponent<MeshRenderer>()) {
            rows.push_back(r->mesh());
            // Just inside the wall: within half a unit of the chart's edge.
            Vec3 at = side->transform().position();
            EXPECT_NEAR(std::max(std::fabs(at.x), std::fabs(at.z)), 40, 0.5f);
        }
    }
    EXPECT_EQ(rows.size(), 8u) << "two halves a side";
    RenderList list;
    buildRenderList(h.scene(), 0, {1280, 720, 1}, list);
    bool seen = false;
    for (const CameraView& v : list.cameras) {
        for (const MeshDraw& d : v.opaque) {
            seen |= !v.ortho && std::find(rows.begin(), rows.end(), d.mesh) != rows.end();
        }
    }
    EXPECT_TRUE(seen) << "the main view shows the buoys ahead";
}

} // namespace
} // namespace sw
