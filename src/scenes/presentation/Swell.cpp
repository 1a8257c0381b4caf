/*
 * Each frame builds the local pose afresh from sine waves about the pose captured at start, so the
 * sway never accumulates and the object cannot drift away.
 */
#include "scenes/presentation/Swell.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace sw {

void Swell::onStart() {
    base_ = transform().localPosition();
    rest_ = transform().localRotation();
}

void Swell::onFrame() {
    float t = static_cast<float>(time().time()) + phase_;
    transform().setLocalPosition(base_ + Vec3{0, 0.06f * std::sin(t * 1.3f) * amount_, 0});
    transform().setLocalRotation(rest_ * Quat::euler(2.5f * std::sin(t * 0.9f) * amount_, 0,
                                                     4.0f * std::sin(t * 1.1f + 0.7f) * amount_));
}

} // namespace sw
