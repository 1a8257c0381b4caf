#pragma once
// Voyages: find two to four chests at islands the chart marks, then sell them at the outpost.

#include "platform/Component.h"

namespace sw {

class Voyage : public Component {
public:
    static inline int chestsCollected = 0;
    static inline bool voyageComplete = false;
    static inline bool voyageActive = false;
    static inline bool voyageAccepted = false;
    // Polled flag: the completed voyage's chests were sold.
    static inline bool chestsSold = false;
};

} // namespace sw
