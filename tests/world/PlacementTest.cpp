// Island and wreck placement, the dressing of each island, and the world the play scene builds.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/Map.h"
#include "scenes/game/Templates.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "world/IslandRendered.h"
#include "world/IslandSpawner.h"

namespace sw {
namespace {

// Counts the filled slots: an empty reference converts to false and adds 0.
int placed(const std::vector<Ref<GameObject>>& slots) {
    int n = 0;
    for (const auto& s : slots) {
        n += static_cast<bool>(s);
    }
    return n;
}

// Degrees in [0, 360) as a signed angle in (-180, 180].
float signedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// The tolerance absorbs float error, as in angles read back from a rotation; 359.9999 still counts
// as whole.
bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// A spawner over an open sea, with optional crowding: trigger zones that make every test sphere over
// x < 0 count three colliders.
void buildPlacementFixture(Scene& s, bool crowdWest, bool crowdAll) {
    GameObject& sea = s.createObject("Sea");
    // The box is 2 high and centred at y = -1, so its top lies at y = 0; it reaches 42 units from
    // the origin along x and z.
    sea.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .center = {0, -1, 0}, .size = {84, 2, 84},
                                            .layer = Layer::Sea});
    // Two overlapping zones plus the sea give the three colliders; over open water a sphere meets
    // the sea alone.
    for (int k = 0; k < 2; ++k) {
        if (crowdAll) {
            // Centred on the origin, this zone spans -50 to 50 and so covers the whole sea.
            s.createObject("Fog").addComponent<Collider>(
                ColliderDesc{.shape = Shape::Box, .size = {100, 10, 100}, .isTrigger = true});
        } else if (crowdWest) {
            GameObject& zone = s.createObject("Fog");
            // Half the width of 50 on each side of x = -25 makes the zone run from x = -50 to 0.
            zone.transform().setPosition({-25, 0, 0});
            zone.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .size = {50, 10, 100}, .isTrigger = true});
        }
    }
    auto& spawner = s.createObject("Islands").addComponent<IslandSpawner>();
    spawner.islandTemplate = islandTemplate();
    spawner.shipwreckTemplate = wreckTemplate();
}

TEST(PlacementTest, SeededWorldsFillTheirSlotsAndCountersByTheRules) {
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        test::Harness h({.seed = seed});
        // The island count is static and grows across loads, so only the difference belongs to
        // this seed.
        int before = IslandSpawner::islandsAmount;
        h.load("Game");
        ASSERT_EQ(Map::islands.size(), 20u);
        // The last five slots stay empty, which leaves room for at most 15 islands.
        for (std::size_t k = 15; k < 20; ++k) {
            EXPECT_FALSE(Map::islands[k]);
        }
        EXPECT_EQ(IslandSpawner::islandsAmount - before, placed(Map::islands));
        EXPECT_GT(placed(Map::islands), 5);
        GameObject& spawner = h.object("Islands");
        for (const auto& slot : Map::islands) {
            if (GameObject* island = slot.get()) {
                EXPECT_EQ(island->parent(), &spawner);
                EXPECT_EQ(island->transform().position().y, 0);
                EXPECT_EQ(island->transform().rotation(), Quat::identity());
                // Child 0 is the body, and the scale is read there because the island's size
                // varies on it and not on the root.
                Vec3 s = island->transform().child(0).transform().localScale();
                EXPECT_EQ(s.z, 3);
                EXPECT_TRUE(s.x >= 3 && s.x <= 4 && s.y >= 3 && s.y <= 4) << s.x << " " << s.y;
            }
        }
        // Wrecks fill their slots from 0 upward without gaps.
        int wrecks = placed(IslandSpawner::shipwrecks);
        // Compared without a starting value, unlike the islands, so the counter has to be zero
        // before each load; the reset at the end of the loop sees to that.
        EXPECT_EQ(IslandSpawner::shipwreckAmount, wrecks);
        for (int k = 0; k < 5; ++k) {
            GameObject* wreck = IslandSpawner::shipwrecks[static_cast<std::size_t>(k)].get();
            // With two wrecks, slots 0 and 1 must be filled and slots 2 to 4 empty.
            EXPECT_EQ(wreck != nullptr, k < wrecks);
            if (wreck) {
                Vec3 e = wreck->transform().eulerAngles();
                // Tilts about x and z are whole degrees up to 9, and the extra half degree leaves
                // room for rounding. The heading may be any whole degree.
                EXPECT_TRUE(whole(e.x) && e.x < 9.5f) << e.x;
                EXPECT_TRUE(whole(e.z) && signedAngle(e.z) > -0.5f && e.z < 9.5f) << e.z;
                EXPECT_TRUE(whole(e.y));
                EXPECT_EQ(wreck->transform().position().y, 0);
            }
        }
        IslandSpawner::shipwreckAmount = 0;
    }
}

TEST(PlacementTest, CrowdedPointsDropTheirAttemptsAndASecondLoadAddsToTheIslandCount) {
    test::Harness h;
    // Both seas are registered as named scenes, so one harness can load them in turn, and "West"
    // twice, while the static counters carry over.
    h.runtime().scenes().add("West", [](Scene& s) { buildPlacementFixture(s, true, false); });
    h.runtime().scenes().add("Everywhere", [](Scene& s) { buildPlacementFixture(s, false, true); });

    // This load comes first because the zero checks below are absolute. Even with no island
    // placed, the list must keep its 20 slots.
    h.load("Everywhere");
    EXPECT_EQ(placed(Map::islands), 0);
    EXPECT_EQ(Map::islands.size(), 20u);
    EXPECT_EQ(IslandSpawner::islandsAmount, 0);
    EXPECT_EQ(IslandSpawner::shipwreckAmount, 0);

    h.load("West");
    int first = IslandSpawner::islandsAmount;
    EXPECT_EQ(first, placed(Map::islands));
    EXPECT_LT(first, 15) << "some attempts fell in the crowded half";
    for (const auto& slot : Map::islands) {
        if (slot) {
            // A test sphere of radius 6 touching the zone (x < 0) is crowded.
            EXPECT_GT(slot->transform().position().x, 6.0f - 1e-3f);
        }
    }
    // Only the wreck counter is reset. The island count stays, so that the second load adds to it:
    // 6 islands and then 7 would give 13, while the slots hold just the 7 new ones.
    IslandSpawner::shipwreckAmount = 0;
    h.load("West");
    EXPECT_EQ(IslandSpawner::islandsAmount, first + placed(Map::islands));
}

TEST(DressingTest, EveryIslandHasOneRockAndLosesThePalmsOnOrBesideIt) {
    test::Harness h(test::Harness::bare());
    // The scene is empty, and the copies are made by hand. No step runs between making a copy and
    // checking it, so instantiate itself must have dressed it.
    h.loadFixture([](Scene&) {});
    int removed = 0, keptDiagonal = 0;
    auto island = islandTemplate();
    for (int n = 0; n < 150; ++n) {
        GameObject& copy = h.scene().instantiate(island, {0, 0, 0}, Quat::identity());
        // The body stays the first child; the rock and the five palms follow it.
        ASSERT_EQ(copy.transform().childCount(), 7);
        EXPECT_EQ(copy.transform().child(0).name(), "Body");
        auto& dressing = *copy.getComponent<IslandRendered>();
        ASSERT_EQ(dressing.stones.size(), 1u);
        GameObject& rock = *dressing.stones[0];
        EXPECT_EQ(rock.name(), "Rock(Clone)");
        Vec3 r = rock.transform().localPosition();
        EXPECT_TRUE(whole(r.x) && whole(r.z) && std::fabs(r.x) <= 2 && std::fabs(r.z) <= 2 && r.y == 0);
        Vec3 s = rock.transform().localScale();
        for (float v : {s.x, s.y, s.z}) {
            EXPECT_TRUE(v >= 0.5f && v <= 2.0f) << v;
        }
        Vec3 re = rock.transform().eulerAngles();
        // The rock stands upright; its turn about y is left unchecked.
        EXPECT_NEAR(signedAngle(re.x), 0, 1e-3f);
        EXPECT_NEAR(signedAngle(re.z), 0, 1e-3f);
        // Palms marked for removal are still children until the next step, so indices 2 to 6 reach
        // all five, removed or not.
        for (int k = 2; k < 7; ++k) {
            GameObject& palm = copy.transform().child(k);
            Vec3 p = palm.transform().localPosition();
            EXPECT_TRUE(whole(p.x) && whole(p.z) && std::fabs(p.x) <= 1 && std::fabs(p.z) <= 1);
            Vec3 e = palm.transform().eulerAngles();
            // Palms lean by -10 to 9 degrees; the extra hundredth allows for rounding.
            EXPECT_GE(signedAngle(e.x), -10.01f);
            EXPECT_LE(signedAngle(e.x), 9.01f);
            EXPECT_GE(signedAngle(e.z), -10.01f);
            EXPECT_LE(signedAngle(e.z), 9.01f);
            // On the whole-number grid, a rock at (1, 1) removes a palm at (1, 1) or (1, 0), at
            // distances 0 and 1, but spares one at (0, 0), about 1.41 away.
            float d = distance(p, r);
            EXPECT_EQ(palm.destroyPending(), d <= 1.0f) << "palm " << p.x << "," << p.z << " rock " << r.x << "," << r.z;
            removed += palm.destroyPending();
            // Counts palms that survive diagonally next to the rock, the nearest case that must be
            // kept.
            keptDiagonal += !palm.destroyPending() && std::fabs(d - std::sqrt(2.0f)) < 1e-3f;
        }
        destroy(copy);
        // The step carries out the pending removals before the next copy is made.
        h.step();
    }
    // Both counts must be above zero, or the loop could pass without meeting a removed palm or a
    // spared diagonal one.
    EXPECT_GT(removed, 0);
    EXPECT_GT(keptDiagonal, 0);
}

} // namespace
} // namespace sw
