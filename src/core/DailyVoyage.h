#pragma once
// The daily voyage in the play scene: times a run on the day's sea from the scene's start to the sale
// that completes its first voyage, keeps the result in the saved profile (core/DailyRecord.h) and shows
// it on a card with SHARE. It only watches: what it reads are the counters and flags the rules already
// keep (the "VoyageStats", "KillStats" and "Coin" keys, Voyage::chestsSold, Voyage::chestsCollected).
//
// Which run the next play scene sails is class-wide, so that it outlives the menu that starts it: the
// main menu's daily panel sets it, the play scene arms the day's sea from it before generating its
// world, and a return to the main menu ends it. A play scene loaded again from play (restart, sail
// again) sails the same day's sea as practice: the ranked try is spent the moment it starts.

#include <optional>
#include <vector>

#include "core/DailyRecord.h"
#include "platform/ClassWide.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class Runtime;
class Text;

class DailyVoyage : public Component {
public:
    enum Run : int { NoRun = 0, PracticeRun = 1, RankedRun = 2 };

    // The daily run the next play scene sails (a Run), and its day number.
    SW_CLASS_WIDE(int, dailyRun, 0);
    SW_CLASS_WIDE(int, dailyDay, 0);

    // Scene references: the run's clock and its time, the result card and its lines, the share button's
    // caption.
    Ref<GameObject> clock;
    Ref<Text> clockTime;
    Ref<GameObject> card;
    Ref<Text> cardHeading;
    Ref<Text> cardTime;
    Ref<Text> cardTally;
    Ref<Text> cardNote;
    Ref<Text> shareCaption;
    // While any of these shows (the banners, a deck panel) the card steps aside.
    std::vector<Ref<GameObject>> giveWayTo;

    // The run the next play scene sails (the menu's daily panel, --daily).
    static void startRun(Run run, int day);
    // The menu: no daily run any more.
    static void endRun();
    // Called by the play scene before it generates its sea: the day's sea when a daily run is on.
    static void armSea(Runtime& runtime);

    // Takes up the run this scene sails, if any, and the counters to measure it from.
    void onStart() override;
    // Times the run until the completing sale, showing its clock in whole seconds meanwhile; then shows
    // the card until closed. Both stay out of the way of the banners and panels.
    void onFrame() override;
    // Bound to the card's buttons.
    void ShareButton();
    void CloseButton();

    SW_METHODS(DailyVoyage, SW_METHOD(ShareButton), SW_METHOD(CloseButton))

    // A daily run is being timed in this scene.
    bool sailing() const { return sailing_; }
    // This scene's run is the day's ranked try.
    bool ranked() const { return ranked_; }
    // The finished run, once the completing sale is made.
    const std::optional<DailyResult>& result() const { return result_; }
    // The finished run is the day's fastest so far.
    bool newBest() const { return newBest_; }

private:
    void finish();
    // Shows the clock or the card where nothing it gives way to shows.
    void placeCard();
    bool sailing_ = false;
    bool ranked_ = false;
    bool newBest_ = false;
    bool closed_ = false;
    double seconds_ = 0;
    // The whole seconds the clock shows (-1: none yet).
    int clockSecond_ = -1;
    int chests_ = 0;
    int startKills_ = 0;
    int startCoins_ = 0;
    int startVoyages_ = 0;
    std::optional<DailyResult> result_;
};

} // namespace sw
