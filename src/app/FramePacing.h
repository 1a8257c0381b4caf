#pragma once
// How often the window draws, decided from plain facts (seconds on a clock, frame intervals, what a
// frame shows) so that tests can feed tables of them, as the frame clock's do:
//   FrameSkipper  which ticks of the display run a frame, to hold a rate below the display's;
//   DisplayRate   the display's rate where the platform does not say it (the browser's animation frames);
//   PaceGovernor  the rate and the share of the 3D view's render scale that the device holds;
//   IdleDraw      whether a frame needs drawing at all: a paused game, an idle menu and a hidden window
//                 draw only what changed.
// FrameLoop feeds them; nothing here reads a clock or a window itself.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/RenderSettings.h"

namespace sw {

class FrameSkipper {
public:
    // The display ticks `displayHz` times a second; frames run at most `targetHz` times a second (at
    // or above the display's rate: on every tick).
    void setRates(double displayHz, double targetHz);
    // Whether a tick at `now` (seconds) runs a frame. Ticks come within half a display period of
    // where they should, so that much early still counts.
    bool due(double now) const;
    // Seconds from `now` until a tick would be due (0: it is).
    double untilDue(double now) const;
    // A frame ran at `now`: the next is due one interval after this one was. A frame later than a whole
    // interval starts the count afresh rather than hurrying to catch up.
    void ran(double now);
    // The next tick runs a frame, whenever it comes (input woke an idle loop).
    void runNext() { next_.reset(); }

private:
    double slack() const;
    double period_ = 1.0 / 60;
    double interval_ = 1.0 / 60;
    std::optional<double> next_, last_;
};

class DisplayRate {
public:
    // The rate assumed until enough ticks were seen.
    static constexpr double kAssumedHz = 60;
    // A tick of the display at `now` (seconds). Gaps longer than a quarter second (a hidden page, a
    // stall) say nothing of the display and are left out.
    void tick(double now);
    // Ticks a second: a low quantile of the recent intervals (frames that took too long stretch some of
    // them, never shorten any), put on the nearest common refresh rate when close to one.
    double hz() const { return hz_; }

private:
    static constexpr std::size_t kKept = 32;
    static constexpr std::size_t kEnough = 8;
    std::optional<double> last_;
    std::array<double, kKept> intervals_{};
    std::size_t count_ = 0, at_ = 0;
    double hz_ = kAssumedHz;
};

// Holds the chosen rate by lowering the 3D view's render scale first (in steps of a tenth of the
// player's own scale, the ceiling, down to kMinScale of it) and raising it again when frames have been
// on time for a while. Drops are quick (a quarter of a window of frames late), rises slow (several
// clean windows), and a rise that is soon undone doubles the wait before the next: the scale does not
// hunt. Steps that would not pay on the device are passed over: the first step down goes straight to
// the highest share that does, and a rise from it straight back to the whole scale. On automatic, the first
// seconds of drawing may also lower the rate, once and for the run: a display faster than 60 falls to 60
// before the scale gives anything up, and 60 falls to 30 only with the scale already at its floor or
// with frames that no scale would bring on time.
class PaceGovernor {
public:
    // Frames judged together, and how many of them late make the pace give way.
    static constexpr int kWindow = 30;
    static constexpr int kLateToDrop = 8;
    // A frame more than this many intervals after the one before missed the rate.
    static constexpr double kLate = 1.25;
    // Windows with at most one late frame in a row before the scale rises a step, and the longest that
    // wait grows to.
    static constexpr int kCleanToRaise = 6;
    static constexpr int kMostCleanToRaise = 96;
    // A drop within this many windows of a rise undoes it: the rise came too soon.
    static constexpr int kRiseUndoneWithin = 2;
    // Seconds of drawing during which the automatic rate may still fall.
    static constexpr double kSettleSeconds = 8;
    static constexpr int kScaleSteps = 10;
    static constexpr int kMinScaleSteps = 6;
    static constexpr float kMinScale = static_cast<float>(kMinScaleSteps) / kScaleSteps;

    // The player's choice and the display's rate, every frame: a new choice starts over; a new
    // display rate is followed (on automatic, only while the rate is not yet settled).
    void configure(FrameRate setting, double displayHz);
    // The highest share the first step down from the whole scale goes to (Window::firstPaceStep), as the
    // device says every frame; under kMinScale, none: the scale stays whole and the automatic rate gives
    // way at once. Kept over a new choice of rate.
    void firstStep(float share);
    // What a frame at the scale's floor costs beside the whole-scale frame (Window::paceFloorCost; 0: not
    // known). While the automatic rate may still fall, a window whose late frames mostly took longer than
    // the floor could bring on time lowers the rate first: no scale would hold it. Kept over a new choice
    // of rate.
    void floorCost(double cost) { floorCost_ = cost; }
    // A frame drawn `interval` seconds after the one before it, both drawn at the paced rate.
    void drawn(double interval);
    // Frames a second to draw.
    double rate() const { return rate_; }
    // The share of the player's render scale to draw the 3D view at, kMinScale to 1.
    float scale() const { return static_cast<float>(scaleSteps_) / kScaleSteps; }
    // The automatic rate can no longer fall.
    bool settled() const { return setting_ != FrameRate::Auto || drawnSeconds_ >= kSettleSeconds; }

private:
    void restart(FrameRate setting, double displayHz);
    void giveWay();
    std::optional<FrameRate> setting_;
    double display_ = 60;
    double rate_ = 60;
    int scaleSteps_ = kScaleSteps;
    int firstSteps_ = kScaleSteps - 1;
    double floorCost_ = 0;
    // Late frames of this window that not even the scale's floor would have drawn in time.
    int beyondScale_ = 0;
    double drawnSeconds_ = 0;
    int frames_ = 0, late_ = 0;
    int clean_ = 0, cleanToRaise_ = kCleanToRaise;
    // Windows since the last rise (none yet: past the undo limit).
    int sinceRise_ = kRiseUndoneWithin + 1;
};

// What the 3D views of a frame show, as far as drawing them goes: nothing (no camera), a world that
// stands still (play is paused), a backdrop whose motion is only ambience (the menu's sea and slow
// camera), or a world in play.
enum class ViewMotion { None, Still, Backdrop, Live };

// What the runtime knows of a frame that decides whether it is drawn.
struct FrameFacts {
    // Seconds on the loop's clock.
    double now = 0;
    // Nothing of the window is on screen.
    bool hidden = false;
    // The player's input reached the game since the last frame.
    bool input = false;
    // A hash of what the UI draws.
    std::uint64_t ui = 0;
    int width = 0, height = 0;
    // Scene loads so far.
    std::uint64_t loads = 0;
    ViewMotion view = ViewMotion::Live;
};

class IdleDraw {
public:
    // After anything changed, frames are drawn at the paced rate for this long, so that what moves in
    // real time beyond the UI's picture (a camera easing to rest, a press fading) is seen to its end.
    static constexpr double kSettleSeconds = 0.5;
    // An idle backdrop is drawn this often, and an idle loop runs its frames this often: a slow swing and
    // rolling waves read as alive at it, at a quarter of the work of 60.
    static constexpr double kIdleHz = 15;

    // Whether the frame with these facts is drawn: never while hidden; always for a world in play,
    // for a frame in which anything changed (input, the UI, the size, a scene load, the kind of view)
    // and while that settles; an idle backdrop at kIdleHz; else not.
    bool draw(const FrameFacts& facts);
    // Whether frames should come at the paced rate (a world in play, or a change settling), rather than
    // at kIdleHz until input comes.
    bool busy(double now) const;

private:
    std::optional<FrameFacts> drawn_;
    std::optional<double> changed_;
    ViewMotion view_ = ViewMotion::None;
};

} // namespace sw
