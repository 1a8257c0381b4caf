// What the play scene's world promises the game: the sea counts in overlap tests, nothing is placed on
// the ship or the outpost, and every island can be sailed close to, bow first, from any open side.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/Map.h"
#include "core/Names.h"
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
                EXPECT_LT(closest, 4.9f) << "island at " << centre.x << "," << centre.z << " from yaw " << yaw;
                ++approaches;
            }
        }
    }
    EXPECT_GT(approaches, 10);
}

} // namespace
} // namespace sw
