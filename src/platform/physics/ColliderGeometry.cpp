/*
 * Turns a collider's description and its object's placement into plain world geometry, and that
 * geometry into points whose hull covers it. Offsets and hull points take the signed scale, so a
 * mirrored object mirrors them, while sizes take its absolute value and have a lower limit.
 * Rotation and centre stay apart from the sizes and hull points, which remain in the shape's
 * frame. The outline step needs just that result, not the collider, and nothing is kept between
 * calls.
 */
#include "platform/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Mesh.h"

namespace sw {

namespace {

// Degenerate sizes (a zero scale) would break the collision library's shapes.
constexpr float kMinSize = 1e-3f;

float component(Vec3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vec3 axisVector(int axis) {
    return axis == 0 ? Vec3::right() : axis == 1 ? Vec3::up() : Vec3::forward();
}

// The largest absolute scale across the two axes that are not `axis`.
float radialScale(Vec3 s, int axis) {
    // The remainder wraps the axis round: for axis 1 the other two are 2 and 0, so z and x are
    // compared.
    float a = std::fabs(component(s, (axis + 1) % 3));
    float b = std::fabs(component(s, (axis + 2) % 3));
    return std::max(a, b);
}

Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Points of a polygon that circumscribes the circle of `radius` about `centre` in the plane spanned by
// the unit vectors u and v, so that the polygon's hull covers the circle.
void circlePoints(Vec3 centre, Vec3 u, Vec3 v, float radius, std::vector<Vec3>& out) {
    constexpr int kSides = 16;
    // The middle of a polygon's side lies at r * cos(pi / 16) from the centre, so the division
    // makes the sides touch the circle. For radius 1, r is about 1.02.
    float r = radius / std::cos(kPi / kSides);
    for (int i = 0; i < kSides; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / kSides;
        out.push_back(centre + u * (r * std::cos(a)) + v * (r * std::sin(a)));
    }
}

} // namespace

ColliderGeometry colliderGeometry(const ColliderDesc& desc, Vec3 position, Quat rotation, Vec3 worldScale) {
    ColliderGeometry g;
    g.shape = desc.shape;
    // An axis outside the range takes the nearest valid one (7 becomes 2), which the axis
    // arithmetic below relies on.
    g.axis = std::clamp(desc.axis, 0, 2);
    g.rotation = rotation;
    // The offset is scaled in the object's own frame first and rotated afterwards; the other order
    // would skew it under uneven scale.
    g.centre = position + rotation * scale(desc.center, worldScale);
    Vec3 s = absolute(worldScale);
    switch (desc.shape) {
    case Shape::Box: {
        Vec3 h = scale(desc.size, s) * 0.5f;
        g.halfExtents = {std::max(h.x, kMinSize), std::max(h.y, kMinSize), std::max(h.z, kMinSize)};
        break;
    }
    case Shape::Sphere:
        // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 2, 3) gives
        // 1.5.
        g.radius = std::max(desc.radius * std::max({s.x, s.y, s.z}), kMinSize);
        break;
    case Shape::Capsule:
    case Shape::Cylinder:
        g.radius = std::max(desc.radius * radialScale(s, g.axis), kMinSize);
        g.height = std::max(desc.height * component(s, g.axis), kMinSize);
        break;
    case Shape::ConvexHull:
        if (desc.hull) {
            g.points.reserve(desc.hull->vertices.size());
            for (const Vertex& v : desc.hull->vertices) {
                g.points.push_back(scale(v.position, worldScale));
            }
        }
        break;
    }
    return g;
}

ColliderGeometry colliderGeometry(const Collider& collider) {
    const Transform& t = collider.gameObject().transform();
    return colliderGeometry(collider.desc(), t.position(), t.rotation(), t.worldScale());
}

std::vector<Vec3> outlinePoints(const ColliderGeometry& g) {
    std::vector<Vec3> out;
    auto world = [&g](Vec3 local) { return g.centre + g.rotation * local; };
    switch (g.shape) {
    case Shape::Box: {
        Vec3 h = g.halfExtents;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick the signs: i = 5 gives (h.x, -h.y, h.z).
            out.push_back(world({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z}));
        }
        break;
    }
    case Shape::Sphere:
        // Seen from above a sphere is the circle of its radius, whatever its rotation.
        circlePoints(g.centre, Vec3::right(), Vec3::forward(), g.radius, out);
        break;
    case Shape::Capsule: {
        Vec3 along = g.rotation * axisVector(g.axis);
        // The height includes the caps, so height 2 and radius 0.5 put the cap centres 0.5 from
        // the middle. A height below the diameter gives 0, and both circles coincide.
        float half = std::max(g.height * 0.5f - g.radius, 0.0f);
        circlePoints(g.centre + along * half, Vec3::right(), Vec3::forward(), g.radius, out);
        circlePoints(g.centre - along * half, Vec3::right(), Vec3::forward(), g.radius, out);
        break;
    }
    case Shape::Cylinder: {
        Vec3 along = g.rotation * axisVector(g.axis);
        Vec3 u = g.rotation * axisVector((g.axis + 1) % 3);
        Vec3 v = g.rotation * axisVector((g.axis + 2) % 3);
        float half = g.height * 0.5f;
        circlePoints(g.centre + along * half, u, v, g.radius, out);
        circlePoints(g.centre - along * half, u, v, g.radius, out);
        break;
    }
    case Shape::ConvexHull:
        for (Vec3 p : g.points) {
            out.push_back(world(p));
        }
        break;
    }
    return out;
}

} // namespace sw
