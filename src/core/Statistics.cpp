/*
 * Copies three saved counters into fields once, then writes those fields to the labels every
 * frame.
 */
#include "core/Statistics.h"

#include <string>

#include "core/ProfileKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

namespace sw {

namespace {

void showCount(const Ref<Text>& label, std::string_view prefix, int amount) {
    // A label that no longer resolves is skipped.
    if (Text* t = label.get()) {
        t->text = std::string(prefix) + std::to_string(amount);
    }
}

} // namespace

void Statistics::onStart() {
    // A counter not yet in the profile reads as 0.
    killStatsAmount = prefs().getInt(keys::kKillStats, 0);
    chestStatsAmount = prefs().getInt(keys::kChestStats, 0);
    voyageStatsAmount = prefs().getInt(keys::kVoyageStats, 0);
}

void Statistics::onFrame() {
    showCount(killStats, kKillStatsPrefix, killStatsAmount);
    showCount(chestStats, kChestStatsPrefix, chestStatsAmount);
    showCount(voyageStats, kVoyageStatsPrefix, voyageStatsAmount);
}

void Statistics::XButton() {
    // Hiding the object also stops onFrame; showing it again does not rerun onStart, so the
    // amounts stay as first read.
    gameObject().setActive(false);
}

} // namespace sw
