#pragma once
// The outpost's market: chests marked for sale are counted and sold near the outpost.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class OutpostStore : public Component {
public:
    // Polled flags: one more chest of that kind is marked for sale.
    static inline bool sellIronChest = false;
    static inline bool sellBronzeChest = false;
    static inline bool sellSilverChest = false;
    static inline bool sellGoldChest = false;
    static inline bool sellPlatinumChest = false;
    static inline bool sellLegendaryChest = false;
    // The item last marked for sale.
    static inline Ref<GameObject> itemSold;
    // The ship is near the outpost (set by the chart every frame).
    static inline bool nearStore = false;
};

} // namespace sw
