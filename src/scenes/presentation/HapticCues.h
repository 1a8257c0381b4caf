#pragma once
// Presentation only: the ship's rumbles on controllers that can vibrate — a short, light one when its
// cannon fires and a heavier one when its hull takes a hit. It watches the ship and changes nothing in
// the game; the player's switch in Haptics decides whether anything plays.

#include "platform/Component.h"
#include "platform/Haptics.h"

namespace sw {

class HapticCues : public Component {
public:
    static constexpr Rumble kShot{.low = 0.2f, .high = 0.5f, .milliseconds = 90};
    static constexpr Rumble kHit{.low = 0.9f, .high = 0.6f, .milliseconds = 280};

    void onStart() override;
    void onFrame() override;

private:
    int shots_ = 0;
    float health_ = 0;
};

} // namespace sw
