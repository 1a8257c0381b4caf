#pragma once
// A collider's shape as it stands in the world: its object's placement and lossy scale applied to the
// description. The physics world builds its shapes from it and the navigation bake cuts obstacles
// with it, so both see the same island.

#include <vector>

#include "platform/Physics.h"

namespace sw {

struct ColliderGeometry {
    Shape shape = Shape::Box;
    // World placement of the shape's centre (the description's centre, scaled, on the object).
    Vec3 centre{};
    Quat rotation{};
    // Box: half extents in the shape's frame.
    Vec3 halfExtents{};
    // Sphere, capsule, cylinder.
    float radius = 0;
    // Capsule (caps included) and cylinder: full height along `axis`.
    float height = 0;
    int axis = 1;
    // ConvexHull: points in the shape's frame. Empty when the description has no mesh.
    std::vector<Vec3> points;
};

// The geometry of a collider at its object's current world placement and scale.
ColliderGeometry colliderGeometry(const Collider& collider);
ColliderGeometry colliderGeometry(const ColliderDesc& desc, Vec3 position, Quat rotation, Vec3 worldScale);

// World points whose convex hull covers the shape (exact corners for boxes and hulls, circumscribed
// polygons for round shapes).
std::vector<Vec3> outlinePoints(const ColliderGeometry& g);

} // namespace sw
