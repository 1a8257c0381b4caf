// Wrecks yield one chest each; crates pay coins, cannonballs and a plank.
#include <gtest/gtest.h>

#include <climits>

#include "core/ProfileKeys.h"
#include "platform/Effects.h"
#include "ship/ShipFixture.h"
#include "trade/Notifications.h"
#include "world/IslandSpawner.h"

namespace sw {
namespace {

// Tests salvage by placing the ship near wrecks or handing it crates, then watching banners,
// animator flags, coins and the saved balance. The fixture puts two wrecks into the class-wide
// IslandSpawner::shipwrecks list, at x = 20 and x = 40, and steps one frame before a test moves
// the ship. Wreck tests measure loot through lootedOver, which polls and clears the class-wide
// banner flag every frame. Crate tests call onTriggerEnter directly, with no physics contact, and
// step only to let the crates disappear.
class SalvageTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadFixture([](Scene& s) {
            test::buildShipFixture(s);
            IslandSpawner::shipwrecks.assign(5, Ref<GameObject>{});
            for (int k = 0; k < 2; ++k) {
                GameObject& wreck = s.createObject("Wreck" + std::to_string(k));
                wreck.transform().setPosition({20.0f * static_cast<float>(k + 1), 0, 0});
                wreck.createChild("Model").addComponent<Animator>();
                IslandSpawner::shipwrecks[static_cast<std::size_t>(k)] = &wreck;
            }
        });
        h.step();
    }
    Player& ship() { return test::shipOf(h); }
    void moveShipTo(Vec3 p) {
        h.object("Player").transform().setPosition(p);
        // Leftover velocity would carry the ship off the chosen spot, which matters when a test
        // stands 0.01 units from the edge of reach.
        ship().pRigidbody->setVelocity({});
    }
    // Steps frames for `seconds`, counting shipwreck-looted banners asked for.
    int lootedOver(double seconds) {
        int banners = 0;
        double end = h.runtime().time().time() + seconds;
        while (h.runtime().time().time() < end) {
            h.step();
            // The flag has to be cleared once counted, or a single banner would be counted again
            // on every later frame.
            if (Notifications::displaySLN) {
                ++banners;
                Notifications::displaySLN = false;
            }
        }
        return banners;
    }
    GameObject* wreck(int k) { return IslandSpawner::shipwrecks[static_cast<std::size_t>(k)].get(); }
    test::Harness h{test::Harness::bare()};
};

TEST_F(SalvageTest, AWreckIsInReachOnlyStrictlyInsideTwoAndAHalfUnits) {
    // 17.5 is exact as a float, so the distance is exactly 2.5 and a comparison that included the
    // limit would fail here.
    moveShipTo({20 - 2.5f, 0, 0});
    EXPECT_EQ(lootedOver(0.5), 0);
    moveShipTo({20 - 2.49f, 0, 0});
    EXPECT_EQ(lootedOver(0.1), 1);
}

TEST_F(SalvageTest, StayingOverAWreckYieldsOneChestAndTheWreckGoesFourSecondsLater) {
    moveShipTo({20, 0, 0});
    EXPECT_EQ(lootedOver(3.9), 1);
    // Stops the test if the wreck went too early, since the next line dereferences it. The windows
    // of 3.9 and 0.2 seconds bracket the removal at 4.
    ASSERT_NE(wreck(0), nullptr);
    EXPECT_TRUE(wreck(0)->find("Model")->getComponent<Animator>()->getBool("sink"));
    EXPECT_EQ(lootedOver(0.2), 0);
    EXPECT_EQ(wreck(0), nullptr);
    EXPECT_EQ(lootedOver(3), 0);
    EXPECT_FALSE(ship().chestAdded);
}

TEST_F(SalvageTest, ASecondWreckReachedWhileAChestIsPendingYieldsItsOwnChestAfterwards) {
    moveShipTo({20, 0, 0});
    EXPECT_EQ(lootedOver(0.1), 1);
    moveShipTo({40, 0, 0});
    // Within reach of the second wreck before the first chest's cooldown: left as it is.
    EXPECT_EQ(lootedOver(3), 0);
    EXPECT_FALSE(wreck(1)->find("Model")->getComponent<Animator>()->getBool("sink"));
    // Once the first wreck is gone and a second has passed, the second wreck yields its chest.
    EXPECT_EQ(lootedOver(2.5), 1);
    EXPECT_EQ(lootedOver(4.5), 0);
    EXPECT_EQ(wreck(1), nullptr);
}

TEST_F(SalvageTest, CratesPayCoinsCannonballsAndAPlankAndWriteTheBalance) {
    GameObject& crates = h.scene().createObject("Crates(Clone)");
    crates.setTag("Crates");
    GameObject& buoy = h.scene().createObject("Buoy");
    ship().onTriggerEnter(buoy);
    EXPECT_EQ(Player::coins, 200);
    ship().onTriggerEnter(crates);
    EXPECT_EQ(Player::coins, 210);
    EXPECT_EQ(ship().ammo, 10);
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kCoin, 0), 210);
    EXPECT_EQ(h.text("Canvas/HUD/AmmoText"), "10");
    h.step();
    EXPECT_EQ(h.scene().find("Crates(Clone)"), nullptr);
    EXPECT_NE(h.scene().find("Buoy"), nullptr);
}

TEST_F(SalvageTest, CratesHoldTheBalanceAtTheTopOfTheRangeAndKeepANegativeOne) {
    struct Case {
        int before;
        int after;
    };
    // Crates add 10. INT_MAX - 8 would pass the top and is held there, INT_MAX - 10 lands exactly
    // on it, and negative balances rise by 10 without being lifted to zero.
    const Case cases[] = {
        {INT_MAX - 8, INT_MAX},  {INT_MAX, INT_MAX}, {INT_MAX - 10, INT_MAX}, {-50, -40},
        {INT_MIN, INT_MIN + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        GameObject& crates = h.scene().createObject("Crates(Clone)");
        crates.setTag("Crates");
        Player::coins = c.before;
        ship().onTriggerEnter(crates);
        EXPECT_EQ(Player::coins, c.after);
        EXPECT_EQ(h.runtime().prefs().getInt(keys::kCoin, 0), c.after);
        EXPECT_EQ(h.text("Canvas/HUD/CoinText"), std::to_string(c.after));
        h.step();
    }
}

} // namespace
} // namespace sw
