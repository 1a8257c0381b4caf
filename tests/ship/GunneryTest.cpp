// The cannon, the hull and the health bar.
#include <gtest/gtest.h>

#include "core/PauseMenu.h"
#include "enemies/EnemyCombat.h"
#include "ship/ShipFixture.h"

namespace sw {
namespace {

// Exercises firing, hull damage, healing and aiming on a small fixture scene instead of the full
// game. Each test gets a fresh harness, stepped once before use, but the pause and healing flags
// are static and outlive it, so tests that raise them lower them again at the end. Shots go
// through the FIRE button where the press matters and straight to the ship where only the ray
// does.
class GunneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadFixture(test::buildShipFixture);
        h.step();
    }
    Player& ship() { return test::shipOf(h); }
    int shots() { return ship().cannonBall ? ship().cannonBall->playCount() : shotsFired(); }
    int shotsFired() { return 5 - ship().ammo; }

    // An enemy ship `range` units dead ahead of the cannon: a root tagged "EnemyBoat" with its hull
    // collider on a direct child.
    EnemyCombat& enemyAhead(float range, bool tagged = true, bool colliderOnRoot = false) {
        GameObject& root = h.scene().createObject("Enemy0");
        if (tagged) {
            root.setTag("EnemyBoat");
        }
        auto& combat = root.addComponent<EnemyCombat>();
        GameObject& hull = colliderOnRoot ? root : root.createChild("Hull");
        // The hull's near face stands `range` from the cannon.
        Vec3 muzzle = ship().cannonCamera->transform().position();
        // The hull is 2.8 deep, so its centre goes half of that, 1.4, beyond the wanted range: for
        // 19.9 the centre is at 21.3 and the near face at 19.9. This relies on the cannon looking
        // along +z.
        root.transform().setPosition(muzzle + Vec3{0, 0, range + 1.4f});
        hull.addComponent<Collider>(ColliderDesc{.shape = Shape::Box, .size = {1.3f, 2, 2.8f}});
        return combat;
    }
    test::Harness h{test::Harness::bare()};
};

TEST_F(GunneryTest, RefusedShotsFireNothingAndScheduleNoReload) {
    struct Case {
        const char* name;
        std::function<void(Player&)> arrange;
    };
    const Case cases[] = {
        {"reloading", [](Player& p) { p.shotCannonBall = true; }},
        {"no cannonballs", [](Player& p) { p.ammo = 0; }},
        {"a deck panel open", [](Player& p) { p.HUDopen = true; }},
        {"paused", [](Player&) { PauseMenu::isPaused = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four conditions are put back to "able to fire" before each row, so that only the
        // row's own reason can refuse the shot.
        ship().ammo = 5;
        ship().shotCannonBall = false;
        ship().HUDopen = false;
        PauseMenu::isPaused = false;
        c.arrange(ship());
        // Read after the row is arranged, because one row sets the ammunition to 0 itself.
        int ammo = ship().ammo;
        // A reload is a delayed call, so an unchanged number of pending calls shows that none was
        // scheduled.
        std::size_t pending = h.runtime().pendingCalls();
        h.press("Canvas/HUD/FireButton");
        EXPECT_EQ(ship().ammo, ammo);
        EXPECT_EQ(h.runtime().pendingCalls(), pending);
        EXPECT_TRUE(ship().audio->played().empty());
    }
    PauseMenu::isPaused = false;
}

TEST_F(GunneryTest, AShotSpendsABallAndReloadsInTwoGameSecondsWhetherItHitsOrNot) {
    h.press("Canvas/HUD/FireButton");
    EXPECT_EQ(ship().ammo, 4);
    EXPECT_EQ(h.text("Canvas/HUD/AmmoText"), "4");
    // The button clicks as it is pressed; the shot is one of the three shot sounds, on the ship's own source.
    EXPECT_EQ(h.object("Canvas/ClickSound").getComponent<AudioSource>()->played().size(), 1u);
    ASSERT_EQ(ship().audio->played().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix "cannon".
    EXPECT_EQ(ship().audio->played()[0].rfind("cannon", 0), 0u) << ship().audio->played()[0];
    EXPECT_TRUE(ship().shotCannonBall);
    // A second press within the reload is ignored, not queued.
    h.press("Canvas/HUD/FireButton");
    EXPECT_EQ(ship().ammo, 4);
    // The two checks bracket the reload: still running after 1.8 seconds, over after 2.1.
    h.advance(1.8);
    EXPECT_TRUE(ship().shotCannonBall);
    h.advance(0.3);
    EXPECT_FALSE(ship().shotCannonBall);
    h.press("Canvas/HUD/FireButton");
    EXPECT_EQ(ship().ammo, 3);
}

TEST_F(GunneryTest, TheCannonRayReachesTwentyUnitsAndHitsOnlyAChildOfAnEnemyShip) {
    struct Case {
        const char* name;
        float range;
        bool tagged;
        bool colliderOnRoot;
        float healthAfter;
    };
    // A hit takes 50 from an enemy's 100. The first two rows bracket the 20-unit reach; the other
    // two are well within it and fail only on the tag or the missing parent.
    const Case cases[] = {
        {"hull 19.9 ahead", 19.9f, true, false, 50},
        {"hull 20.1 ahead", 20.1f, true, false, 100},
        {"parent not tagged", 10, false, false, 100},
        {"collider on the root itself: no parent", 10, true, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyCombat& enemy = enemyAhead(c.range, c.tagged, c.colliderOnRoot);
        h.step();
        // Without this the reload from the previous row would refuse the shot, and the rows that
        // expect 100 would pass with no ball fired. The four shots fit in the five balls the ship
        // starts with.
        ship().shotCannonBall = false;
        ship().Shoot();
        EXPECT_EQ(enemy.health, c.healthAfter);
        // The old hull has to be gone before the next row, or it would stand in the ray and take
        // the next shot.
        destroy(enemy.gameObject());
        h.step();
    }
}

TEST_F(GunneryTest, HullHealthSinksAtZeroAndPlanksHealUpToTheMaximum) {
    EXPECT_EQ(Player::currentHealth(), 250);
    EXPECT_EQ(ship().healthBar->slider->maxValue, 250);
    ship().TakeDamage(49);
    EXPECT_EQ(ship().healthBar->slider->value, 201);
    Player::healing = true;
    h.step();
    EXPECT_FALSE(Player::healing);
    EXPECT_EQ(Player::currentHealth(), 250) << "a plank at 201 caps at 250";
    // 250 less 150 leaves 100, and the plank brings it to 200: a plank is worth 100, here with no
    // cap in play.
    ship().TakeDamage(150);
    Player::healing = true;
    h.step();
    EXPECT_EQ(Player::currentHealth(), 200);

    ship().TakeDamage(200);
    EXPECT_TRUE(ship().sunk) << "exactly 0 sinks";
    EXPECT_FALSE(h.object("Canvas/HUD").activeSelf());
    EXPECT_TRUE(h.object("Canvas/SunkPanel").activeSelf());
    EXPECT_EQ(h.runtime().time().timeScale(), 1);
    // A sunk ship heals no more: the plank's flag stays raised.
    Player::healing = true;
    h.step(3);
    EXPECT_TRUE(Player::healing);
    Player::healing = false;
}

TEST_F(GunneryTest, AimingSwapsTheViewsAndIsRefusedOnlyOnTheWayIn) {
    h.press("Canvas/HUD/AimButton");
    EXPECT_TRUE(ship().aiming);
    EXPECT_TRUE(ship().cannonCamera->enabled());
    EXPECT_FALSE(ship().mainCamera->enabled());
    EXPECT_TRUE(h.object("Canvas/Crosshair").activeSelf());
    EXPECT_FALSE(h.object("Canvas/HUD/MapButton").activeSelf());
    // The panel is opened while already aiming, so the same flag is tested both ways: the first
    // call leaves the view, the second is refused entry.
    ship().HUDopen = true;
    ship().Aim();
    EXPECT_FALSE(ship().aiming) << "leaving the aiming view works with a panel open";
    EXPECT_TRUE(h.object("Canvas/HUD/MapButton").activeSelf());
    ship().Aim();
    EXPECT_FALSE(ship().aiming) << "entering it does not";
}

} // namespace
} // namespace sw
