#include "scenes/game/FollowCamera.h"

#include <cmath>

#include "platform/Runtime.h"

namespace sw {

Vec3 FollowCamera::desired() const {
    const Transform& t = target->transform();
    // Follow the heading only, so a ship that rocks or tips does not shake the view.
    Vec3 f = t.forward();
    f.y = 0;
    f = f.lengthSquared() > 1e-6f ? f.normalized() : Vec3::forward();
    return t.position() - f * distanceBehind + Vec3{0, height, 0};
}

Vec3 FollowCamera::focus() const {
    const Transform& t = target->transform();
    Vec3 f = t.forward();
    f.y = 0;
    f = f.lengthSquared() > 1e-6f ? f.normalized() : Vec3::forward();
    return t.position() + f * lookAhead + Vec3{0, 0.6f, 0};
}

void FollowCamera::onStart() {
    if (!target) {
        return;
    }
    transform().setPosition(desired());
    transform().setRotation(lookRotation(focus() - transform().position()));
}

void FollowCamera::onFrame() {
    if (!target) {
        return;
    }
    // Real time, so the view settles smoothly whatever the frame rate.
    float dt = time().unscaledDeltaTime();
    float k = 1 - std::exp(-stiffness * dt);
    Vec3 pos = lerp(transform().position(), desired(), k);
    transform().setPosition(pos);
    transform().setRotation(slerp(transform().rotation(), lookRotation(focus() - pos), std::min(1.0f, k * 1.6f)));
}

} // namespace sw
