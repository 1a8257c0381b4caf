#pragma once
// The chart: markers for the ship, the outpost, islands, enemies and the voyage waypoint.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class Map : public Component {
public:
    // Slot k holds the island of placement attempt k (20 slots; 15 to 19 stay empty).
    static inline std::vector<Ref<GameObject>> islands;
    // Slot 0 holds "Enemy0", slot 1 "Enemy1" (10 slots).
    static inline std::vector<Ref<GameObject>> enemies;
    // The enemy ship that sank last.
    static inline std::string sunkShip;
    static inline Ref<GameObject> player;
    static inline Ref<GameObject> outpost;
    // Polled flag: the chests of a completed voyage were sold.
    static inline bool soldItems = false;
};

} // namespace sw
