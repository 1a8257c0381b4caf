#pragma once
// Marks the outpost's scene object for the chart.

#include "platform/Component.h"

namespace sw {

class Outpost : public Component {
public:
    // Stores this object in Map::outpost.
    void onCreate() override;
};

} // namespace sw
