#pragma once
// The cargo hold: one pressable item under the inventory panel for every chest or plank the ship
// receives. Requests arrive through addItems() from salvage and the chart; the frame step turns them
// into item copies, the chest first, and counts every chest under "ChestStats".

#include <string_view>
#include <vector>

#include "platform/ClassWide.h"
#include "platform/Scene.h"

namespace sw {

class Inventory : public Component {
public:
    // Scene references: every item copy becomes a child of the background, whose grid places it.
    Ref<GameObject> inventoryBackground;
    // Each copy's name ("IronChestItem(Clone)" ...) tells its chest kind; at least one template.
    std::vector<TemplateRef> chestItemTemplates;
    // Its copies are named "PlankItem(Clone)".
    TemplateRef plankItemTemplate;

    // "chest" asks for one chest item, "plank" for one plank item; any other text does nothing. Several
    // requests before the next frame step give one item.
    static void addItems(std::string_view item);

    // Every frame, also while the panel is hidden when the object stays active: serves the requests.
    void onFrame() override;

private:
    SW_CLASS_WIDE(bool, addingChestItem, false);
    SW_CLASS_WIDE(bool, addingPlankItem, false);

    void makeItem(const TemplateRef& item);
};

} // namespace sw
