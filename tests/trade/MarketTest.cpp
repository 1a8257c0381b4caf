// The outpost market: marked chests are counted by kind near the outpost, the sell button pays.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/ProfileKeys.h"
#include "trade/Inventory.h"
#include "trade/Item.h"
#include "trade/OutpostStore.h"
#include "trade/PlayFixture.h"
#include "trade/Voyage.h"

namespace sw {
namespace {

constexpr const char* kHold = "Canvas/InventoryPanel/ItemGrid";
constexpr const char* kLines = "Canvas/MarketPanel/SaleLines/";
// Indexed by chest kind, so the order must match the OutpostStore constants.
constexpr const char* kLineNames[] = {"IronLine", "BronzeLine",   "SilverLine",
                                      "GoldLine", "PlatinumLine", "LegendaryLine"};
constexpr Vec3 kOutpost{-30, 0, -30};

// Puts the ship on the outpost itself, so that the market is in reach after the first step. Tests
// that need distance move the ship away afterwards. Each test gets its own harness and so its own
// profile.
class MarketTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadFixture([](Scene& s) { test::buildPlayFixture(s, {.ship = kOutpost, .outpost = kOutpost}); });
        h.step();
    }
    // Makes a chest of a chosen kind directly in the hold, without a request or a draw. Step a
    // frame before pressing it.
    GameObject& chest(int kind) {
        Inventory& inventory = *h.object("Inventory").getComponent<Inventory>();
        return h.scene().instantiate(inventory.chestItemTemplates[static_cast<std::size_t>(kind)], {}, {},
                                     &h.object(kHold));
    }
    std::string line(int kind) { return h.text(std::string(kLines) + kLineNames[kind] + "/Text"); }
    // Hidden lines are still found by path, so a missing line throws while a hidden one gives
    // false.
    bool lineShown(int kind) { return h.object(std::string(kLines) + kLineNames[kind]).activeSelf(); }
    std::string total() { return h.text("Canvas/MarketPanel/Total/Text"); }
    int holdSize() { return h.object(kHold).transform().childCount(); }
    // Returns -1 for a key that was never written, which lets tests tell "not stored" from a
    // stored 0.
    int profile(const char* key) { return h.runtime().prefs().getInt(key, -1); }
    OutpostStore& store() { return *h.object("Market").getComponent<OutpostStore>(); }
    test::Harness h{test::Harness::bare()};
};

TEST_F(MarketTest, EachKindIsCountedOnItsOwnLineAndTheSellButtonPaysTheTotal) {
    ASSERT_TRUE(OutpostStore::nearStore);
    for (int kind = 0; kind < OutpostStore::ChestKinds; ++kind) {
        EXPECT_FALSE(lineShown(kind)) << kLineNames[kind];
    }
    h.press("Canvas/HUD/InventoryButton");
    ASSERT_TRUE(h.object("Canvas/MarketPanel").activeSelf());

    struct Case {
        int kind;
        const char* line;
        const char* total;
    };
    // Rows build on one another, as nothing is sold in between. The totals add up prices: 10 + 15
    // + 20 + 25 + 35 + 50 = 155, and the second gold chest raises its own line to 50 and the total
    // by 25 to 180.
    const Case cases[] = {
        {OutpostStore::IronChest, "1 Irons chest(s) sell for 10 * 1 = 10", "= 10"},
        {OutpostStore::BronzeChest, "1 Bronze chest(s) sell for 15 * 1 = 15", "= 25"},
        {OutpostStore::SilverChest, "1 Silver chest(s) sell for 20 * 1 = 20", "= 45"},
        {OutpostStore::GoldChest, "1 Gold chest(s) sell for 25 * 1 = 25", "= 70"},
        {OutpostStore::PlatinumChest, "1 Platinum chest(s) sell for 35 * 1 = 35", "= 105"},
        {OutpostStore::LegendaryChest, "1 Legendary chest(s) sell for 50 * 1 = 50", "= 155"},
        {OutpostStore::GoldChest, "2 Gold chest(s) sell for 25 * 2 = 50", "= 180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GameObject& item = chest(c.kind);
        h.step();
        // The press steps two frames, in which the market counts the chest and removes it. The
        // reference must not be used after this.
        h.press(item.path());
        EXPECT_TRUE(lineShown(c.kind));
        EXPECT_EQ(line(c.kind), c.line);
        EXPECT_EQ(total(), c.total);
        EXPECT_EQ(holdSize(), 0) << "the counted chest leaves the hold";
    }

    h.press("Canvas/MarketPanel/SellButton");
    // The player starts with 200 coins, so the sale brings the balance to 380, in memory and in
    // the profile alike.
    EXPECT_EQ(Player::coins, 200 + 180);
    EXPECT_EQ(profile(keys::kCoin), 380);
    EXPECT_EQ(total(), "= 0");
    for (int kind = 0; kind < OutpostStore::ChestKinds; ++kind) {
        EXPECT_FALSE(lineShown(kind)) << kLineNames[kind];
    }
    // The counts have to return to zero with the sale, or the next press would pay for the same
    // chests again.
    EXPECT_EQ(store().goldChestToSell, 0);
    EXPECT_EQ(store().allGoldChestTotal, 0);

    h.press("Canvas/MarketPanel/SellButton");
    EXPECT_EQ(Player::coins, 380) << "a second sale has nothing to pay";
    EXPECT_EQ(profile(keys::kCoin), 380);
    EXPECT_EQ(profile(keys::kVoyageStats), -1) << "no voyage was complete";
}

TEST_F(MarketTest, ASaleWithTheVoyageCompleteCompletesItOnceAndANewVoyageIsOffered) {
    Voyage& voyage = *h.object("Voyage").getComponent<Voyage>();
    h.press("Canvas/HUD/VoyageButton");
    h.press("Canvas/VoyagePanel/AcceptButton");
    h.press("Canvas/VoyagePanel/Close");
    // Sets the count directly instead of visiting islands; the voyage notices it in the next step
    // and becomes complete.
    Voyage::chestsCollected = voyage.voyageChestAmount;
    h.step();
    ASSERT_TRUE(Voyage::voyageComplete);
    // Banners hide after three game seconds, so this wait clears those raised so far. The
    // completed banner seen below can then only come from the sale.
    h.advance(3.5);
    ASSERT_FALSE(h.object("Canvas/Banners/VoyageCompleted").activeSelf());

    h.press("Canvas/HUD/InventoryButton");
    h.press("Canvas/MarketPanel/SellButton");
    EXPECT_TRUE(h.object("Canvas/Banners/VoyageCompleted").activeSelf());
    EXPECT_EQ(profile(keys::kVoyageStats), 1) << "an absent counter starts from 0";
    EXPECT_EQ(profile(keys::kCoin), 200) << "the balance is stored even when nothing was sold";
    EXPECT_FALSE(Voyage::voyageAccepted);
    EXPECT_FALSE(Voyage::voyageComplete);
    EXPECT_EQ(Voyage::chestsCollected, 0);
    EXPECT_TRUE(h.object("Canvas/VoyagePanel/AcceptButton").activeSelf());
    // Read after the sale, because the newly offered voyage may ask for a different amount than
    // the one just finished.
    std::string n = std::to_string(voyage.voyageChestAmount);
    EXPECT_EQ(h.text("Canvas/VoyagePanel/VoyageText"), "Go to " + n + " islands and find " + n + " chests");

    // The first sale has cleared the voyage's flags, so this one finds nothing to complete and the
    // counter stays at 1.
    h.press("Canvas/MarketPanel/SellButton");
    EXPECT_EQ(profile(keys::kVoyageStats), 1) << "the same voyage is not counted twice";
    EXPECT_FALSE(Voyage::chestsSold);
}

TEST_F(MarketTest, ASaleAtTheTopOfTheRangeHoldsTheBalanceAndTheVoyageCountThere) {
    Voyage& voyage = *h.object("Voyage").getComponent<Voyage>();
    h.press("Canvas/HUD/VoyageButton");
    h.press("Canvas/VoyagePanel/AcceptButton");
    h.press("Canvas/VoyagePanel/Close");
    Voyage::chestsCollected = voyage.voyageChestAmount;
    h.step();
    ASSERT_TRUE(Voyage::voyageComplete);
    h.runtime().prefs().setInt(keys::kVoyageStats, INT_MAX);
    // Leaves room for 20 coins while a legendary chest pays 50. A plain int addition would
    // overflow by 30, so the sale has to stop at INT_MAX. The voyage counter is already at the
    // limit and must stay there.
    Player::coins = INT_MAX - 20;

    h.press("Canvas/HUD/InventoryButton");
    GameObject& item = chest(OutpostStore::LegendaryChest);
    h.step();
    h.press(item.path());
    h.press("Canvas/MarketPanel/SellButton");
    EXPECT_EQ(Player::coins, INT_MAX);
    EXPECT_EQ(profile(keys::kCoin), INT_MAX);
    EXPECT_EQ(profile(keys::kVoyageStats), INT_MAX);
}

TEST_F(MarketTest, ChestsMarkedAwayFromTheOutpostAreCountedThereAndEachRemovesItsOwnItem) {
    // The origin is about 42 units from the outpost at (-30, -30), far enough for nearStore to
    // turn false.
    test::placeShip(h, {0, 0, 0});
    h.step(2);
    ASSERT_FALSE(OutpostStore::nearStore);
    GameObject& iron = chest(OutpostStore::IronChest);
    GameObject& gold = chest(OutpostStore::GoldChest);
    h.step();
    h.press("Canvas/HUD/InventoryButton");
    EXPECT_FALSE(h.object("Canvas/MarketPanel").activeSelf()) << "no market away from the outpost";
    // The two marks are of different kinds, and each kind has its own entry in markedItems. That
    // is how both chests are still known on arrival, although itemSold refers to one item only.
    h.press(iron.path());
    h.press(gold.path());
    // Ten frames show that counting waits for the outpost and is not merely a few frames late.
    h.step(10);
    EXPECT_EQ(holdSize(), 2);
    EXPECT_FALSE(lineShown(OutpostStore::IronChest));
    h.press("Canvas/InventoryPanel/Close");

    test::placeShip(h, kOutpost);
    // The chart sees the ship there in its second step; the market counts in that step or the next.
    h.step(3);
    EXPECT_EQ(line(OutpostStore::IronChest), "1 Irons chest(s) sell for 10 * 1 = 10");
    EXPECT_EQ(line(OutpostStore::GoldChest), "1 Gold chest(s) sell for 25 * 1 = 25");
    EXPECT_EQ(total(), "= 35");
    EXPECT_EQ(holdSize(), 0) << "neither chest can be marked and sold a second time";

    // The counts stay while the ship is away; the sell button does nothing there.
    test::placeShip(h, {0, 0, 0});
    h.step(2);
    // Called directly, because the market panel is not shown away from the outpost and a finger
    // could not reach its button.
    store().SellButton();
    EXPECT_EQ(Player::coins, 200);
    // A refused sale writes nothing, whereas a sale at the outpost stores the balance even when no
    // chest was sold.
    EXPECT_EQ(profile(keys::kCoin), -1);
    test::placeShip(h, kOutpost);
    GameObject& again = chest(OutpostStore::IronChest);
    h.step(3);
    h.press("Canvas/HUD/InventoryButton");
    h.press(again.path());
    // The iron chest counted on the first visit is still there, so the new one makes two: 10 * 2 =
    // 20, and with the gold chest's 25 the total is 45.
    EXPECT_EQ(line(OutpostStore::IronChest), "2 Irons chest(s) sell for 10 * 2 = 20");
    EXPECT_EQ(total(), "= 45");
    h.press("Canvas/MarketPanel/SellButton");
    // The starting 200 plus 45; the refused sale in between changed neither the coins nor the
    // counts.
    EXPECT_EQ(Player::coins, 245);
}

} // namespace
} // namespace sw
