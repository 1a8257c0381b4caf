#include "scenes/presentation/SoundCues.h"

#include <algorithm>

#include "chart/Map.h"
#include "enemies/EnemyCombat.h"
#include "platform/GameObject.h"
#include "scenes/art/Sounds.h"
#include "ship/Player.h"

namespace sw {

void SoundCues::onStart() {
    GameObject& self = gameObject();
    chime_ = &self.createChild("Chime").addComponent<AudioSource>(art::coinChime(), false, 0.8f);
    splash_ = &self.createChild("Splash").addComponent<AudioSource>(art::splash(), false, 0.9f);
    if (hitClip) {
        hit_ = &self.createChild("Hit").addComponent<AudioSource>(hitClip, false, 0.9f);
    }
    lastCoins_ = Player::coins;
    lastHealth_ = Player::currentHealth();
}

void SoundCues::onFrame() {
    if (Player::coins > lastCoins_ && chime_) {
        chime_->play();
    }
    lastCoins_ = Player::coins;
    if (Player::currentHealth() < lastHealth_ && hit_) {
        hit_->play();
    }
    lastHealth_ = Player::currentHealth();
    Player* player = Map::player ? Map::player->getComponent<Player>() : nullptr;
    bool sunkNow = player && player->sunk;
    bool splash = sunkNow && !playerSunk_;
    playerSunk_ = sunkNow;
    for (const Ref<GameObject>& slot : Map::enemies) {
        GameObject* e = slot.get();
        auto* gun = e ? e->getComponent<EnemyCombat>() : nullptr;
        if (gun && gun->lSunk && std::find(sinking_.begin(), sinking_.end(), slot) == sinking_.end()) {
            sinking_.push_back(slot);
            splash = true;
        }
    }
    std::erase_if(sinking_, [](const Ref<GameObject>& r) { return !r; });
    if (splash && splash_) {
        splash_->play();
    }
}

} // namespace sw
