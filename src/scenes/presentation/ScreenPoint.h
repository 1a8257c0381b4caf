#pragma once
// Where a world point shows on the canvas through a camera that fills the screen: the same projection
// the renderer draws with, without the renderer.

#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace sw {

class Camera;

struct ScreenPoint {
    // Canvas units, origin top-left, y down (meaningful when inFront).
    Vec2 canvas;
    // In front of the camera, past its near plane.
    bool inFront = false;
    // From the middle of the view towards the point, on the canvas (y down), unit length; points behind
    // the camera point the way the camera would turn to see them.
    Vec2 direction;
};

ScreenPoint toCanvas(const Camera& camera, Vec2 canvasSize, Vec3 world);

// Whether a canvas point lies inside the canvas, at least `margin` units from every edge.
bool onCanvas(Vec2 point, Vec2 canvasSize, float margin = 0);

// Where a ray from the canvas's middle along `direction` meets the rectangle `inset` inside its edges.
Vec2 edgePoint(Vec2 direction, Vec2 canvasSize, float inset);

// The view on screen: the first of `cameras` that is enabled and active, or nullptr.
const Camera* viewOnScreen(const std::vector<Ref<Camera>>& cameras);

} // namespace sw
