#pragma once
// What the navigation bake starts from: the scene's walkable square and the outlines of its obstacles
// seen from above.

#include <vector>

#include "platform/Navigation.h"

namespace sw {

struct Point2 {
    float x, z;
};

float cross2(Point2 o, Point2 a, Point2 b);

struct NavInput {
    const NavMeshSurface* surface = nullptr;
    // The convex hull (x, z), counter-clockwise, of every active collider marked navObstacle.
    std::vector<std::vector<Point2>> obstacles;
};

NavInput gatherNavInput(Scene& scene);

} // namespace sw
