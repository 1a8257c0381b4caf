#include "scenes/presentation/HapticCues.h"

#include "chart/Map.h"
#include "platform/Runtime.h"
#include "ship/Player.h"

namespace sw {

namespace {

Player* ship() {
    return Map::player ? Map::player->getComponent<Player>() : nullptr;
}

// Every shot of the ship's cannon plays its cannonball effect once.
int shotsOf(const Player& p) {
    return p.cannonBall ? p.cannonBall->playCount() : 0;
}

} // namespace

void HapticCues::onStart() {
    if (Player* p = ship()) {
        shots_ = shotsOf(*p);
    }
    health_ = Player::currentHealth();
}

void HapticCues::onFrame() {
    Player* p = ship();
    if (!p) {
        return;
    }
    int shots = shotsOf(*p);
    if (shots > shots_) {
        runtime().haptics().rumble(kShot);
    }
    shots_ = shots;
    // Only a loss counts: a mended hull, or a fresh one at the start, is no hit.
    float health = Player::currentHealth();
    if (health < health_) {
        runtime().haptics().rumble(kHit);
    }
    health_ = health;
}

} // namespace sw
