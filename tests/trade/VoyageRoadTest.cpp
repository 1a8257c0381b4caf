// The road of one whole voyage in the real play scene, through the player's own buttons and helm:
// accept the offer, sail to each waypoint the chart marks, sail back to the outpost, mark every chest
// in the hold for sale and sell them; the next voyage is offered.
#include <gtest/gtest.h>

#include <string>

#include "chart/Map.h"
#include "core/ProfileKeys.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "support/Sailing.h"
#include "trade/Item.h"
#include "trade/OutpostStore.h"
#include "trade/Voyage.h"

namespace sw {
namespace {

constexpr const char* kHold = "Canvas/InventoryPanel/ItemGrid";

// What the market pays for the chest item of that name; 0 for anything else.
int priceOf(const std::string& item) {
    const int prices[] = {10, 15, 20, 25, 35, 50};
    for (std::size_t kind = 0; kind < kChestItemNames.size(); ++kind) {
        if (item == std::string(kChestItemNames[kind]) + "(Clone)") {
            return prices[kind];
        }
    }
    return 0;
}

TEST(VoyageRoadTest, AcceptSailToEveryWaypointSellAtTheOutpostAndGetTheNextOffer) {
    test::Harness h({.seed = 3});
    h.load("Game");
    // Enemy ships are the fight's business; here they would only make the voyage a gamble.
    destroy(h.object("EnemySpawner"));
    h.step();
    GameObject& ship = h.object("Player");
    Map& chart = *h.object("Chart").getComponent<Map>();
    Voyage& voyage = *h.object("Voyage").getComponent<Voyage>();
    const int asked = voyage.voyageChestAmount;
    const int coins = Player::coins;

    h.press("Canvas/HUD/VoyageButton");
    h.press("Canvas/VoyagePanel/AcceptButton");
    h.press("Canvas/VoyagePanel/Close");
    EXPECT_TRUE(h.object("Canvas/Banners/VoyageAccepted").activeSelf());
    EXPECT_EQ(h.runtime().time().timeScale(), 1);

    for (int found = 0; found < asked; ++found) {
        SCOPED_TRACE(found);
        // The next waypoint comes a game second after the last arrival.
        h.advance(1.2);
        ASSERT_TRUE(chart.iMapWaypoint) << "a waypoint is on the chart";
        Vec3 w = chart.iMapWaypoint->transform().localPosition();
        Vec3 island{w.x / 5, 0, w.y / 5};
        ASSERT_TRUE(test::sailAlongPath(
            h, ship, [&] { return island; }, [&] { return Voyage::chestsCollected > found; }, 90))
            << "the ship reaches the island at " << island.x << ", " << island.z;
        EXPECT_TRUE(h.object("Canvas/Banners/ChestFound").activeSelf());
    }
    h.step();
    EXPECT_TRUE(Voyage::voyageComplete);
    EXPECT_EQ(h.text("Canvas/VoyagePanel/VoyageText"), "Go to the outpost and sell you chests");
    h.advance(1.5);
    EXPECT_FALSE(chart.iMapWaypoint) << "no waypoint once every chest is found";

    Vec3 outpost = h.object("Outpost").transform().position();
    ASSERT_TRUE(test::sailAlongPath(
        h, ship, [&] { return outpost; }, [&] { return OutpostStore::nearStore; }, 120));
    h.step(2);
    h.press("Canvas/HUD/InventoryButton");
    ASSERT_TRUE(h.object("Canvas/MarketPanel").activeSelf())
        << "the market opens with the hold at the outpost";

    // Chests from wrecks passed on the way are sold as well.
    int others = 0, sold = 0, total = 0;
    while (h.object(kHold).transform().childCount() > others) {
        GameObject& item = h.object(kHold).transform().child(others);
        int price = priceOf(item.name());
        if (price == 0) {
            ++others;
            continue;
        }
        total += price;
        ++sold;
        h.press(item.path());
        EXPECT_EQ(h.text("Canvas/MarketPanel/Total/Text"), "= " + std::to_string(total));
    }
    EXPECT_GE(sold, asked);
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kChestStats, 0), sold) << "every chest was counted once";

    h.press("Canvas/MarketPanel/SellButton");
    EXPECT_EQ(Player::coins, coins + total);
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kCoin, 0), coins + total);
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kVoyageStats, 0), 1);
    EXPECT_EQ(h.text("Canvas/MarketPanel/Total/Text"), "= 0");
    EXPECT_TRUE(h.object("Canvas/Banners/VoyageCompleted").activeSelf());

    h.press("Canvas/InventoryPanel/Close");
    std::string n = std::to_string(voyage.voyageChestAmount);
    EXPECT_EQ(h.text("Canvas/VoyagePanel/VoyageText"), "Go to " + n + " islands and find " + n + " chests");
    EXPECT_EQ(h.text("Canvas/VoyagePanel/Progress/ChestAmountText"), "0 / " + n);
    EXPECT_TRUE(h.object("Canvas/VoyagePanel/AcceptButton").activeSelf());
    EXPECT_FALSE(Voyage::voyageAccepted);
    EXPECT_EQ(h.runtime().time().timeScale(), 1);
}

} // namespace
} // namespace sw
