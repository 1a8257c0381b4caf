#pragma once
// The outpost's market. While the ship is near the outpost, chests marked for sale are counted by kind,
// their items removed, and each kind's sale line and the total line kept up to date; the sell button
// pays the total into the coin balance and, when the voyage is complete, completes it.

#include <array>

#include "platform/ClassWide.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace sw {

class OutpostStore : public Component {
public:
    // The chest kinds, in the order the market counts and pays them.
    enum ChestKind : int {
        IronChest,
        BronzeChest,
        SilverChest,
        GoldChest,
        PlatinumChest,
        LegendaryChest,
        ChestKinds
    };

    // Polled flags: one more chest of that kind is marked for sale.
    SW_CLASS_WIDE(bool, sellIronChest, false);
    SW_CLASS_WIDE(bool, sellBronzeChest, false);
    SW_CLASS_WIDE(bool, sellSilverChest, false);
    SW_CLASS_WIDE(bool, sellGoldChest, false);
    SW_CLASS_WIDE(bool, sellPlatinumChest, false);
    SW_CLASS_WIDE(bool, sellLegendaryChest, false);
    // The item last marked for sale.
    SW_CLASS_WIDE(Ref<GameObject>, itemSold);
    // The item marked last of each kind (indexed by ChestKind): counting a kind removes that kind's own
    // item, so a chest is never counted while its item stays in the inventory.
    using ChestMarks = std::array<Ref<GameObject>, ChestKinds>;
    SW_CLASS_WIDE(ChestMarks, markedItems);
    // The ship is near the outpost (set by the chart every frame).
    SW_CLASS_WIDE(bool, nearStore, false);

    // Prices, fixed at creation.
    int ironChestPrice = 10;
    int bronzeChestPrice = 15;
    int silverChestPrice = 20;
    int goldChestPrice = 25;
    int platinumChestPrice = 35;
    int legendaryChestPrice = 50;
    // Chests of each kind counted since the last sale.
    int ironChestToSell = 0;
    int bronzeChestToSell = 0;
    int silverChestToSell = 0;
    int goldChestToSell = 0;
    int platinumChestToSell = 0;
    int legendaryChestToSell = 0;
    // Price times count of each kind.
    int allIronChestTotal = 0;
    int allBronzeChestTotal = 0;
    int allSilverChestTotal = 0;
    int allGoldChestTotal = 0;
    int allPlatinumChestTotal = 0;
    int allLegendaryChestTotal = 0;
    // Scene references: each kind's sale line object, which carries its text label.
    Ref<GameObject> ironChestUItext;
    Ref<GameObject> bronzeChestUItext;
    Ref<GameObject> silverChestUItext;
    Ref<GameObject> goldChestUItext;
    Ref<GameObject> platinumChestUItext;
    Ref<GameObject> legendaryChestUItext;
    // Each line object's label, found at the first frame.
    Ref<Text> ironChestText;
    Ref<Text> bronzeChestText;
    Ref<Text> silverChestText;
    Ref<Text> goldChestText;
    Ref<Text> platinumChestText;
    Ref<Text> legendaryChestText;
    // The sum of the six kind totals, as last shown, and the total line that shows it.
    int totalChestsToSell = 0;
    Ref<Text> sellText;

    // Finds the line labels, then hides the six lines. The total line keeps its scene text.
    void onStart() override;
    // Near the outpost only: counts the marked chests and rewrites the lines and the total.
    void onFrame() override;
    // Bound to the sell button; does nothing away from the outpost.
    void SellButton();

    SW_METHODS(OutpostStore, SW_METHOD(SellButton))

private:
    void ResetText();
};

} // namespace sw
