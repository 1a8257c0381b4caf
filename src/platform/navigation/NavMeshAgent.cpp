// The agents that follow the navigation mesh: a path searched now and then, bent between searches
// during a chase, and followed at the agent's speed, acceleration and angular speed.
#include "platform/Navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Time.h"

namespace sw {

bool NavMeshAgent::setDestination(Vec3 point) {
    Navigation& nav = runtime().navigation();
    destination_ = point;
    if (!nav.hasMesh()) {
        nav.reportMissingMesh(gameObject().name());
        corners_.clear();
        return false;
    }
    bool recent = lastPlan_ >= 0 && time().time() - lastPlan_ < kReplanInterval;
    if (!recent || corners_.empty()) {
        return plan();
    }
    // Renewed soon after a search, as a chase does every frame: bend the last leg to the new point when
    // it runs straight on the mesh, keep following the old path otherwise; either way a full search
    // follows when the interval is over.
    replanWanted_ = true;
    Vec3 from = corners_.size() >= 2 ? corners_[corners_.size() - 2] : transform().position();
    Vec3 end;
    if (nav.lineOfSight(from, point, end)) {
        corners_.back() = end;
    }
    return true;
}

bool NavMeshAgent::plan() {
    Navigation& nav = runtime().navigation();
    lastPlan_ = time().time();
    replanWanted_ = false;
    corners_ = nav.findPath(transform().position(), destination_);
    // The path starts where the agent stands, unless it stands off the mesh.
    if (corners_.size() > 1 && flatDistance(corners_.front(), transform().position()) < 1e-4f) {
        corners_.erase(corners_.begin());
    }
    return !corners_.empty();
}

void NavMeshAgent::onFrame() {
    float dt = time().deltaTime();
    if (dt <= 0) {
        velocity_ = {};
        return;
    }
    if (replanWanted_ && time().time() - lastPlan_ >= kReplanInterval && runtime().navigation().hasMesh()) {
        plan();
    }
    if (stopped_ || corners_.empty()) {
        velocity_ = {};
        currentSpeed_ = 0;
        return;
    }
    Transform& t = transform();
    Vec3 start = t.position();
    Vec3 pos = start;

    float remaining = 0;
    Vec3 at = pos;
    for (Vec3 c : corners_) {
        remaining += flatDistance(at, c);
        at = c;
    }
    // Speed up at the acceleration and brake so as to come to rest on the end of the path.
    float target = desc_.speed;
    if (desc_.acceleration > 0) {
        target = std::min(target, std::sqrt(2 * desc_.acceleration * remaining));
        currentSpeed_ = std::min(currentSpeed_ + desc_.acceleration * dt, target);
    } else {
        currentSpeed_ = target;
    }
    float step = std::max(currentSpeed_, 0.0f) * dt;
    while (!corners_.empty()) {
        Vec3 c = corners_.front();
        float d = flatDistance(pos, c);
        bool last = corners_.size() == 1;
        if (d <= step) {
            // Exactly onto the corner, so that the end of the path is met to the last bit.
            pos.x = c.x;
            pos.z = c.z;
            step -= d;
            corners_.erase(corners_.begin());
            continue;
        }
        if (!last && d <= desc_.stoppingDistance) {
            corners_.erase(corners_.begin());
            continue;
        }
        if (step > 0) {
            pos.x += (c.x - pos.x) / d * step;
            pos.z += (c.z - pos.z) / d * step;
        }
        break;
    }
    Vec3 moved = pos - start;
    velocity_ = moved / dt;
    if (moved.x * moved.x + moved.z * moved.z > 1e-12f) {
        Quat heading = lookRotation({moved.x, 0, moved.z});
        t.setRotation(rotateTowards(t.rotation(), heading, desc_.angularSpeed * dt));
    }
    t.setPosition(pos);
}

} // namespace sw
