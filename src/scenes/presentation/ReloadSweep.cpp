/*
 * Times the reload by itself while the player's shotCannonBall flag is set, and shows the share
 * left as the image's fill.
 */
#include "scenes/presentation/ReloadSweep.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "ship/Player.h"

namespace sw {

void ReloadSweep::onStart() {
    onFrame();
}

float ReloadSweep::remaining() const {
    const Player* p = player.get();
    if (!p || !reloading_ || p->reloadTime <= 0) {
        return 0;
    }
    // With a reloadTime of 2 and 0.5 elapsed, 0.75 is left.
    return std::clamp(1 - elapsed_ / p->reloadTime, 0.0f, 1.0f);
}

void ReloadSweep::onFrame() {
    const Player* p = player.get();
    bool now = p && p->shotCannonBall;
    // Counted in game time, as the reload itself is.
    elapsed_ = now && reloading_ ? elapsed_ + time().deltaTime() : 0;
    // Set after elapsed_, which needs last frame's flag to start a new reload from 0, and before
    // remaining(), which needs this frame's.
    reloading_ = now;
    if (auto* img = gameObject().getComponent<Image>()) {
        img->fill = remaining();
        img->color.a = reloading_ ? 0.62f : 0;
    }
}

} // namespace sw
