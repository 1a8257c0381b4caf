// The navigation contract: the baked sea minus padded obstacles, agents that land exactly, stop at the
// nearest reachable point, chase without stalling or searching every frame, and stand still without a
// mesh.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "support/Harness.h"

namespace sw {
namespace {

constexpr float kPadding = 1;
constexpr float kIslandRadius = 4;
// How far the mesh's edge may stray from the exact padded outline: a round island's outline is a
// polygon about its circle, so its padded corners stand a little further out.
constexpr float kRounding = 0.15f;

// The 80 x 80 sea with a round island at the centre (and any more obstacles the test asks for).
void sea(Scene& s, float padding = kPadding) {
    s.createObject("Sea").addComponent<NavMeshSurface>(-40, 40, padding);
    GameObject& island = s.createObject("Island");
    island.addComponent<Collider>(
        ColliderDesc{.shape = Shape::Cylinder, .radius = kIslandRadius, .height = 3, .navObstacle = true});
}

NavMeshAgent& agent(Scene& s, const char* name, Vec3 at, float speed = 5) {
    GameObject& o = s.createObject(name);
    o.transform().setPosition(at);
    return o.addComponent<NavMeshAgent>(
        NavMeshAgentDesc{.speed = speed, .angularSpeed = 360, .acceleration = 20});
}

float flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct Voyage {
    float nearestToIsland = 1e9f;
    int frames = 0;
};

// Steps until the agent has no path left (or maxFrames), watching how close it comes to the island.
Voyage sailOut(test::Harness& h, NavMeshAgent& a, int maxFrames = 1200) {
    Voyage run;
    while (a.hasPath() && run.frames < maxFrames) {
        h.step();
        ++run.frames;
        run.nearestToIsland = std::min(run.nearestToIsland, flat(a.transform().position(), {}));
    }
    return run;
}

TEST(NavigationTest, AnAgentLandsExactlyOnAReachableDestinationFacingItsWayAndKeepsItsPadding) {
    struct Case {
        const char* what;
        Vec3 from, to;
    };
    for (const Case& c : {Case{"across open water", {-30, 0, -30}, {-12.37f, 0, -20.91f}},
                          Case{"round the island", {-12, 0, 0.3f}, {12.71f, 0, -0.45f}}}) {
        SCOPED_TRACE(c.what);
        test::Harness h{test::Harness::bare()};
        NavMeshAgent* a = nullptr;
        h.loadFixture([&](Scene& s) {
            sea(s);
            a = &agent(s, "Enemy", c.from);
        });
        ASSERT_TRUE(a->setDestination(c.to));
        h.step(30);
        // Turned towards its way of travel.
        Vec3 heading = a->velocity().normalized();
        EXPECT_GT(dot(a->transform().forward(), heading), 0.95f);
        Voyage run = sailOut(h, *a);
        Vec3 p = a->transform().position();
        EXPECT_EQ(p.x, c.to.x);
        EXPECT_EQ(p.z, c.to.z);
        EXPECT_EQ(p.y, 0);
        // Round the island it keeps the padding, less the rounding of the padded outline.
        EXPECT_GT(run.nearestToIsland, kIslandRadius + kPadding - kRounding);
    }
}

TEST(NavigationTest, ADestinationInsideAnObstacleOrOffTheSeaEndsAtTheNearestReachablePoint) {
    struct Case {
        const char* what;
        Vec3 from, to;
        // The nearest point of the padded sea, and how far along a round edge the rounding may shift it.
        Vec3 ideal;
        float spread;
    };
    for (const Case& c :
         {Case{"inside the island", {-20, 0, 0}, {-3, 0, 0}, {-kIslandRadius - kPadding, 0, 0}, 1.5f},
          Case{"beyond the edge of the sea", {20, 0, -20}, {60, 0, -20}, {40 - kPadding, 0, -20}, kRounding},
          Case{"in water walled off from the agent", {20, 0, 0}, {20, 0, 17}, {20, 0, 15 - kPadding}, 1}}) {
        SCOPED_TRACE(c.what);
        test::Harness h{test::Harness::bare()};
        NavMeshAgent* a = nullptr;
        h.loadFixture([&](Scene& s) {
            sea(s);
            // A pen of four walls round the water from 16 to 24 on both axes.
            for (Vec3 at : {Vec3{20, 0, 15.5f}, Vec3{20, 0, 24.5f}, Vec3{15.5f, 0, 20}, Vec3{24.5f, 0, 20}}) {
                GameObject& wall = s.createObject("Wall");
                wall.transform().setPosition(at);
                bool alongX = at.x == 20;
                wall.addComponent<Collider>(
                    ColliderDesc{.size = alongX ? Vec3{10, 2, 1} : Vec3{1, 2, 10}, .navObstacle = true});
            }
            a = &agent(s, "Enemy", c.from);
        });
        EXPECT_TRUE(a->setDestination(c.to));
        sailOut(h, *a);
        EXPECT_FALSE(a->hasPath());
        // As near the destination as the padded edge allows, and on that edge, near the ideal point.
        Vec3 end = a->transform().position();
        EXPECT_LT(flat(end, c.to), flat(c.ideal, c.to) + kRounding);
        EXPECT_LT(flat(end, c.ideal), c.spread);
        // Once there it stays: no creeping at the edge.
        Vec3 there = a->transform().position();
        h.step(30);
        EXPECT_EQ(a->transform().position(), there);
    }
}

TEST(NavigationTest, AChaseRoundTheIslandNeitherStallsNorSearchesEveryFrame) {
    test::Harness h{test::Harness::bare()};
    NavMeshAgent* hunter = nullptr;
    GameObject* prey = nullptr;
    h.loadFixture([&](Scene& s) {
        sea(s);
        hunter = &agent(s, "Enemy", {0, 0, -12}, 4);
        prey = &s.createObject("Player");
    });
    Navigation& nav = h.runtime().navigation();
    std::uint64_t searchesBefore = nav.pathSearches();
    const int frames = 600;
    int stalled = 0;
    float closest = 1e9f;
    float nearestToIsland = 1e9f;
    for (int i = 0; i < frames; ++i) {
        // The prey circles the island at 2 units a second, starting on the far side.
        float angle = kPi / 2 + 2.0f / 9 * static_cast<float>(h.runtime().time().time());
        Vec3 target{9 * std::cos(angle), 0, 9 * std::sin(angle)};
        prey->transform().setPosition(target);
        Vec3 before = hunter->transform().position();
        hunter->setDestination(target);
        h.step();
        Vec3 after = hunter->transform().position();
        if (flat(after, target) > 0.5f && flat(after, before) < 1e-4f) {
            ++stalled;
        }
        closest = std::min(closest, flat(after, target));
        nearestToIsland = std::min(nearestToIsland, flat(after, {}));
    }
    EXPECT_EQ(stalled, 0);
    EXPECT_LT(closest, 1.0f);
    EXPECT_GT(nearestToIsland, kIslandRadius + kPadding - kRounding);
    // A full search at most every replanning interval, not one a frame.
    std::uint64_t searches = nav.pathSearches() - searchesBefore;
    EXPECT_GE(searches, 2u);
    EXPECT_LE(searches, static_cast<std::uint64_t>(frames / 60.0 / NavMeshAgent::kReplanInterval) + 2);
}

TEST(NavigationTest, AStoppedAgentOrAFrozenClockLeavesItWhereItIs) {
    test::Harness h{test::Harness::bare()};
    NavMeshAgent* a = nullptr;
    h.loadFixture([&](Scene& s) {
        sea(s);
        a = &agent(s, "Enemy", {-20, 0, -20});
    });
    Vec3 start = a->transform().position();
    a->setStopped(true);
    a->setDestination({-10, 0, -20});
    EXPECT_TRUE(a->isStopped()) << "a destination does not clear the stopped flag";
    h.step(30);
    EXPECT_EQ(a->transform().position(), start);
    a->setStopped(false);
    h.runtime().time().setTimeScale(0);
    h.step(30);
    EXPECT_EQ(a->transform().position(), start);
    h.runtime().time().setTimeScale(1);
    h.step(30);
    EXPECT_GT(a->transform().position().x, start.x + 1);
}

TEST(NavigationTest, WithoutAMeshAgentsStandStillAndTheSceneLogsOneError) {
    struct Case {
        const char* what;
        bool surface;
        // An obstacle over the whole sea leaves nothing to bake.
        bool covered;
    };
    for (const Case& c : {Case{"no surface", false, false}, Case{"a bake that fails", true, true}}) {
        SCOPED_TRACE(c.what);
        test::Harness h{test::Harness::bare()};
        NavMeshAgent* a = nullptr;
        NavMeshAgent* b = nullptr;
        h.loadFixture([&](Scene& s) {
            if (c.surface) {
                s.createObject("Sea").addComponent<NavMeshSurface>(-10, 10, 1);
            }
            if (c.covered) {
                s.createObject("Continent")
                    .addComponent<Collider>(ColliderDesc{.size = {30, 2, 30}, .navObstacle = true});
            }
            a = &agent(s, "Enemy0", {1, 0, 1});
            b = &agent(s, "Enemy1", {-1, 0, -1});
        });
        EXPECT_FALSE(h.runtime().navigation().hasMesh());
        for (int i = 0; i < 10; ++i) {
            EXPECT_FALSE(a->setDestination({5, 0, 5}));
            EXPECT_FALSE(b->setDestination({-5, 0, -5}));
            h.step();
        }
        EXPECT_EQ(h.runtime().log().errorCount(), 1);
        EXPECT_EQ(a->transform().position(), (Vec3{1, 0, 1}));
        EXPECT_TRUE(h.runtime().navigation().findPath({1, 0, 1}, {5, 0, 5}).empty());
    }
}

} // namespace
} // namespace sw
