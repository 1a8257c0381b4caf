// The quick bake gives the library's own mesh to the last index: on the game's seas, where the seeded
// voyages sail, and on squares of other sizes and paddings with obstacles on their edges and corners.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Scene.h"
#include "platform/navigation/BakeSteps.h"
#include "platform/navigation/NavInput.h"
#include "support/Harness.h"

namespace sw {
namespace {

void expectSameBake(const NavMeshSurface& surface, const std::vector<std::vector<Point2>>& obstacles) {
    std::string quickWhy, libraryWhy;
    nav::BakedPolys quick = nav::bakePolys(surface, obstacles, nav::Steps::Quick, quickWhy);
    nav::BakedPolys library = nav::bakePolys(surface, obstacles, nav::Steps::LibraryOnly, libraryWhy);
    EXPECT_EQ(quickWhy, libraryWhy);
    EXPECT_FALSE(library.polys.empty()) << libraryWhy;
    EXPECT_TRUE(quick == library) << quick.verts.size() / 3 << " vertices and " << quick.regions.size()
                                  << " polygons against " << library.verts.size() / 3 << " and "
                                  << library.regions.size();
}

TEST(NavBakeTest, TheGamesSeasBakeAsTheLibraryBakesThem) {
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        test::Harness h({.seed = seed});
        h.load("Game");
        NavInput input = gatherNavInput(h.scene());
        ASSERT_NE(input.surface, nullptr);
        EXPECT_GT(input.obstacles.size(), 5u);
        expectSameBake(*input.surface, input.obstacles);
    }
}

std::vector<Point2> square(float x, float z, float half) {
    return {{x - half, z - half}, {x + half, z - half}, {x + half, z + half}, {x - half, z + half}};
}

TEST(NavBakeTest, SquaresOfOtherSizesAndPaddingsBakeAsTheLibraryBakesThem) {
    struct Case {
        float lo, hi, radius;
    };
    for (Case c : {Case{-40, 40, 1.2f}, Case{-40, 40, 0}, Case{-13, 17.3f, 0.5f}, Case{-8, 8, 1},
                   Case{0, 61.7f, 0.9f}}) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " radius " << c.radius);
        NavMeshSurface surface(c.lo, c.hi, c.radius);
        float mid = (c.lo + c.hi) / 2, span = c.hi - c.lo;
        // Open water alone; then islands in the middle, across an edge and over a corner.
        expectSameBake(surface, {});
        expectSameBake(surface,
                       {square(mid, mid, span / 10), square(c.lo, mid, span / 8),
                        square(c.hi, c.hi, span / 12), square(mid + span / 4, mid - span / 5, span / 20)});
    }
}

} // namespace
} // namespace sw
