/*
 * Times one daily run in the play scene and turns it into a stored result, a card and a share
 * text. The run to sail arrives in class-wide fields: startRun sets them, armSea must turn them
 * into a world seed before the sea is generated, and onStart takes them up only if that seed is in
 * force. onFrame then adds up game time until the completing sale, when finish() records the
 * result once. Clock and card are both shown through placeCard, which derives them from the run's
 * state every frame.
 */
#include "core/DailyVoyage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Counted.h"
#include "core/ProfileKeys.h"
#include "core/SeedCode.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Share.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "trade/Voyage.h"

namespace sw {

namespace {

constexpr const char* kShare = "SHARE";
constexpr const char* kCopied = "COPIED";
constexpr const char* kSent = "SENT";
constexpr const char* kNoShare = "NO SHARE";

} // namespace

void DailyVoyage::startRun(Run run, int day) {
    dailyRun = run;
    dailyDay = day;
}

void DailyVoyage::endRun() {
    dailyRun = NoRun;
}

void DailyVoyage::armSea(Runtime& runtime) {
    if (dailyRun != NoRun) {
        runtime.setWorldSeed(dailySeed(dailyDay));
    }
}

void DailyVoyage::onStart() {
    show(card, false);
    show(clock, false);
    // A sea other than the day's (a scene that did not arm it) is no daily run.
    if (dailyRun == NoRun || runtime().worldSeed() != dailySeed(dailyDay)) {
        // Clearing the class-wide run as well keeps a scene loaded after this one from taking it
        // up.
        dailyRun = NoRun;
        return;
    }
    sailing_ = true;
    ranked_ = dailyRun == RankedRun;
    // Must follow the line above: ranked_ keeps this scene's answer while the class-wide run drops
    // to practice for the next load.
    dailyRun = PracticeRun;
    // These profile counters run on across voyages, so a run's share is the difference from the
    // values noted here.
    startKills_ = prefs().getInt(keys::kKillStats, 0);
    startCoins_ = prefs().getInt(keys::kCoin, keys::kStartingCoins);
    startVoyages_ = prefs().getInt(keys::kVoyageStats, 0);
    log().info("daily voyage: day " + std::to_string(dailyDay) + (ranked_ ? ", ranked" : ", practice"));
}

void DailyVoyage::onFrame() {
    if (sailing_) {
        seconds_ += time().deltaTime();
        // Keeps the highest count seen, so the result does not shrink if the class-wide count
        // falls before the sale is noticed.
        chests_ = std::max(chests_, Voyage::chestsCollected);
        // The sale raises the flag and the counter together; the voyage's own frame step may have
        // consumed the flag already this frame, the counter stays (unless it is stuck at its limit).
        if (Voyage::chestsSold || prefs().getInt(keys::kVoyageStats, 0) > startVoyages_) {
            finish();
        } else if (int whole = static_cast<int>(std::min(seconds_, 3.6e5)); whole != clockSecond_) {
            // Whole seconds: the clock's words change once a second, not every frame.
            clockSecond_ = whole;
            // The cap of 360,000 seconds keeps this product at 360,000,000 or less, well inside an
            // int.
            setText(clockTime, dailyClock(whole * 1000));
        }
    }
    placeCard();
}

void DailyVoyage::finish() {
    sailing_ = false;
    DailyResult r;
    r.day = dailyDay;
    r.ranked = ranked_;
    // Rounded to the nearest millisecond and held at the int limit before the cast: 252.4996 s
    // becomes 252500, which the card shows as 4:12.
    r.milliseconds = static_cast<int>(
        std::min(std::round(seconds_ * 1000.0), static_cast<double>(std::numeric_limits<int>::max())));
    r.chests = chests_;
    r.kills = std::max(0, prefs().getInt(keys::kKillStats, 0) - startKills_);
    // A net figure: coins spent during the run count against it, and a purse that ends below its
    // start gives 0.
    r.coins = std::max(0, prefs().getInt(keys::kCoin, keys::kStartingCoins) - startCoins_);
    newBest_ = recordDaily(prefs(), r);
    result_ = r;

    setText(cardHeading, "DAY " + std::to_string(r.day) + (r.ranked ? " \u00b7 RANKED" : " \u00b7 PRACTICE"));
    setText(cardTime, dailyClock(r.milliseconds));
    setText(cardTally, counted(r.chests, "chest", "chests") + " \u00b7 " + counted(r.kills, "kill", "kills"));
    setText(cardNote, "+" + std::to_string(r.coins) + " coins" + (newBest_ ? " \u00b7 best today" : ""));
    setText(shareCaption, kShare);
    log().info("daily voyage: day " + std::to_string(r.day) + " sailed in " + dailyClock(r.milliseconds));
}

void DailyVoyage::placeCard() {
    // An empty reference blocks nothing, and an object whose parent is hidden does not count as
    // showing.
    bool clear = std::none_of(giveWayTo.begin(), giveWayTo.end(), [](const Ref<GameObject>& o) {
        const GameObject* g = o.get();
        return g && g->activeInHierarchy();
    });
    auto place = [](const Ref<GameObject>& object, bool wanted) {
        // Compares first, so setActive is called on a change and not on every frame.
        if (GameObject* o = object.get(); o && o->activeSelf() != wanted) {
            o->setActive(wanted);
        }
    };
    // finish() clears sailing_ and sets result_ together, so the clock and the card are never both
    // wanted.
    place(clock, sailing_ && clear);
    place(card, result_ && !closed_ && clear);
}

void DailyVoyage::ShareButton() {
    if (!result_) {
        return;
    }
    Share::Way way = runtime().share().share(dailyShareText(*result_), seedText(dailySeed(result_->day)));
    setText(shareCaption, way == Share::Way::Copied    ? kCopied
                          : way == Share::Way::Offered ? kSent
                                                       : kNoShare);
}

void DailyVoyage::CloseButton() {
    closed_ = true;
    placeCard();
}

} // namespace sw
