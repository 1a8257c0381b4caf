#pragma once
// The coin balance (and the hull's health while the hold is open) kept in view while a deck panel
// hides the heads-up display, with a short rising "+N" whenever the balance grows. Presentation only:
// it reads the ship's panel flags, the balance and the health, and changes nothing but its own marks.

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class Player;

class DeckPurse : public Component {
public:
    Ref<Player> player;
    // Children shown while a deck panel is open: the purse, the health pill, the rising gain.
    Ref<GameObject> purse;
    Ref<Text> coins;
    Ref<GameObject> health;
    Ref<Slider> healthBar;
    Ref<GameObject> gain;
    // How long the "+N" rises and how far (real seconds, canvas units).
    float gainSeconds = 1.4f;
    float gainRise = 46;

    void onStart() override;
    void onFrame() override;

private:
    int lastCoins_ = 0;
    float gainLeft_ = 0;
    Vec2 gainHome_{};
};

} // namespace sw
