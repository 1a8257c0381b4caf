// The bake up to the polygons, on Recast.
//
// The surface's square is one walkable sheet at sea level; the footprint of every obstacle collider is
// marked unwalkable, and only then the walkable area is eroded by the agent radius, so that the erosion
// pads the obstacles as well as the edges of the square. Two of the library's steps cost most of a
// load and are done another way with the same result: the sheet's compact field is written straight
// (rasterising two triangles over seventy thousand cells and compacting them took ten milliseconds),
// and the contours are turned into polygons in runs on several threads, then joined in their order
// (merging triangles into polygons grows with the cube of a contour's corners).
#include "platform/navigation/BakeSteps.h"

#include <DetourNavMesh.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>
#include <utility>

namespace sw::nav {

namespace {

// Cells of about 0.3 units: fine enough for ships a unit or so across; the 80 x 80 sea is 267 x 267.
constexpr float kCellTarget = 0.3f;
// Simplified contours may stray this far from the eroded edge.
constexpr float kContourError = 0.3f;
constexpr float kMaxEdgeLength = 12.0f;
// Walkable pockets smaller than this (cells) are dropped; regions up to the merge size join neighbours.
// Regions are cut in monotone strips: a third of the cost of watershed regions, and on open water the
// path's corners do not depend on the polygons' shapes.
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;
// Threads the polygons are traced on, the caller's among them.
constexpr unsigned kMaxTraceThreads = 4;

// Recast objects are plain C-style allocations; these keep them from leaking on an early return.
template <class T, void (*Free)(T*)> struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
    T* release() { return std::exchange(p, nullptr); }
};
using PolyMesh = Owned<rcPolyMesh, rcFreePolyMesh>;

// The cell size near the target that makes the agent radius a whole number of cells, so that eroding
// by whole cells pads the obstacles by the radius exactly.
float cellSizeFor(float radius) {
    long cells = std::max(1L, std::lround(radius / kCellTarget));
    return std::clamp(radius / static_cast<float>(cells), 0.2f, 0.4f);
}

// The compact field of a walkable sheet at y = 0 over the whole grid, as rasterising the square and
// compacting it give: one span a cell, its floor where the rasteriser puts the top of the sheet, open
// to the sky, joined to each neighbour inside the grid.
bool flatSheet(int width, int height, const float bmin[3], const float bmax[3], float cs, int walkableHeight,
               int walkableClimb, rcCompactHeightfield& chf) {
    const float ich = 1.0f / kCellHeight;
    const float sheet = 0.0f - bmin[1];
    const int bottom = std::clamp(static_cast<int>(std::floor(sheet * ich)), 0, RC_SPAN_MAX_HEIGHT);
    const int floor = std::clamp(static_cast<int>(std::ceil(sheet * ich)), bottom + 1, RC_SPAN_MAX_HEIGHT);
    const int cells = width * height;
    chf.width = width;
    chf.height = height;
    chf.spanCount = cells;
    chf.walkableHeight = walkableHeight;
    chf.walkableClimb = walkableClimb;
    chf.borderSize = 0;
    chf.maxRegions = 0;
    rcVcopy(chf.bmin, bmin);
    rcVcopy(chf.bmax, bmax);
    chf.bmax[1] += static_cast<float>(walkableHeight) * kCellHeight;
    chf.cs = cs;
    chf.ch = kCellHeight;
    chf.cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * cells, RC_ALLOC_PERM));
    chf.spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * cells, RC_ALLOC_PERM));
    chf.areas = static_cast<unsigned char*>(rcAlloc(sizeof(unsigned char) * cells, RC_ALLOC_PERM));
    if (!chf.cells || !chf.spans || !chf.areas) {
        return false;
    }
    std::memset(chf.spans, 0, sizeof(rcCompactSpan) * cells);
    std::memset(chf.areas, RC_WALKABLE_AREA, sizeof(unsigned char) * cells);
    // Nothing lies above the sheet: the open height is the most a span can hold.
    const int open = std::clamp(0xffff - floor, 0, 0xff);
    for (int z = 0; z < height; ++z) {
        for (int x = 0; x < width; ++x) {
            const int i = x + z * width;
            chf.cells[i].index = static_cast<unsigned int>(i);
            chf.cells[i].count = 1;
            rcCompactSpan& s = chf.spans[i];
            s.y = static_cast<unsigned int>(floor);
            s.h = static_cast<unsigned int>(open);
            for (int dir = 0; dir < 4; ++dir) {
                const int nx = x + rcGetDirOffsetX(dir);
                const int nz = z + rcGetDirOffsetY(dir);
                const bool inside = nx >= 0 && nz >= 0 && nx < width && nz < height;
                rcSetCon(s, dir, inside && open >= walkableHeight ? 0 : RC_NOT_CONNECTED);
            }
        }
    }
    return true;
}

// The library's own way to the same field.
bool rasterisedSheet(rcContext& ctx, int width, int height, const float bmin[3], const float bmax[3],
                     float cs, int walkableHeight, int walkableClimb, rcCompactHeightfield& chf) {
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, cs, kCellHeight)) {
        return false;
    }
    const float lo = bmin[0], hi = bmax[0];
    const float sheet[12] = {lo, 0, lo, lo, 0, hi, hi, 0, hi, hi, 0, lo};
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    return rcRasterizeTriangles(&ctx, sheet, 4, tris, areas, 2, *solid, 1) &&
           rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, chf);
}

// rcBuildPolyMesh over runs of the contours side by side, joined in their order. The library numbers
// vertices in the order the contours first use them and appends each contour's polygons, one contour
// independent of the next (there are no tile borders to weld), so joining the runs' meshes in order
// gives the very mesh one call over all the contours would.
bool tracePolys(const rcContourSet& cset, rcPolyMesh& mesh) {
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxTraceThreads);
    // A contour costs about the cube of its corners.
    std::vector<double> cost(static_cast<std::size_t>(cset.nconts));
    double total = 0;
    for (int i = 0; i < cset.nconts; ++i) {
        double n = cset.conts[i].nverts;
        total += cost[static_cast<std::size_t>(i)] = n * n * n;
    }
    std::vector<std::pair<int, int>> runs;
    double share = total / threads, sum = 0;
    for (int i = 0, begin = 0; i < cset.nconts; ++i) {
        sum += cost[static_cast<std::size_t>(i)];
        bool last = i + 1 == cset.nconts;
        if (last || (sum >= share && runs.size() + 1 < threads)) {
            runs.emplace_back(begin, i + 1);
            begin = i + 1;
            sum = 0;
        }
    }
    if (runs.size() < 2) {
        rcContext ctx(false);
        return rcBuildPolyMesh(&ctx, const_cast<rcContourSet&>(cset), DT_VERTS_PER_POLYGON, mesh);
    }
    auto trace = [&cset](std::pair<int, int> run) -> rcPolyMesh* {
        rcContext ctx(false);
        rcContourSet part;
        std::memcpy(part.bmin, cset.bmin, sizeof part.bmin);
        std::memcpy(part.bmax, cset.bmax, sizeof part.bmax);
        part.cs = cset.cs;
        part.ch = cset.ch;
        part.width = cset.width;
        part.height = cset.height;
        part.borderSize = cset.borderSize;
        part.maxError = cset.maxError;
        part.conts = cset.conts + run.first;
        part.nconts = run.second - run.first;
        PolyMesh out(rcAllocPolyMesh());
        bool built = out.p && rcBuildPolyMesh(&ctx, part, DT_VERTS_PER_POLYGON, *out);
        // The contours stay the whole set's.
        part.conts = nullptr;
        part.nconts = 0;
        return built ? out.release() : nullptr;
    };
    std::vector<std::future<rcPolyMesh*>> others;
    for (std::size_t r = 1; r < runs.size(); ++r) {
        others.push_back(std::async(std::launch::async, trace, runs[r]));
    }
    std::vector<rcPolyMesh*> parts{trace(runs[0])};
    for (auto& f : others) {
        parts.push_back(f.get());
    }
    bool ok = std::all_of(parts.begin(), parts.end(), [](rcPolyMesh* m) { return m != nullptr; });
    if (ok) {
        rcContext ctx(false);
        ok = rcMergePolyMeshes(&ctx, parts.data(), static_cast<int>(parts.size()), mesh);
    }
    for (rcPolyMesh* m : parts) {
        rcFreePolyMesh(m);
    }
    return ok;
}

} // namespace

rcPolyMesh* buildPolyMesh(const NavMeshSurface& surface, const std::vector<std::vector<Point2>>& obstacles,
                          Steps steps, float& cellSize, std::string& why) {
    float lo = surface.minimum();
    float hi = surface.maximum();
    if (!(hi > lo)) {
        why = "the surface square is empty";
        return nullptr;
    }
    rcContext ctx(false);
    const float radius = std::max(surface.agentRadius(), 0.0f);
    const float cs = cellSize = cellSizeFor(radius);
    const float bmin[3] = {lo, -1.0f, lo};
    const float bmax[3] = {hi, 1.0f, hi};
    int width = 0;
    int height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    const int walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
    const int walkableClimb = static_cast<int>(std::floor(kAgentClimb / kCellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(radius / cs - 1e-3f));

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p ||
        !(steps == Steps::Quick
              ? flatSheet(width, height, bmin, bmax, cs, walkableHeight, walkableClimb, *chf)
              : rasterisedSheet(ctx, width, height, bmin, bmax, cs, walkableHeight, walkableClimb, *chf))) {
        why = "out of memory for the height field";
        return nullptr;
    }
    std::vector<float> poly;
    for (const std::vector<Point2>& outline : obstacles) {
        poly.clear();
        for (Point2 p : outline) {
            poly.insert(poly.end(), {p.x, 0.0f, p.z});
        }
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(outline.size()), -1000.0f, 1000.0f,
                             RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf) ||
        !rcBuildRegionsMonotone(&ctx, *chf, 0, kMinRegionCells, kMergeRegionCells)) {
        why = "could not build the walkable regions";
        return nullptr;
    }
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours.p ||
        !rcBuildContours(&ctx, *chf, kContourError, static_cast<int>(kMaxEdgeLength / cs), *contours)) {
        why = "could not trace the contours";
        return nullptr;
    }
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys.p ||
        !(steps == Steps::Quick ? tracePolys(*contours, *polys)
                                : rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys))) {
        why = "could not build the polygons";
        return nullptr;
    }
    if (polys->npolys == 0) {
        why = "the obstacles and their padding cover the whole square";
        return nullptr;
    }
    return polys.release();
}

BakedPolys bakePolys(const NavMeshSurface& surface, const std::vector<std::vector<Point2>>& obstacles,
                     Steps steps, std::string& why) {
    float cs = 0;
    PolyMesh mesh(buildPolyMesh(surface, obstacles, steps, cs, why));
    BakedPolys out;
    if (!mesh.p) {
        return out;
    }
    auto n = [](int count) { return static_cast<std::size_t>(count); };
    out.vertsPerPoly = mesh->nvp;
    out.verts.assign(mesh->verts, mesh->verts + 3 * n(mesh->nverts));
    out.polys.assign(mesh->polys, mesh->polys + 2 * n(mesh->nvp) * n(mesh->npolys));
    out.regions.assign(mesh->regs, mesh->regs + n(mesh->npolys));
    out.areas.assign(mesh->areas, mesh->areas + n(mesh->npolys));
    return out;
}

} // namespace sw::nav
