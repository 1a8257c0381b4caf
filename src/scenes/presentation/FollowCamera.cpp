#include "scenes/presentation/FollowCamera.h"

#include <cmath>

#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace sw {

Vec3 FollowCamera::heading() const {
    // Follow the heading only, so a ship that rocks or tips does not shake the view.
    Vec3 f = target->transform().forward();
    f.y = 0;
    return f.lengthSquared() > 1e-6f ? f.normalized() : Vec3::forward();
}

Vec3 FollowCamera::desired(float lift) const {
    const Transform& t = target->transform();
    Vec3 f = heading();
    float back = distanceBehind + (distanceOverLand - distanceBehind) * lift;
    float up = height + (heightOverLand - height) * lift;
    return t.position() - f * back + Vec3{0, up, 0};
}

bool FollowCamera::overLand(Vec3 at) const {
    for (Collider* c : runtime().physics().overlapSphere({at.x, 0.5f, at.z}, landProbe)) {
        if (c->gameObject().compareTag("Land")) {
            return true;
        }
    }
    return false;
}

Vec3 FollowCamera::focus() const {
    return target->transform().position() + heading() * lookAhead + Vec3{0, 0.6f, 0};
}

void FollowCamera::onStart() {
    if (!target) {
        return;
    }
    transform().setPosition(desired(lift_));
    transform().setRotation(lookRotation(focus() - transform().position()));
}

void FollowCamera::onFrame() {
    if (!target) {
        return;
    }
    // Real time, so the view settles smoothly whatever the frame rate.
    float dt = time().unscaledDeltaTime();
    float k = 1 - std::exp(-stiffness * dt);
    // Judged from where the low camera would be, so that climbing never undoes its own reason.
    float wanted = overLand(desired(0)) ? 1.0f : 0.0f;
    lift_ += (wanted - lift_) * (1 - std::exp(-2.0f * dt));
    Vec3 pos = lerp(transform().position(), desired(lift_), k);
    transform().setPosition(pos);
    transform().setRotation(
        slerp(transform().rotation(), lookRotation(focus() - pos), std::min(1.0f, k * 1.6f)));
}

} // namespace sw
