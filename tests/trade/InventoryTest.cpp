// The cargo hold: requests become items once per frame step, chests are counted, presses mark or mend.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ProfileKeys.h"
#include "trade/Inventory.h"
#include "trade/Item.h"
#include "trade/OutpostStore.h"
#include "trade/PlayFixture.h"

namespace sw {
namespace {

constexpr const char* kHold = "Canvas/InventoryPanel/ItemGrid";

// GoogleTest builds a new fixture object for each test, so every test starts with a new harness,
// reset class-wide state and an empty profile directory. SetUp steps one frame so that the scene
// has run once before a test acts on it.
class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadFixture([](Scene& s) { test::buildPlayFixture(s); });
        h.step();
    }
    // Names come in child order, which the test of the chest coming first depends on.
    std::vector<std::string> items() {
        std::vector<std::string> names;
        for (GameObject* item : h.object(kHold).transform().children()) {
            names.push_back(item->name());
        }
        return names;
    }
    // The fallback of -1 tells a counter that was never written from one stored as 0.
    int chestStats() { return h.runtime().prefs().getInt(keys::kChestStats, -1); }
    test::Harness h{test::Harness::bare()};
};

// Requests of one sort within a frame merge: a plank and two chests give two items, not three,
// with the chest ahead although the plank was asked for first.
TEST_F(InventoryTest, RequestsBetweenTwoFrameStepsGiveOneItemEachTheChestFirst) {
    Inventory::addItems("plank");
    Inventory::addItems("chest");
    Inventory::addItems("chest");
    h.step();
    std::vector<std::string> made = items();
    ASSERT_EQ(made.size(), 2u);
    // Only the ending is compared, because the kind of chest is drawn and changes the start of the
    // name.
    EXPECT_TRUE(made[0].ends_with("ChestItem(Clone)")) << made[0];
    EXPECT_EQ(made[1], "PlankItem(Clone)");
    EXPECT_EQ(chestStats(), 1) << "an absent counter starts from 0";

    Inventory::addItems("chest");
    // Three frames still add a single item, so the first one uses the request up.
    h.step(3);
    EXPECT_EQ(items().size(), 3u);
    EXPECT_EQ(chestStats(), 2);
}

TEST_F(InventoryTest, OnlyTheExactWordsAskForAnItem) {
    for (const char* text : {"Chest", "CHEST", "Plank", "chests", " chest", "", "crate"}) {
        Inventory::addItems(text);
        h.step();
        EXPECT_TRUE(items().empty()) << '"' << text << '"';
    }
    EXPECT_EQ(chestStats(), -1);
}

TEST_F(InventoryTest, EveryChestKindCanBeDrawn) {
    std::set<std::string> kinds;
    // Each request needs its own step, or they would merge into one. If the six kinds were equally
    // likely, 120 draws would miss one about twice in a thousand million runs.
    for (int k = 0; k < 120; ++k) {
        Inventory::addItems("chest");
        h.step();
    }
    for (const std::string& name : items()) {
        kinds.insert(name);
    }
    std::set<std::string> expected;
    for (const char* name : kChestItemNames) {
        expected.insert(std::string(name) + "(Clone)");
    }
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(chestStats(), 120);
}

TEST_F(InventoryTest, PressingAPlankMendsTheHullAndRemovesIt) {
    test::playerOf(h).TakeDamage(120);
    Inventory::addItems("plank");
    h.step();
    // The panel is opened first because press sends a finger to the item's place on the canvas and
    // does not call its handler.
    h.press("Canvas/HUD/InventoryButton");
    h.press(std::string(kHold) + "/PlankItem(Clone)");
    EXPECT_TRUE(items().empty());
    EXPECT_FLOAT_EQ(Player::currentHealth(), 230);
}

TEST_F(InventoryTest, PressingAChestMarksItsOwnKindAndLeavesTheItem) {
    // Flags and log lines are indexed by chest kind, in step with kChestItemNames, the templates
    // and markedItems, so a new kind must take the same position in all of them.
    const bool* flags[] = {&OutpostStore::sellIronChest,     &OutpostStore::sellBronzeChest,
                           &OutpostStore::sellSilverChest,   &OutpostStore::sellGoldChest,
                           &OutpostStore::sellPlatinumChest, &OutpostStore::sellLegendaryChest};
    const char* lines[] = {"adding iron chest to sell",     "adding bronze chest to sell",
                           "adding silver chest to sell",   "adding gold chest to sell",
                           "adding platinum chest to sell", "adding legendary chest to sell"};
    Inventory& inventory = *h.object("Inventory").getComponent<Inventory>();
    h.press("Canvas/HUD/InventoryButton");
    for (int kind = 0; kind < OutpostStore::ChestKinds; ++kind) {
        SCOPED_TRACE(kChestItemNames[kind]);
        // Cloned straight from the template, since addItems draws the kind and could not be told
        // which one to make.
        GameObject& chest = h.scene().instantiate(
            inventory.chestItemTemplates[static_cast<std::size_t>(kind)], {}, {}, &h.object(kHold));
        h.step();
        // Emptied so that the lines found below come from this press and not from an earlier
        // round.
        h.runtime().log().clear();
        h.press(chest.path());
        for (int other = 0; other < OutpostStore::ChestKinds; ++other) {
            EXPECT_EQ(*flags[other], other == kind) << "flag " << other;
        }
        EXPECT_EQ(OutpostStore::itemSold.get(), &chest);
        EXPECT_EQ(OutpostStore::markedItems[static_cast<std::size_t>(kind)].get(), &chest);
        EXPECT_TRUE(h.runtime().log().contains("button click"));
        EXPECT_TRUE(h.runtime().log().contains(lines[kind]));
        EXPECT_EQ(h.scene().find(chest.path()), &chest) << "a marked chest stays in the hold";
        // Chest and flags are cleared by hand because a marked chest stays put here, and a flag
        // left set would fail the next round's check that only its own kind is marked.
        destroy(chest);
        h.step();
        OutpostStore::sellIronChest = OutpostStore::sellBronzeChest = OutpostStore::sellSilverChest = false;
        OutpostStore::sellGoldChest = OutpostStore::sellPlatinumChest = OutpostStore::sellLegendaryChest =
            false;
    }
}

} // namespace
} // namespace sw
