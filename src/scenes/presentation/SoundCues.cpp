/*
 * Plays the game's cues by watching state rather than being called: each frame the watchers
 * compare coins, health, sinkings, chests and voyages with what they saw last, and sound on a
 * change. onStart() makes the sources and takes the first readings, so it has to run before the
 * first comparison. The sinking source is shared by the player and the enemies, so its volume is
 * set before each play.
 */
#include "scenes/presentation/SoundCues.h"

#include <algorithm>

#include "chart/Map.h"
#include "core/ProfileKeys.h"
#include "enemies/EnemyCombat.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "scenes/art/Sounds.h"
#include "scenes/presentation/SinkingMoment.h"
#include "ship/Player.h"
#include "trade/Voyage.h"

namespace sw {

namespace {

// A sinking enemy is heard at full loudness up to this far from the ship, then fades as the distance.
constexpr float kNearSinking = 8;
// The sting sounds as the sunk panel starts to come up over the wreck (real seconds after the sinking).
constexpr float kStingAfter = SinkingMoment::kPanelFrom - 0.2f;

} // namespace

// Each cue gets a child object and a source of its own, so its volume can change without touching
// the others.
Ref<AudioSource> SoundCues::cue(const char* name, AudioClipRef clip, float volume) {
    return &gameObject().createChild(name).addComponent<AudioSource>(std::move(clip), false, volume);
}

void SoundCues::onStart() {
    chime_ = cue("Chime", art::coinChime(), 0.8f);
    hit_ = cue("Hit", art::hullHit(), 0.9f);
    sinking_ = cue("Sinking", art::shipSinking(), 0.9f);
    sting_ = cue("Sting", art::sunkSting(), 0.7f);
    splash_ = cue("Splash", art::splash(), 0.8f);
    chest_ = cue("Chest", art::chestFound(), 0.75f);
    accepted_ = cue("VoyageAccepted", art::voyageAccepted(), 0.6f);
    complete_ = cue("VoyageComplete", art::voyageComplete(), 0.65f);
    // The guns' clips live on the ships, not on a source of their own: have them made now.
    for (int v = 0; v < 3; ++v) {
        audio().prepare(art::cannonShot(v));
    }
    audio().playMusic(art::musicBed());
    // Without these first readings, coins and statistics carried over from earlier play would
    // sound as fresh gains on the first frame.
    lastCoins_ = Player::coins;
    lastHealth_ = Player::currentHealth();
    lastChests_ = prefs().getInt(keys::kChestStats, 0);
    lastVoyages_ = prefs().getInt(keys::kVoyageStats, 0);
    lastAccepted_ = Voyage::voyageAccepted;
}

void SoundCues::onFrame() {
    watchCoins();
    watchHull();
    watchSinkings();
    watchHold();
    watchVoyages();
}

void SoundCues::watchCoins() {
    if (Player::coins > lastCoins_ && chime_) {
        chime_->play();
    }
    // Spending lowers the base silently, so going from 100 to 80 and then to 90 chimes at the 90.
    lastCoins_ = Player::coins;
}

void SoundCues::watchHull() {
    float health = Player::currentHealth();
    if (health < lastHealth_ && hit_) {
        hit_->play();
    }
    lastHealth_ = health;
    Player* player = Map::player ? Map::player->getComponent<Player>() : nullptr;
    bool sunkNow = player && player->sunk;
    // True only on the frame the ship goes from afloat to sunk, so these sounds start once per
    // sinking.
    if (sunkNow && !playerSunk_) {
        if (sinking_) {
            // A distant enemy's sinking may have left this source quieter, so full loudness is put
            // back.
            sinking_->setVolume(0.9f);
            sinking_->play();
        }
        if (splash_) {
            splash_->play();
        }
        stingIn_ = kStingAfter;
    }
    playerSunk_ = sunkNow;
    // A negative stingIn_ means nothing is waiting. The countdown starts at 1.2 seconds, runs on
    // unscaled time and plays on the one frame it passes below zero, which also disarms it.
    if (stingIn_ >= 0 && (stingIn_ -= time().unscaledDeltaTime()) < 0 && sting_) {
        sting_->play();
    }
}

void SoundCues::watchSinkings() {
    GameObject* ship = Map::player.get();
    for (const Ref<GameObject>& slot : Map::enemies) {
        GameObject* e = slot.get();
        auto* gun = e ? e->getComponent<EnemyCombat>() : nullptr;
        // lSunk stays readable while the wreck remains, so enemies already heard are remembered
        // and skipped.
        if (!gun || !gun->lSunk ||
            std::find(sunkEnemies_.begin(), sunkEnemies_.end(), slot) != sunkEnemies_.end()) {
            continue;
        }
        sunkEnemies_.push_back(slot);
        if (sinking_) {
            float d = ship ? distance(ship->transform().position(), e->transform().position()) : kNearSinking;
            // At 16 units the loudness is 0.9 * 8 / 16 = 0.45, and within 8 units it is the full
            // 0.9. The floor of 1 keeps a distance of zero from dividing.
            sinking_->setVolume(0.9f * std::min(1.0f, kNearSinking / std::max(d, 1.0f)));
            sinking_->play();
        }
    }
    std::erase_if(sunkEnemies_, [](const Ref<GameObject>& r) { return !r; });
}

void SoundCues::watchHold() {
    // Watches the saved count of chests, not the hold itself, so a chest leaving the hold makes no
    // sound here.
    int chests = prefs().getInt(keys::kChestStats, 0);
    if (chests > lastChests_ && chest_) {
        chest_->play();
    }
    lastChests_ = chests;
}

void SoundCues::watchVoyages() {
    if (Voyage::voyageAccepted && !lastAccepted_ && accepted_) {
        accepted_->play();
    }
    lastAccepted_ = Voyage::voyageAccepted;
    // Completion is heard from the saved voyage count, while acceptance above comes from the flag
    // turning on; the flag turning off is silent.
    int voyages = prefs().getInt(keys::kVoyageStats, 0);
    if (voyages > lastVoyages_ && complete_) {
        complete_->play();
    }
    lastVoyages_ = voyages;
}

} // namespace sw
