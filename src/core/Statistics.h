#pragma once
// The statistics panel of the main menu: enemy ships sunk, chests found and voyages completed, as the
// saved profile counts them. Sits on the panel's own object, which starts hidden.

#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class Text;

class Statistics : public Component {
public:
    static constexpr std::string_view kKillStatsPrefix = "Enemy Ships Sunk: ";
    static constexpr std::string_view kChestStatsPrefix = "Chests Found: ";
    static constexpr std::string_view kVoyageStatsPrefix = "Voyages Completed: ";

    Ref<Text> killStats;
    Ref<Text> chestStats;
    Ref<Text> voyageStats;
    int killStatsAmount = 0;
    int chestStatsAmount = 0;
    int voyageStatsAmount = 0;

    // Reads the three counters once, when the panel is first shown; they hold for this menu scene.
    void onStart() override;
    // Shows the counters while the panel is shown.
    void onFrame() override;

    // Hides the panel.
    void XButton();

    SW_METHODS(Statistics, SW_METHOD(XButton))
};

} // namespace sw
