/*
 * Fills the main menu's daily panel and starts the day's runs. refresh() is the one place that
 * reads the clock and the profile, and opening the panel or starting a run goes through it first,
 * so the day shown, recorded and sailed is the same day_. A start hands the run to DailyVoyage's
 * class-wide fields, then loads the game scene, which reads them there.
 */
#include "core/DailyPanel.h"

#include <string>

#include "core/Counted.h"
#include "core/DailyRecord.h"
#include "core/DailyVoyage.h"
#include "core/Menu.h"
#include "core/SeedCode.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace sw {

namespace {

constexpr const char* kNoBest = "No run sailed home yet today";
constexpr const char* kRankedOpen = "One ranked try a day \u00b7 practise as often as you like";
constexpr const char* kRankedUnfinished = "Ranked try: set sail, not finished";

} // namespace

void DailyPanel::onStart() {
    DailyVoyage::endRun();
    refresh();
}

void DailyPanel::Open() {
    refresh();
    show(panel, true);
}

void DailyPanel::XButton() {
    show(panel, false);
}

void DailyPanel::RankedButton() {
    // A menu left open past midnight UTC still holds the old day; refreshing first moves the try
    // to the new one.
    refresh();
    if (!beginRankedDaily(prefs(), day_)) {
        return;
    }
    DailyVoyage::startRun(DailyVoyage::RankedRun, day_);
    scenes().load(kGameScene);
}

void DailyPanel::PracticeButton() {
    refresh();
    DailyVoyage::startRun(DailyVoyage::PracticeRun, day_);
    scenes().load(kGameScene);
}

void DailyPanel::refresh() {
    // An empty clock function tests false, which selects the system's day.
    day_ = clock ? clock() : dailyToday();
    DailyRecord r = dailyRecord(prefs(), day_);
    std::string day = "Day " + std::to_string(day_);
    setText(buttonLine, day);
    setText(dayText, day);
    setText(codeText, seedText(dailySeed(day_)));
    if (r.bestMilliseconds) {
        setText(bestText, "Best today: " + dailyClock(*r.bestMilliseconds) + " \u00b7 " +
                              counted(r.bestKills, "kill", "kills") + " \u00b7 " +
                              std::to_string(r.bestCoins) + " coins");
    } else {
        setText(bestText, kNoBest);
    }
    if (r.rankedMilliseconds) {
        setText(rankedText, "Ranked try: " + dailyClock(*r.rankedMilliseconds));
    } else {
        setText(rankedText, r.rankedUsed ? kRankedUnfinished : kRankedOpen);
    }
    // One flag drives both objects, so exactly one of them is asked to show.
    show(rankedButton, !r.rankedUsed);
    show(rankedUsed, r.rankedUsed);
}

} // namespace sw
