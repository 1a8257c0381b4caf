/*
 * Splits asking for an item from making it: the static addItems only raises a class-wide flag, so
 * callers need no Inventory instance, and the copy is made when an instance next runs onFrame.
 */
#include "trade/Inventory.h"

#include "core/ProfileKeys.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace sw {

void Inventory::addItems(std::string_view item) {
    if (item == "chest") {
        addingChestItem = true;
    } else if (item == "plank") {
        addingPlankItem = true;
    }
}

void Inventory::onFrame() {
    if (addingChestItem) {
        // Lowered before the template check, so an empty list reports one error per request rather
        // than one per frame.
        addingChestItem = false;
        if (chestItemTemplates.empty()) {
            runtime().programmerError("Inventory: no chest item templates to draw from");
        } else {
            // The upper bound is exclusive: with six templates the draw gives 0 to 5, a valid
            // index.
            int kind = random().range(0, static_cast<int>(chestItemTemplates.size()));
            makeItem(chestItemTemplates[static_cast<std::size_t>(kind)]);
            raiseStat(prefs(), keys::kChestStats);
        }
    }
    if (addingPlankItem) {
        addingPlankItem = false;
        makeItem(plankItemTemplate);
    }
}

void Inventory::makeItem(const TemplateRef& item) {
    if (!item) {
        runtime().programmerError("Inventory: missing item template");
        return;
    }
    gameObject().scene().instantiate(item, Vec3::zero(), Quat::identity(), inventoryBackground.get());
}

} // namespace sw
