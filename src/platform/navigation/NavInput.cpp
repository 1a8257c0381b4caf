#include "platform/navigation/NavInput.h"

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/physics/ColliderGeometry.h"

namespace sw {

namespace {

// Hull corners nearer each other than this are one: a cylinder's two end circles seen from above
// give pairs a rounding error apart, and the edge between such a pair has no direction to pad along.
constexpr float kSameCorner = 1e-3f;

// The convex hull of the points seen from above (x, z), counter-clockwise.
std::vector<Point2> hull2(std::vector<Point2> pts) {
    std::sort(pts.begin(), pts.end(), [](Point2 a, Point2 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    if (pts.size() < 3) {
        return pts;
    }
    std::vector<Point2> h(2 * pts.size());
    std::size_t k = 0;
    for (Point2 p : pts) {
        while (k >= 2 && cross2(h[k - 2], h[k - 1], p) <= 0) {
            --k;
        }
        h[k++] = p;
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross2(h[k - 2], h[k - 1], pts[i]) <= 0) {
            --k;
        }
        h[k++] = pts[i];
    }
    h.resize(k - 1);
    auto same = [](Point2 a, Point2 b) { return std::fabs(a.x - b.x) + std::fabs(a.z - b.z) < kSameCorner; };
    std::vector<Point2> out;
    for (Point2 p : h) {
        if (out.empty() || !same(out.back(), p)) {
            out.push_back(p);
        }
    }
    while (out.size() > 1 && same(out.back(), out.front())) {
        out.pop_back();
    }
    return out;
}

} // namespace

float cross2(Point2 o, Point2 a, Point2 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

NavInput gatherNavInput(Scene& scene) {
    NavInput in;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) {
            continue;
        }
        for (const auto& c : o->components()) {
            if (!in.surface) {
                in.surface = dynamic_cast<const NavMeshSurface*>(c.get());
            }
            auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || !collider->desc().navObstacle) {
                continue;
            }
            std::vector<Point2> flat;
            for (Vec3 p : outlinePoints(colliderGeometry(*collider))) {
                flat.push_back({p.x, p.z});
            }
            std::vector<Point2> outline = hull2(std::move(flat));
            // Points that all lie on one line from above enclose nothing.
            if (outline.size() >= 3) {
                in.obstacles.push_back(std::move(outline));
            }
        }
    }
    return in;
}

} // namespace sw
