// The navigation mesh on Recast/Detour, and the agents that follow it. The bake's polygons come from
// BakeSteps.cpp; here they are packed into Detour's mesh and searched.
#include "platform/Navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/navigation/BakeSteps.h"
#include "platform/navigation/NavInput.h"
#include "platform/physics/ColliderGeometry.h"

namespace sw {

namespace {

// These two size fixed buffers on the stack. Detour cuts a longer result short and still reports
// success.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kSearchNodes = 4096;
// Near a point the first search box is this big; further out the search widens to the whole square.
constexpr float kNearExtent = 2.0f;
// The search boxes are centred at height 0, so this reaches mesh between -4 and 4.
constexpr float kHeightExtent = 4.0f;

Vec3 fromDt(const float* p) {
    return {p[0], p[1], p[2]};
}

} // namespace

// Owns the Detour objects. The query is created last and nulled by release(), so a non-null query
// means that the mesh, halfSpan and group are ready too; group keeps old labels after a release
// and must not be read then.
struct Navigation::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // Half the side of the square plus one unit: a square from -100 to 100 gives 101.
    float halfSpan = 0;
    // Polygons that reach one another share a group: water walled off by islands has its own.
    std::vector<int> group;

    ~Impl() { release(); }

    // Detour's free functions accept null, and nulling the pointers lets this run again after a
    // failed build and in the destructor.
    void release() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }

    // Builds the mesh; on failure says why.
    bool build(const NavMeshSurface& surface, const std::vector<std::vector<Point2>>& obstacles,
               std::string& why) {
        float cs = 0;
        rcPolyMesh* baked = nav::buildPolyMesh(surface, obstacles, nav::Steps::Quick, cs, why);
        if (!baked) {
            return false;
        }
        // Frees the polygons on every way out; Detour packs its own copy of them.
        std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> polys(baked, rcFreePolyMesh);
        // The default filter skips polygons without any flag, so walkable ones need a bit set
        // before the mesh is packed.
        for (int i = 0; i < polys->npolys; ++i) {
            polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        }

        dtNavMeshCreateParams params{};
        params.verts = polys->verts;
        params.vertCount = polys->nverts;
        params.polys = polys->polys;
        params.polyAreas = polys->areas;
        params.polyFlags = polys->flags;
        params.polyCount = polys->npolys;
        params.nvp = polys->nvp;
        // No detail mesh: the sea is flat, and Detour triangulates the polygons themselves. (The detail
        // builder of the packaged Recast also reads past its buffers on a plain square.)
        params.walkableHeight = nav::kAgentHeight;
        params.walkableRadius = surface.agentRadius();
        params.walkableClimb = nav::kAgentClimb;
        rcVcopy(params.bmin, polys->bmin);
        rcVcopy(params.bmax, polys->bmax);
        // Vertices are stored in cells, so this must be the size the bake used: x = 50 with cells
        // of 0.5 and a minimum of -100 lies at -75.
        params.cs = cs;
        params.ch = nav::kCellHeight;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        // Also refuses a mesh that has no vertices or no polygons.
        if (!dtCreateNavMeshData(&params, &data, &size)) {
            why = "could not pack the mesh";
            return false;
        }
        mesh = dtAllocNavMesh();
        if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
            // The mesh owns the data only once it has loaded it.
            dtFree(data);
            release();
            why = "could not load the mesh";
            return false;
        }
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(mesh, kSearchNodes))) {
            release();
            why = "could not start the path search";
            return false;
        }
        halfSpan = (surface.maximum() - surface.minimum()) * 0.5f + 1.0f;
        // Needs the loaded mesh, since Detour makes the links between polygons while adding the
        // tile.
        labelGroups();
        return true;
    }

    // The mesh is a single tile, so the polygon part of a reference alone identifies it and
    // indexes group.
    int polyIndex(dtPolyRef ref) const {
        unsigned int salt = 0;
        unsigned int tile = 0;
        unsigned int poly = 0;
        mesh->decodePolyId(ref, salt, tile, poly);
        return static_cast<int>(poly);
    }

    // Flood fill over the polygon links, one group number per seed that is still unlabelled. With
    // polygons 0 and 1 linked and 2 on its own, group becomes 0, 0, 1.
    void labelGroups() {
        const dtNavMesh& nav = *mesh;
        const dtMeshTile* tile = nav.getTile(0);
        int count = tile->header->polyCount;
        group.assign(static_cast<std::size_t>(count), -1);
        std::vector<int> stack;
        int next = 0;
        for (int seed = 0; seed < count; ++seed) {
            if (group[static_cast<std::size_t>(seed)] >= 0) {
                continue;
            }
            group[static_cast<std::size_t>(seed)] = next;
            stack.push_back(seed);
            while (!stack.empty()) {
                const dtPoly& poly = tile->polys[stack.back()];
                stack.pop_back();
                for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                    int n = polyIndex(tile->links[l].ref);
                    // Labelled when pushed, not when popped, so that no polygon enters the stack
                    // twice.
                    if (group[static_cast<std::size_t>(n)] < 0) {
                        group[static_cast<std::size_t>(n)] = next;
                        stack.push_back(n);
                    }
                }
            }
            ++next;
        }
    }

    int groupOf(dtPolyRef ref) const { return group[static_cast<std::size_t>(polyIndex(ref))]; }

    // The nearest point to p that can be reached from the polygon `from`.
    bool nearestReachable(Vec3 p, dtPolyRef from, dtPolyRef& ref, float out[3]) const {
        // Two polygons in one group have a way between them, so comparing labels spares a path
        // search here.
        if (nearest(p, ref, out) && groupOf(ref) == groupOf(from)) {
            return true;
        }
        // The nearest water is cut off: look through every polygon of the start's group.
        const float centre[3] = {p.x, 0, p.z};
        const float ext[3] = {halfSpan + std::fabs(p.x), kHeightExtent, halfSpan + std::fabs(p.z)};
        // Room for every polygon of the mesh, so the box query cannot run out of space.
        std::vector<dtPolyRef> polys(group.size());
        int count = 0;
        query->queryPolygons(centre, ext, &filter, polys.data(), &count, static_cast<int>(polys.size()));
        float best = FLT_MAX;
        // Forgets the cut-off polygon that nearest() left here; if the loop finds nothing, the
        // zero reports failure.
        ref = 0;
        for (int i = 0; i < count; ++i) {
            if (groupOf(polys[static_cast<std::size_t>(i)]) != groupOf(from)) {
                continue;
            }
            float pt[3];
            query->closestPointOnPoly(polys[static_cast<std::size_t>(i)], centre, pt, nullptr);
            // Squared distance seen from above is enough to compare by; height plays no part.
            float d = (pt[0] - p.x) * (pt[0] - p.x) + (pt[2] - p.z) * (pt[2] - p.z);
            if (d < best) {
                best = d;
                ref = polys[static_cast<std::size_t>(i)];
                rcVcopy(out, pt);
            }
        }
        return ref != 0;
    }

    // The polygon nearest to p and the nearest point on it: first close by, then anywhere.
    bool nearest(Vec3 p, dtPolyRef& ref, float out[3]) const {
        // The height of p is dropped, so a point above or below the sea finds the same water.
        const float centre[3] = {p.x, 0, p.z};
        const float nearExt[3] = {kNearExtent, kHeightExtent, kNearExtent};
        ref = 0;
        query->findNearestPoly(centre, nearExt, &filter, &ref, out);
        if (!ref) {
            // Adding the distance from the origin stretches the box back over a square centred
            // there: with halfSpan 101 and p.x = 150 it reaches from -101 to 401.
            const float farExt[3] = {halfSpan + std::fabs(p.x), kHeightExtent, halfSpan + std::fabs(p.z)};
            query->findNearestPoly(centre, farExt, &filter, &ref, out);
        }
        return ref != 0;
    }
};

Navigation::Navigation(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
}
// Defined here because unique_ptr needs the complete Impl to delete it.
Navigation::~Navigation() = default;

void Navigation::bake(Scene& scene) {
    // Must come first: build() overwrites the mesh and query pointers without freeing them.
    clear();
    NavInput input = gatherNavInput(scene);
    const NavMeshSurface* surface = input.surface;
    // A scene without a surface is no failure: failed_ stays false, so the first agent given a
    // destination can still report the missing mesh.
    if (!surface) {
        return;
    }
    std::string why;
    if (!impl_->build(*surface, input.obstacles, why)) {
        impl_->release();
        // Sets failed_, which silences the agents' own report about the missing mesh.
        bakeFailed(scene, why);
    }
}

bool Navigation::hasMesh() const {
    return impl_->query != nullptr;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through it. An unreachable goal is replaced by the nearest point that can be reached, so
// the path may end short of it. Over open water the result is just the two end points. Empty when
// there is no mesh or a step fails.
std::vector<Vec3> Navigation::findPath(Vec3 start, Vec3 goal) {
    if (!hasMesh()) {
        return {};
    }
    // Counts attempts, including those that find no path, but not calls without a mesh.
    ++searches_;
    dtNavMeshQuery& q = *impl_->query;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float from[3];
    float to[3];
    if (!impl_->nearest(start, startRef, from) || !impl_->nearestReachable(goal, startRef, endRef, to)) {
        return {};
    }
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(q.findPath(startRef, endRef, from, to, &impl_->filter, path, &count, kMaxPathPolys)) ||
        count == 0) {
        return {};
    }
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    // Keeps only the points where the path bends, plus both ends. If the polygon path was cut
    // short, Detour moves the end onto its last polygon.
    if (dtStatusFailed(q.findStraightPath(from, to, path, count, corners, nullptr, nullptr, &cornerCount,
                                          kMaxCorners, 0))) {
        return {};
    }
    std::vector<Vec3> out;
    out.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        out.push_back(fromDt(corners + 3 * i));
    }
    return out;
}

// Without a mesh the point comes back unchanged, so a caller cannot tell that from a point already
// on the mesh.
Vec3 Navigation::nearestPoint(Vec3 p) {
    dtPolyRef ref = 0;
    float out[3];
    if (!hasMesh() || !impl_->nearest(p, ref, out)) {
        return p;
    }
    return fromDt(out);
}

// Casts a ray along the mesh between the snapped ends. On success `end` is the reachable point
// nearest to `to`, which may differ from it; on failure `end` is left untouched. It does not count
// as a search.
bool Navigation::lineOfSight(Vec3 from, Vec3 to, Vec3& end) {
    if (!hasMesh()) {
        return false;
    }
    dtPolyRef fromRef = 0;
    dtPolyRef toRef = 0;
    float a[3];
    float b[3];
    if (!impl_->nearest(from, fromRef, a) || !impl_->nearestReachable(to, fromRef, toRef, b)) {
        return false;
    }
    float t = 0;
    float normal[3];
    dtPolyRef visited[kMaxPathPolys];
    int count = 0;
    // Detour sets t to FLT_MAX when the ray reaches its end; a wall in the way gives the fraction
    // travelled, such as 0.4.
    if (dtStatusFailed(impl_->query->raycast(fromRef, a, b, &impl_->filter, &t, normal, visited, &count,
                                             kMaxPathPolys)) ||
        t != FLT_MAX) {
        return false;
    }
    end = fromDt(b);
    return true;
}

// Resetting both flags lets the next scene report its own errors; the search count runs on.
void Navigation::clear() {
    impl_->release();
    failed_ = false;
    reported_ = false;
}

} // namespace sw
