#pragma once
// A red glow at the screen's edges when the ship's hull takes a hit, fading in well under a second.
// Once the ship has sunk, hits on the wreck raise no more glow. Presentation only: it reads the hull's
// health and changes nothing but its own image's colour.

#include "platform/Component.h"

namespace sw {

class HitFlash : public Component {
public:
    // Peak opacity and how long the glow takes to fade (real seconds).
    float peak = 0.75f;
    float seconds = 0.7f;

    void onStart() override;
    void onFrame() override;
    // 0 at rest, up to `peak` just after a hit.
    float strength() const;

private:
    float lastHealth_ = 0;
    float left_ = 0;
};

} // namespace sw
