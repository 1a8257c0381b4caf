/*
 * Projects world points to the canvas and helps to place marks for those out of view. The camera
 * from viewOnScreen() can feed toCanvas(), whose point onCanvas() then tests; for a point outside,
 * its direction goes to edgePoint() to find a spot near the border.
 */
#include "scenes/presentation/ScreenPoint.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Render.h"

namespace sw {

ScreenPoint toCanvas(const Camera& camera, Vec2 canvasSize, Vec3 world) {
    const CameraDesc& d = camera.desc();
    const Transform& t = camera.transform();
    // The conjugate of a unit quaternion is its inverse, so this gives the offset in the camera's
    // own axes, with z as depth.
    Vec3 local = t.rotation().conjugate() * (world - t.position());
    float aspect = canvasSize.y > 0 ? canvasSize.x / canvasSize.y : 1;
    ScreenPoint s;
    Vec2 ndc;
    if (d.projection == Projection::Orthographic) {
        float half = std::max(d.orthographicHalfHeight, 1e-3f);
        ndc = {local.x / (half * aspect), local.y / half};
        s.inFront = local.z > d.nearPlane;
    } else {
        float tanY = std::tan(std::clamp(d.fieldOfView, 1.0f, 170.0f) * kDegToRad * 0.5f);
        // The floor avoids a division by zero beside the camera. With a 90 degree view and aspect
        // 2, local {2, 0, 4} gives ndc.x = 2 / (4 * 1 * 2) = 0.25, which is 625 on a canvas 1000
        // wide.
        float depth = std::max(std::fabs(local.z), 1e-3f);
        ndc = {local.x / (depth * tanY * aspect), local.y / (depth * tanY)};
        s.inFront = local.z > std::max(d.nearPlane, 1e-3f);
    }
    s.canvas = {(ndc.x + 1) * 0.5f * canvasSize.x, (1 - ndc.y) * 0.5f * canvasSize.y};
    Vec2 dir{local.x, -local.y};
    if (!s.inFront && dir.x * dir.x + dir.y * dir.y < 1e-6f) {
        // Straight behind: turn either way; down the screen reads as "behind you".
        dir = {0, 1};
    }
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // A point dead ahead has no direction of its own, so it gets up the screen.
    s.direction = len > 1e-6f ? Vec2{dir.x / len, dir.y / len} : Vec2{0, -1};
    return s;
}

bool onCanvas(Vec2 p, Vec2 size, float margin) {
    return p.x >= margin && p.y >= margin && p.x <= size.x - margin && p.y <= size.y - margin;
}

// The nearer side limits the reach. On a 1000 by 600 canvas with inset 50, {0.6, 0.8} reaches
// min(750, 312.5) and lands on {687.5, 550}. A negative reach, from too large an inset, falls back
// to the middle.
Vec2 edgePoint(Vec2 d, Vec2 size, float inset) {
    Vec2 half{size.x * 0.5f - inset, size.y * 0.5f - inset};
    float reach = std::min(std::fabs(d.x) > 1e-4f ? half.x / std::fabs(d.x) : 1e9f,
                           std::fabs(d.y) > 1e-4f ? half.y / std::fabs(d.y) : 1e9f);
    return size * 0.5f + d * std::max(reach, 0.0f);
}

const Camera* viewOnScreen(const std::vector<Ref<Camera>>& cameras) {
    for (const Ref<Camera>& r : cameras) {
        if (const Camera* cam = r.get(); cam && cam->enabled() && cam->gameObject().activeInHierarchy()) {
            return cam;
        }
    }
    return nullptr;
}

} // namespace sw
