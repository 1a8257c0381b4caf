#pragma once
// The polygons of a navigation bake as plain arrays, built the quick way the game uses or by the
// navigation library's own steps alone, so that a test can hold the two side by side: the quick way
// must give the same mesh to the last index, or the seeded voyages would sail other paths.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation/NavInput.h"

struct rcPolyMesh;

namespace sw::nav {

// The heights the mesh is baked for, in world units.
inline constexpr float kCellHeight = 0.2f;
inline constexpr float kAgentHeight = 2.0f;
inline constexpr float kAgentClimb = 0.4f;

struct BakedPolys {
    int vertsPerPoly = 0;
    // x, y, z in cells per vertex; 2 x vertsPerPoly indices per polygon (its corners, then its
    // neighbours); region and area per polygon.
    std::vector<std::uint16_t> verts, polys, regions;
    std::vector<std::uint8_t> areas;
    bool operator==(const BakedPolys&) const = default;
};

enum class Steps {
    // The sea sheet's compact field built straight, and the polygons traced on several threads.
    Quick,
    // Rasterising the sheet, compacting it, and tracing every polygon on one thread, as the library
    // does on its own.
    LibraryOnly,
};

// The library's polygon mesh of the surface minus its obstacles (free it with rcFreePolyMesh), and in
// `cellSize` the size of its cells; null with `why` set when the bake fails.
rcPolyMesh* buildPolyMesh(const NavMeshSurface& surface, const std::vector<std::vector<Point2>>& obstacles,
                          Steps steps, float& cellSize, std::string& why);

// The same polygons as plain arrays; empty with `why` set when the bake fails.
BakedPolys bakePolys(const NavMeshSurface& surface, const std::vector<std::vector<Point2>>& obstacles,
                     Steps steps, std::string& why);

} // namespace sw::nav
