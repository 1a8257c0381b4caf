/*
 * Moves ships, wrecks and crates by formula. Each factory returns a lambda that adds dt to its own
 * clock, reads the Animator's flags and time in state, and writes the Transform. Every frame is
 * worked out afresh from the rest pose plus offsets, so nothing accumulates and no error builds
 * up.
 */
#include "scenes/art/Motions.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/GameObject.h"

namespace sw::art {

namespace {

// Smoothstep: clamping t first holds the result at 0 before a move and 1 after it, so callers may
// pass any time.
float easeInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

AnimatorMotion shipMotion(const char* param, float rollSide) {
    auto clock = std::make_shared<float>(0.0f);
    // The lambda keeps the param pointer, so that text must outlive the clip.
    return [clock, param, rollSide](Animator& a, Transform& t, float dt) {
        *clock += dt;
        float c = *clock;
        float roll = 2.2f * std::sin(c * 1.3f);
        float pitch = 1.4f * std::sin(c * 0.9f + 0.7f);
        float heave = 0.05f * std::sin(c * 1.7f);
        if (a.getBool(param)) {
            float s = a.timeInState(param);
            roll += rollSide * 78 * easeInOut(s / 3.0f);
            pitch += 12 * easeInOut(s / 4.0f);
            // Starts half a second after the roll: until s passes 0.5 the eased value is 0.
            heave -= 3.0f * easeInOut((s - 0.5f) / 4.0f);
        }
        t.setLocalRotation(a.restRotation * Quat::euler(pitch, 0, roll));
        t.setLocalPosition(a.restPosition + Vec3{0, heave, 0});
    };
}

AnimatorMotion wreckMotion() {
    auto clock = std::make_shared<float>(0.0f);
    return [clock](Animator& a, Transform& t, float dt) {
        *clock += dt;
        float bob = 0.03f * std::sin(*clock * 1.1f);
        float tilt = 0;
        float sink = 0;
        if (a.getBool("sink")) {
            float s = a.timeInState("sink");
            tilt = 28 * easeInOut(s / 3.5f);
            sink = 2.6f * easeInOut(s / 4.0f);
        }
        t.setLocalRotation(a.restRotation * Quat::euler(tilt, 0, tilt * 0.4f));
        t.setLocalPosition(a.restPosition + Vec3{0, bob - sink, 0});
    };
}

AnimatorMotion crateMotion() {
    auto clock = std::make_shared<float>(0.0f);
    return [clock](Animator& a, Transform& t, float dt) {
        *clock += dt;
        float c = *clock;
        float y = 0;
        if (!a.getBool("OnSurface")) {
            // Surfacing from the wreck below over the first three seconds.
            float k = std::clamp(c / 3.0f, 0.0f, 1.0f);
            // Slows on arrival: -1.2 at first, -0.3 halfway, 0 at three seconds.
            y = -1.2f * (1 - k) * (1 - k);
        } else {
            y = 0.07f * std::sin(c * 2.1f);
        }
        t.setLocalRotation(a.restRotation * Quat::euler(3 * std::sin(c * 1.4f), c * 8, 4 * std::sin(c * 1.1f)));
        t.setLocalPosition(a.restPosition + Vec3{0, y, 0});
    };
}

} // namespace sw::art
