/*
 * Sweeps a sphere through a set of turned boxes and measures one sphere that encloses them. Both
 * methods read the object's current transform on each call and store nothing, so a moved object
 * needs no refresh. The sweep shrinks the sphere to a point by growing the boxes, then keeps the
 * earliest entry found.
 */
#include "scenes/presentation/ViewBlocker.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace sw {

float ViewBlocker::sweep(Vec3 from, Vec3 to, float radius) const {
    const Transform& t = transform();
    Mat4 world = t.localToWorld();
    Quat spin = t.rotation();
    Vec3 scale = t.worldScale();
    float nearest = 1;
    for (const Box& box : boxes) {
        // In the box's own frame, where it is the axis-aligned box of half size `half`, grown by the radius
        // (square-cornered: a little more room than the sphere needs at the corners).
        Quat toBox = (spin * box.turn).conjugate();
        Vec3 centre = world.transformPoint(box.centre);
        Vec3 p = toBox * (from - centre), d = toBox * (to - from);
        Vec3 half{std::fabs(box.size.x * scale.x) * 0.5f + radius,
                  std::fabs(box.size.y * scale.y) * 0.5f + radius,
                  std::fabs(box.size.z * scale.z) * 0.5f + radius};
        const float ps[] = {p.x, p.y, p.z}, ds[] = {d.x, d.y, d.z}, hs[] = {half.x, half.y, half.z};
        bool startsInside = true;
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            startsInside = startsInside && std::fabs(ps[axis]) <= hs[axis];
            // Nearly parallel to this pair of faces, so dividing by the step would blow up.
            // Outside them the box can't be reached: leave becomes -1, below any enter.
            if (std::fabs(ds[axis]) < 1e-6f) {
                if (std::fabs(ps[axis]) > hs[axis]) {
                    leave = -1;
                }
                continue;
            }
            // With p.x -5, d.x 10 and half.x 2, a is 0.3 and b is 0.7. A negative step swaps them,
            // hence the min and max.
            float a = (-hs[axis] - ps[axis]) / ds[axis], b = (hs[axis] - ps[axis]) / ds[axis];
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        }
        if (!startsInside && enter <= leave) {
            nearest = std::min(nearest, enter);
        }
    }
    return nearest;
}

ViewBlocker::Bounds ViewBlocker::bounds() const {
    const Transform& t = transform();
    Mat4 world = t.localToWorld();
    Vec3 scale = t.worldScale();
    Bounds b{.centre = t.position()};
    for (const Box& box : boxes) {
        Vec3 half{box.size.x * scale.x * 0.5f, box.size.y * scale.y * 0.5f, box.size.z * scale.z * 0.5f};
        // Half the box's diagonal reaches its corners however it is turned, so the turn can be
        // ignored here.
        b.radius = std::max(b.radius, distance(world.transformPoint(box.centre), b.centre) + half.length());
    }
    return b;
}

} // namespace sw
