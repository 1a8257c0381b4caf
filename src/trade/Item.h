#pragma once
// One inventory item copy. Pressing a chest marks it for sale at the outpost; pressing a plank uses it
// up to repair the hull.

#include <array>

#include "platform/Component.h"

namespace sw {

// Template names of the items, in the chest kinds' order (iron to legendary); a copy is named after
// its template with "(Clone)" appended.
inline constexpr std::array<const char*, 6> kChestItemNames{"IronChestItem",     "BronzeChestItem",
                                                            "SilverChestItem",   "GoldChestItem",
                                                            "PlatinumChestItem", "LegendaryChestItem"};
inline constexpr const char* kPlankItemName = "PlankItem";

// Whether `item` is a copy of one of the chest templates, or of the plank's.
bool isChestItem(const GameObject& item);
bool isPlankItem(const GameObject& item);

class Item : public Component {
public:
    // Bound to the item's button. A chest sets its kind's sale flag and stays until the market counts
    // it; a plank raises Player::healing and is removed at the end of the frame.
    void buttonClick();

    SW_METHODS(Item, SW_METHOD(buttonClick))

private:
    void AddIronChestToSell();
    void AddBronzeChestToSell();
    void AddSilverChestToSell();
    void AddGoldChestToSell();
    void AddPlatinumChestToSell();
    void AddLegendaryChestToSell();
    void markForSale(bool& saleFlag, int kind, const char* logLine);
};

} // namespace sw
