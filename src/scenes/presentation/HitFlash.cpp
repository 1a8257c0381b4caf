#include "scenes/presentation/HitFlash.h"

#include <algorithm>

#include "chart/Map.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "ship/Player.h"

namespace sw {

void HitFlash::onStart() {
    lastHealth_ = Player::currentHealth();
    if (auto* img = gameObject().getComponent<Image>()) {
        img->color.a = 0;
    }
}

// With peak 0.75 and seconds 0.7, 0.35 s left gives 0.75 * 0.5 = 0.375; the test avoids dividing
// by zero.
float HitFlash::strength() const {
    return seconds > 0 ? peak * std::clamp(left_ / seconds, 0.0f, 1.0f) : 0;
}

void HitFlash::onFrame() {
    float health = Player::currentHealth();
    const Player* ship = Map::player ? Map::player->getComponent<Player>() : nullptr;
    // The hit that sinks the ship still glows; the enemies' shots at the wreck after it do not.
    bool sunkBefore = ship && ship->sunk && lastHealth_ <= 0;
    if (health < lastHealth_ && !sunkBefore) {
        left_ = seconds;
    }
    lastHealth_ = health;
    left_ = std::max(0.0f, left_ - time().unscaledDeltaTime());
    if (auto* img = gameObject().getComponent<Image>()) {
        img->color.a = strength();
    }
}

} // namespace sw
