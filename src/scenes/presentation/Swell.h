#pragma once
// Rides the swell: a gentle heave, pitch and roll of its own phase, about the pose it started in.
// Presentation only (the demo's boats and buoys).

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class Swell : public Component {
public:
    explicit Swell(float phase, float amount = 1) : phase_(phase), amount_(amount) {}
    void onStart() override;
    void onFrame() override;

private:
    float phase_, amount_;
    Vec3 base_{};
    Quat rest_{};
};

} // namespace sw
