#pragma once
// The cargo hold: chest and plank items.

#include <string_view>

#include "platform/Component.h"

namespace sw {

class Inventory : public Component {
public:
    // "chest" asks for one chest item, "plank" for one plank item; any other text does nothing.
    static void addItems(std::string_view item);

private:
    friend void resetClassWideState();
    static inline bool addingChestItem = false;
    static inline bool addingPlankItem = false;
};

} // namespace sw
