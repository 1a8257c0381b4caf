// The bake on the game's seas, where the seeded voyages sail, and on squares of other sizes and
// paddings with obstacles on their edges and corners: it succeeds, and every path it gives stays on the
// square and keeps the agent radius from every obstacle outline, measured against the outlines
// themselves rather than the bake's grown ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/navigation/NavInput.h"
#include "support/Harness.h"

namespace sw {
namespace {

// The bake stands its corners a hair off the grown outlines; a path may come this much nearer.
constexpr float kSlack = 1e-3f;

float distance(Point2 a, Point2 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float toSegment(Point2 p, Point2 a, Point2 b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    float l = dx * dx + dz * dz;
    float t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / l, 0.0f, 1.0f) : 0.0f;
    return distance(p, {a.x + dx * t, a.z + dz * t});
}

bool properlyCross(Point2 a, Point2 b, Point2 c, Point2 d) {
    float d1 = cross2(c, d, a), d2 = cross2(c, d, b), d3 = cross2(a, b, c), d4 = cross2(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// How near the leg a-b comes to the convex counter-clockwise outline; -1 when it enters it.
float clearance(Point2 a, Point2 b, const std::vector<Point2>& outline) {
    const std::size_t n = outline.size();
    bool aInside = true;
    float best = 1e9f;
    for (std::size_t i = 0; i < n; ++i) {
        Point2 p = outline[i], q = outline[(i + 1) % n];
        aInside = aInside && cross2(p, q, a) > 0;
        if (properlyCross(a, b, p, q)) {
            return -1;
        }
        best = std::min({best, toSegment(a, p, q), toSegment(b, p, q), toSegment(p, a, b)});
    }
    return aInside ? -1 : best;
}

// Paths between every pair of the probe points keep to the padded square and the padding.
void expectPathsKeepTheirPadding(Navigation& nav, const NavInput& input, const std::vector<Point2>& probes) {
    const float r = input.surface->agentRadius();
    const float lo = input.surface->minimum() + r - kSlack, hi = input.surface->maximum() - r + kSlack;
    for (Point2 from : probes) {
        for (Point2 to : probes) {
            std::vector<Vec3> path = nav.findPath({from.x, 0, from.z}, {to.x, 0, to.z});
            ASSERT_FALSE(path.empty()) << from.x << "," << from.z << " to " << to.x << "," << to.z;
            for (std::size_t i = 0; i < path.size(); ++i) {
                Point2 a{path[i].x, path[i].z};
                EXPECT_TRUE(a.x >= lo && a.x <= hi && a.z >= lo && a.z <= hi) << a.x << "," << a.z;
                if (i + 1 == path.size()) {
                    break;
                }
                Point2 b{path[i + 1].x, path[i + 1].z};
                for (const auto& outline : input.obstacles) {
                    EXPECT_GE(clearance(a, b, outline), r - kSlack)
                        << "leg " << a.x << "," << a.z << " to " << b.x << "," << b.z;
                }
            }
        }
    }
}

std::vector<Point2> square(float x, float z, float half) {
    return {{x - half, z - half}, {x + half, z - half}, {x + half, z + half}, {x - half, z + half}};
}

TEST(NavBakeTest, TheGamesSeasBakeAndTheirPathsKeepClearOfEveryObstacle) {
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        test::Harness h({.seed = seed});
        h.load("Game");
        NavInput input = gatherNavInput(h.scene());
        ASSERT_NE(input.surface, nullptr);
        EXPECT_GT(input.obstacles.size(), 5u);
        Navigation& nav = h.runtime().navigation();
        ASSERT_TRUE(nav.hasMesh());
        EXPECT_EQ(h.runtime().log().errorCount(), 0);
        // The square's corners and the middles of its edges, across the islands from one another.
        expectPathsKeepTheirPadding(
            nav, input, {{-38, -38}, {38, -38}, {38, 38}, {-38, 38}, {0, -38}, {0, 38}, {-38, 0}, {38, 0}});
    }
}

TEST(NavBakeTest, SquaresOfOtherSizesAndPaddingsBakeAndTheirPathsKeepThePadding) {
    struct Case {
        float lo, hi, radius;
    };
    for (Case c : {Case{-40, 40, 1.2f}, Case{-40, 40, 0}, Case{-13, 17.3f, 0.5f}, Case{-8, 8, 1},
                   Case{0, 61.7f, 0.9f}}) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " radius " << c.radius);
        float mid = (c.lo + c.hi) / 2, span = c.hi - c.lo;
        // Islands in the middle, across an edge, over a corner, and a small one off the middle.
        const std::vector<std::vector<Point2>> islands{
            square(mid, mid, span / 10), square(c.lo, mid, span / 8), square(c.hi, c.hi, span / 12),
            square(mid + span / 4, mid - span / 5, span / 20)};
        test::Harness h{test::Harness::bare()};
        h.loadFixture([&](Scene& s) {
            s.createObject("Sea").addComponent<NavMeshSurface>(c.lo, c.hi, c.radius);
            for (const auto& island : islands) {
                float half = (island[1].x - island[0].x) / 2;
                GameObject& o = s.createObject("Island");
                o.transform().setPosition({island[0].x + half, 0, island[0].z + half});
                o.addComponent<Collider>(ColliderDesc{.size = {2 * half, 2, 2 * half}, .navObstacle = true});
            }
        });
        NavInput input = gatherNavInput(h.scene());
        ASSERT_EQ(input.obstacles.size(), islands.size());
        ASSERT_TRUE(h.runtime().navigation().hasMesh());
        // From the free corners and edges across the islands, and from inside one and beyond the square.
        float in = span / 40;
        expectPathsKeepTheirPadding(h.runtime().navigation(), input,
                                    {{c.lo + in, c.lo + in},
                                     {c.hi - in, c.lo + in},
                                     {c.lo + in, c.hi - in},
                                     {mid, c.hi - in},
                                     {c.hi - in, mid},
                                     {mid, mid},
                                     {c.hi + 5, c.lo - 5}});
    }
}

} // namespace
} // namespace sw
