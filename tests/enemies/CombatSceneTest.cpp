// A fight at sea in the real play scene, through the player's own controls: an enemy launched by the
// spawner finds the ship, closes in and fires; the ship sinks it with two shots through the aim and
// fire buttons, then sails into its crates.
#include <gtest/gtest.h>

#include "core/ProfileKeys.h"
#include "enemies/EnemyCombat.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "support/Sailing.h"

namespace sw {
namespace {

TEST(CombatSceneTest, TheShipSinksAnEnemyWithTwoShotsAndCollectsItsCrates) {
    test::Harness h({.seed = 5});
    h.load("Game");
    GameObject& ship = h.object("Player");
    Player& player = *ship.getComponent<Player>();
    h.advance(10.5);
    Ref<GameObject> enemy(h.scene().find("Enemy0"));
    ASSERT_TRUE(enemy) << "the spawner launched a ship at ten seconds";
    auto enemyAt = [&] { return enemy->transform().position(); };

    // Close in until the enemy sees us in its chase band, then let it come and face us.
    ASSERT_TRUE(test::sailUntil(h, ship, enemyAt, [&] { return distance(ship.transform().position(), enemyAt()) < 12; },
                                120));
    float health = Player::currentHealth();
    ASSERT_TRUE(test::sailUntil(h, ship, enemyAt, [&] { return Player::currentHealth() < health; }, 40, false))
        << "the enemy closes in and its shot hits";

    // Into the aiming view; bow on the enemy; two shots two seconds apart.
    h.press("Canvas/HUD/AimButton");
    ASSERT_TRUE(player.aiming);
    for (int shot = 0; shot < 2; ++shot) {
        ASSERT_TRUE(test::sailUntil(h, ship, enemyAt, [&] { return std::fabs(test::bearingTo(ship, enemyAt())) < 1.5f; },
                                    10, false));
        h.press("Canvas/HUD/FireButton");
        h.advance(2.1);
    }
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kKillStats, 0), 1);
    EXPECT_TRUE(enemy->getComponent<EnemyCombat>()->lSunk);
    h.press("Canvas/HUD/AimButton");

    // The crates come up four seconds after the sinking began; sail into them.
    h.advance(2.5);
    GameObject* crates = h.scene().find("Crates(Clone)");
    ASSERT_NE(crates, nullptr);
    Vec3 cratesAt = crates->transform().position();
    int coins = Player::coins;
    EXPECT_TRUE(test::sailUntil(h, ship, [&] { return cratesAt; }, [&] { return Player::coins == coins + 10; }, 30));
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kCoin, 0), coins + 10);
    EXPECT_EQ(h.scene().find("Crates(Clone)"), nullptr);
}

} // namespace
} // namespace sw
