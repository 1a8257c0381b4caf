/*
 * Shows the static coin balance and health while a deck panel is open, and animates a gain when
 * the balance rises. Each frame compares the balance with the one kept from the frame before, so
 * onStart records it, and the gain's resting place, before it runs the first onFrame.
 */
#include "scenes/presentation/DeckPurse.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "scenes/presentation/Overlay.h"
#include "ship/Player.h"

namespace sw {

void DeckPurse::onStart() {
    lastCoins_ = Player::coins;
    if (GameObject* g = gain.get()) {
        if (auto* rect = g->getComponent<RectTransform>()) {
            gainHome_ = rect->desc.position;
        }
    }
    overlay::show(gain, false);
    onFrame();
}

void DeckPurse::onFrame() {
    const Player* p = player.get();
    bool deck = p && !p->sunk && (p->mapOpen || p->inventoryOpen || p->voyagesOpen);
    overlay::show(purse, deck);
    overlay::show(health, deck && p->inventoryOpen);
    if (Text* t = coins.get()) {
        t->text = std::to_string(Player::coins);
    }
    if (Slider* s = healthBar.get(); s && p) {
        s->maxValue = p->maxHealth;
        s->value = Player::currentHealth();
    }
    if (Player::coins > lastCoins_ && deck) {
        if (GameObject* g = gain.get()) {
            if (auto* t = g->getComponent<Text>()) {
                char words[16];
                std::snprintf(words, sizeof words, "+%d", Player::coins - lastCoins_);
                t->text = words;
            }
        }
        gainLeft_ = gainSeconds;
    }
    // Kept up to date with the panels closed too, so coins earned then don't pop up as a gain on
    // opening one.
    lastCoins_ = Player::coins;
    gainLeft_ = deck ? std::max(0.0f, gainLeft_ - time().unscaledDeltaTime()) : 0;
    overlay::show(gain, gainLeft_ > 0);
    if (GameObject* g = gain.get(); g && gainLeft_ > 0) {
        // With 0.35 s of 1.4 left, t is 0.75: the text is 34.5 units up and its alpha is 0.75.
        float t = 1 - gainLeft_ / gainSeconds;
        if (auto* rect = g->getComponent<RectTransform>()) {
            rect->desc.position = {gainHome_.x, gainHome_.y - gainRise * t};
        }
        if (auto* text = g->getComponent<Text>()) {
            text->color.a = std::min(1.0f, 3 * (1 - t));
        }
    }
}

} // namespace sw
