#include "trade/Inventory.h"

namespace sw {

void Inventory::addItems(std::string_view item) {
    if (item == "chest") {
        addingChestItem = true;
    } else if (item == "plank") {
        addingPlankItem = true;
    }
}

} // namespace sw
