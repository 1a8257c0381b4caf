/*
 * Turns a press on an inventory item into a request that other components serve later. The
 * object's name decides the kind: a chest leaves a flag and a reference to itself for the
 * outpost's market, while a plank raises the player's healing flag and destroys itself. Nothing is
 * paid or healed here.
 */
#include "trade/Item.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "ship/Player.h"
#include "trade/OutpostStore.h"

namespace sw {

namespace {

// Matches the whole name, so "IronChestItem(Clone)" passes, but the bare template name or a copy
// renamed with a further suffix does not.
bool isCopyOf(const std::string& name, const char* templateName) {
    return name == std::string(templateName) + "(Clone)";
}

} // namespace

bool isChestItem(const GameObject& item) {
    return std::any_of(kChestItemNames.begin(), kChestItemNames.end(),
                       [&](const char* name) { return isCopyOf(item.name(), name); });
}

bool isPlankItem(const GameObject& item) {
    return isCopyOf(item.name(), kPlankItemName);
}

void Item::buttonClick() {
    log().info("button click");
    const std::string& name = gameObject().name();
    // The ChestKind values index kChestItemNames, so the enum and the name list must keep the same
    // order. A name that matches nothing falls through and the press has no effect beyond the log
    // line.
    if (isCopyOf(name, kChestItemNames[OutpostStore::IronChest])) {
        AddIronChestToSell();
    } else if (isCopyOf(name, kChestItemNames[OutpostStore::BronzeChest])) {
        AddBronzeChestToSell();
    } else if (isCopyOf(name, kChestItemNames[OutpostStore::SilverChest])) {
        AddSilverChestToSell();
    } else if (isCopyOf(name, kChestItemNames[OutpostStore::GoldChest])) {
        AddGoldChestToSell();
    } else if (isCopyOf(name, kChestItemNames[OutpostStore::PlatinumChest])) {
        AddPlatinumChestToSell();
    } else if (isCopyOf(name, kChestItemNames[OutpostStore::LegendaryChest])) {
        AddLegendaryChestToSell();
    } else if (isCopyOf(name, kPlankItemName)) {
        Player::healing = true;
        destroy(gameObject());
    }
}

// Leaves the chest in the hold. The flag stays raised until the market's frame step runs near the
// store, so a chest pressed at sea waits for the ship to arrive.
void Item::markForSale(bool& saleFlag, int kind, const char* logLine) {
    saleFlag = true;
    OutpostStore::itemSold = Ref<GameObject>(gameObject());
    // One slot per kind lets an iron and a gold chest wait side by side, whereas itemSold holds
    // just the last chest pressed.
    OutpostStore::markedItems[static_cast<std::size_t>(kind)] = Ref<GameObject>(gameObject());
    log().info(logLine);
}

void Item::AddIronChestToSell() {
    markForSale(OutpostStore::sellIronChest, OutpostStore::IronChest, "adding iron chest to sell");
}

void Item::AddBronzeChestToSell() {
    markForSale(OutpostStore::sellBronzeChest, OutpostStore::BronzeChest, "adding bronze chest to sell");
}

void Item::AddSilverChestToSell() {
    markForSale(OutpostStore::sellSilverChest, OutpostStore::SilverChest, "adding silver chest to sell");
}

void Item::AddGoldChestToSell() {
    markForSale(OutpostStore::sellGoldChest, OutpostStore::GoldChest, "adding gold chest to sell");
}

void Item::AddPlatinumChestToSell() {
    markForSale(OutpostStore::sellPlatinumChest, OutpostStore::PlatinumChest,
                "adding platinum chest to sell");
}

void Item::AddLegendaryChestToSell() {
    markForSale(OutpostStore::sellLegendaryChest, OutpostStore::LegendaryChest,
                "adding legendary chest to sell");
}

} // namespace sw
