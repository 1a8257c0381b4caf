/*
 * Runs the outpost's market: it gathers chests marked in the hold into a bill, then pays the bill
 * out. Item raises a flag per chest kind; the frame step turns it into a count, a total and a line
 * of text, and removes the chest. SellButton adds the counts to the player's coins, closes a
 * completed voyage and empties the bill. Both work only while nearStore is set, and a table of
 * member pointers lets one loop serve the six kinds.
 */
#include "trade/OutpostStore.h"

#include <string>

#include "chart/Map.h"
#include "core/ProfileKeys.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "ship/Player.h"
#include "trade/Notifications.h"
#include "trade/Voyage.h"

namespace sw {

namespace {

// One row per chest kind, in ChestKind order: where the market keeps that kind's flag, price, count,
// total, line and label, and the words of its sale line.
struct KindRow {
    // A plain pointer, because the flag is class-wide; the members below are reached through a
    // particular store with this->*.
    bool* saleFlag;
    int OutpostStore::*price;
    int OutpostStore::*count;
    int OutpostStore::*total;
    Ref<GameObject> OutpostStore::*line;
    Ref<Text> OutpostStore::*label;
    // Goes between the count and the price, so it carries its own spaces at both ends.
    const char* piece;
};

// The row number is also the index into markedItems, so a new or moved kind must change here and
// in ChestKind together.
const KindRow kKinds[OutpostStore::ChestKinds] = {
    {&OutpostStore::sellIronChest, &OutpostStore::ironChestPrice, &OutpostStore::ironChestToSell,
     &OutpostStore::allIronChestTotal, &OutpostStore::ironChestUItext, &OutpostStore::ironChestText,
     " Irons chest(s) sell for "},
    {&OutpostStore::sellBronzeChest, &OutpostStore::bronzeChestPrice, &OutpostStore::bronzeChestToSell,
     &OutpostStore::allBronzeChestTotal, &OutpostStore::bronzeChestUItext, &OutpostStore::bronzeChestText,
     " Bronze chest(s) sell for "},
    {&OutpostStore::sellSilverChest, &OutpostStore::silverChestPrice, &OutpostStore::silverChestToSell,
     &OutpostStore::allSilverChestTotal, &OutpostStore::silverChestUItext, &OutpostStore::silverChestText,
     " Silver chest(s) sell for "},
    {&OutpostStore::sellGoldChest, &OutpostStore::goldChestPrice, &OutpostStore::goldChestToSell,
     &OutpostStore::allGoldChestTotal, &OutpostStore::goldChestUItext, &OutpostStore::goldChestText,
     " Gold chest(s) sell for "},
    {&OutpostStore::sellPlatinumChest, &OutpostStore::platinumChestPrice, &OutpostStore::platinumChestToSell,
     &OutpostStore::allPlatinumChestTotal, &OutpostStore::platinumChestUItext,
     &OutpostStore::platinumChestText, " Platinum chest(s) sell for "},
    {&OutpostStore::sellLegendaryChest, &OutpostStore::legendaryChestPrice,
     &OutpostStore::legendaryChestToSell, &OutpostStore::allLegendaryChestTotal,
     &OutpostStore::legendaryChestUItext, &OutpostStore::legendaryChestText, " Legendary chest(s) sell for "},
};

} // namespace

void OutpostStore::onStart() {
    for (const KindRow& k : kKinds) {
        // The market panel is hidden at the first frame, so the lookup includes inactive objects.
        GameObject* line = (this->*k.line).get();
        // A missing line leaves an empty label reference instead of stopping the set-up of the
        // other kinds.
        this->*k.label = Ref<Text>(line ? line->getComponentInChildren<Text>(true) : nullptr);
    }
    for (const KindRow& k : kKinds) {
        show(this->*k.line, false);
    }
}

void OutpostStore::onFrame() {
    // Away from the store, raised flags and the counts so far are left as they are, and the bill
    // resumes on return.
    if (!nearStore) {
        return;
    }
    for (int kind = 0; kind < ChestKinds; ++kind) {
        const KindRow& k = kKinds[kind];
        if (!*k.saleFlag) {
            continue;
        }
        show(this->*k.line, true);
        *k.saleFlag = false;
        // Lowering the flag first makes one press count once. At a price of 50, a third chest
        // gives count 3 and total 150, and the label ends in "50 * 3 = 150".
        int count = ++(this->*k.count);
        int total = this->*k.total = this->*k.price * count;
        setText(this->*k.label, std::to_string(count) + k.piece + std::to_string(this->*k.price) + " * " +
                                    std::to_string(count) + " = " + std::to_string(total));
        // The chest leaves the hold as it joins the bill, not when the sale is made. The reference
        // may be empty if the item has already gone.
        if (GameObject* item = markedItems[static_cast<std::size_t>(kind)].get()) {
            destroy(*item);
        }
    }
    // Summed anew from the kinds' totals each frame, so it can't drift from them.
    totalChestsToSell = 0;
    for (const KindRow& k : kKinds) {
        totalChestsToSell += this->*k.total;
    }
    setText(sellText, "= " + std::to_string(totalChestsToSell));
}

void OutpostStore::SellButton() {
    if (!nearStore) {
        return;
    }
    for (const KindRow& k : kKinds) {
        // Pays from count and price, so kinds with no chests add nothing.
        Player::coins = saturatingAdd(Player::coins, this->*k.count * this->*k.price);
    }
    prefs().setInt(keys::kCoin, Player::coins);
    // Handing in the voyage hangs on the press, not on what was sold. Clearing voyageComplete
    // keeps a second press from raising the stat again, and also ends the beacon's outpost goal.
    if (Voyage::voyageComplete) {
        Notifications::displayVCN = true;
        Voyage::voyageComplete = false;
        Voyage::chestsSold = true;
        Map::soldItems = true;
        raiseStat(prefs(), keys::kVoyageStats);
    }
    // Must follow the payment, which reads the counts. Left in place, they would be paid again on
    // the next press, and the frame step would put the old sum back on the label.
    for (const KindRow& k : kKinds) {
        this->*k.count = 0;
        this->*k.total = 0;
    }
    ResetText();
}

// Clears the display only; the counts and totals are the caller's to reset.
void OutpostStore::ResetText() {
    setText(sellText, "= 0");
    for (const KindRow& k : kKinds) {
        show(this->*k.line, false);
    }
}

} // namespace sw
