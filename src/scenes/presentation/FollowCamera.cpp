#include "scenes/presentation/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/presentation/ViewBlocker.h"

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

Vec3 FollowCamera::deck() const {
    return target->transform().position() + Vec3{0, deckHeight, 0};
}

float FollowCamera::clearReach(Vec3 from, Vec3 to) const {
    float along = 1;
    Vec3 line = to - from;
    float lineSquared = std::max(line.lengthSquared(), 1e-12f);
    for (const Scenery& s : scenery_) {
        // The point of the line nearest the scenery's centre: a sphere swept along it cannot touch
        // what lies further off than the bounds and the sphere together.
        float t = std::clamp(dot(s.bounds.centre - from, line) / lineSquared, 0.0f, 1.0f);
        float reach = s.bounds.radius + clearance;
        if ((from + line * t - s.bounds.centre).lengthSquared() > reach * reach) {
            continue;
        }
        if (const ViewBlocker* blocker = s.blocker.get(); blocker && blocker->gameObject().activeInHierarchy()) {
            along = std::min(along, blocker->sweep(from, to, clearance));
        }
    }
    float full = distance(from, to);
    return along < 1 ? std::min(full, std::max(closest, along * full)) : full;
}

void FollowCamera::settle(float lift) {
    lift_ = lift;
    free_ = desired(lift_);
    Vec3 from = deck();
    float full = distance(from, free_);
    pull_ = full - clearReach(from, free_);
    clearFor_ = 0;
    transform().setPosition(from + (free_ - from) * ((full - pull_) / full));
    transform().setRotation(lookRotation(focus() - transform().position()));
}

void FollowCamera::onStart() {
    for (const auto& o : gameObject().scene().objects()) {
        if (ViewBlocker* b = o->getComponent<ViewBlocker>(); b && !o->destroyPending()) {
            scenery_.push_back({Ref<ViewBlocker>(b), b->bounds()});
        }
    }
    // From the low place: over land it climbs from there in view, as the play begins.
    if (target) {
        settle(lift_);
    }
}

void FollowCamera::shake(float strength) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    float left = shakeStrength_ * std::max(0.0f, 1 - shakeAge_ / shakeSeconds);
    if (strength >= left) {
        shakeStrength_ = strength;
        shakeAge_ = 0;
    }
}

void FollowCamera::onFrame() {
    if (!target) {
        return;
    }
    // Real time, so the view settles smoothly whatever the frame rate.
    float dt = time().unscaledDeltaTime();
    const Camera* own = gameObject().getComponent<Camera>();
    if (own && !own->enabled()) {
        shakeStrength_ = 0;
        shakeOffset_ = {};
        settle(overLand(desired(0)) ? 1.0f : 0.0f);
        return;
    }
    float k = 1 - std::exp(-stiffness * dt);
    // Judged from where the low camera would be, so that climbing never undoes its own reason.
    float wanted = overLand(desired(0)) ? 1.0f : 0.0f;
    lift_ += (wanted - lift_) * (1 - std::exp(-2.0f * dt));
    free_ = lerp(free_, desired(lift_), k);

    // Fast in, so the view is soon clear; out only once the way has stayed clear a moment, and slowly,
    // so that palms passing by do not make it pump.
    Vec3 from = deck();
    Vec3 line = free_ - from;
    float full = line.length();
    float need = full - clearReach(from, free_);
    if (need > pull_) {
        pull_ += std::min(pullInSpeed * dt, (need - pull_) * (1 - std::exp(-pullInRate * dt)));
        clearFor_ = 0;
    } else if ((clearFor_ += dt) >= holdSeconds) {
        pull_ -= std::min(letOutSpeed * dt, (pull_ - need) * (1 - std::exp(-letOutRate * dt)));
    }
    pull_ = std::clamp(pull_, 0.0f, std::max(0.0f, full - closest));
    Vec3 pos = full > 1e-4f ? from + line * ((full - pull_) / full) : free_;
    transform().setRotation(
        slerp(transform().rotation(), lookRotation(focus() - pos), std::min(1.0f, k * 1.6f)));
    // A shudder across the view and up and down, of a few incommensurate waves, dying away quickly.
    shakeOffset_ = {};
    if (shakeStrength_ > 0) {
        shakeAge_ += dt;
        float fade = std::max(0.0f, 1 - shakeAge_ / shakeSeconds);
        if (fade <= 0) {
            shakeStrength_ = 0;
        } else {
            float t = shakeAge_ * shakeRate;
            float reach = shakeReach * shakeStrength_ * fade * fade;
            Vec3 side = transform().rotation() * Vec3::right();
            shakeOffset_ = side * (reach * std::sin(t * 1.0f + 0.3f) * 0.8f) +
                           Vec3{0, reach * std::sin(t * 1.37f + 1.1f), 0};
        }
    }
    transform().setPosition(pos + shakeOffset_);
}

} // namespace sw
