/*
 * Turns clock readings and frame facts into pacing decisions: when a frame runs, at what rate and
 * render scale, and whether it is drawn. FrameLoop first configures the governor with the
 * display's rate, reported or measured from ticks, then passes the governor's rate, or the idle
 * rate, to the skipper. After the frame has run, the idle check decides on drawing, and intervals
 * between consecutive busy draws go back to the governor. That feedback closes the loop, so the
 * governor must be configured before it is fed.
 */
#include "app/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace sw {

void FrameSkipper::setRates(double displayHz, double targetHz) {
    double period = 1 / std::max(displayHz, 1.0);
    double interval = targetHz >= displayHz ? period : 1 / std::max(targetHz, 1.0);
    if (interval != interval_ && last_) {
        // A new rate counts from the frame that ran last, not from a deadline set for the old one.
        next_ = *last_ + interval;
    }
    period_ = period;
    interval_ = interval;
}

// Half a display period: at 60 Hz a tick up to 8.3 ms early still counts, so small jitter doesn't
// push a frame to the next tick.
double FrameSkipper::slack() const {
    return period_ / 2;
}

bool FrameSkipper::due(double now) const {
    return !next_ || now >= *next_ - slack();
}

double FrameSkipper::untilDue(double now) const {
    return next_ ? std::max(0.0, *next_ - slack() - now) : 0.0;
}

void FrameSkipper::ran(double now) {
    if (!next_ || now > *next_ + interval_) {
        next_ = now + interval_;
    } else {
        *next_ += interval_;
    }
    last_ = now;
}

void DisplayRate::tick(double now) {
    if (last_) {
        double gap = now - *last_;
        if (gap > 0.001 && gap < 0.25) {
            intervals_[at_] = gap;
            at_ = (at_ + 1) % kKept;
            count_ = std::min(count_ + 1, kKept);
        }
    }
    last_ = now;
    if (count_ < kEnough) {
        return;
    }
    // Partial sorting reorders its input, so it works on a copy; the ring must keep its order for
    // overwriting the oldest gap.
    std::array<double, kKept> sorted = intervals_;
    auto end = sorted.begin() + static_cast<std::ptrdiff_t>(count_);
    auto quarter = sorted.begin() + static_cast<std::ptrdiff_t>(count_ / 4);
    std::nth_element(sorted.begin(), quarter, end);
    double hz = 1 / *quarter;
    static constexpr double kCommon[] = {24, 30, 48, 50, 60, 72, 75, 90, 100, 120, 144, 165, 240};
    for (double common : kCommon) {
        if (std::abs(hz - common) <= common * 0.05) {
            hz_ = common;
            return;
        }
    }
    hz_ = std::round(hz);
}

void PaceGovernor::firstStep(float share) {
    // Capped at 9 of 10 steps so that the first drop always lowers the scale; a share of 0.8 gives
    // 8.
    firstSteps_ = std::min(static_cast<int>(std::lround(share * kScaleSteps)), kScaleSteps - 1);
}

void PaceGovernor::restart(FrameRate setting, double displayHz) {
    int firstSteps = firstSteps_;
    double floorCost = floorCost_;
    *this = PaceGovernor{};
    // Resetting the whole object also restarts the settling time; only these two device hints are
    // carried over.
    firstSteps_ = firstSteps;
    floorCost_ = floorCost;
    setting_ = setting;
    display_ = displayHz;
    switch (setting) {
    case FrameRate::Thirty:
        rate_ = std::min(30.0, displayHz);
        break;
    case FrameRate::Sixty:
        rate_ = std::min(60.0, displayHz);
        break;
    case FrameRate::Auto:
    case FrameRate::Display:
        rate_ = displayHz;
        break;
    }
}

void PaceGovernor::configure(FrameRate setting, double displayHz) {
    if (setting_ != setting) {
        restart(setting, displayHz);
        return;
    }
    if (std::abs(displayHz - display_) < 0.5) {
        return;
    }
    if (setting == FrameRate::Auto && !settled()) {
        restart(setting, displayHz);
        return;
    }
    display_ = displayHz;
    rate_ = setting == FrameRate::Display ? displayHz : std::min(rate_, displayHz);
}

void PaceGovernor::drawn(double interval) {
    drawnSeconds_ += interval;
    ++frames_;
    // At a rate of 60, late means over 20.8 ms.
    if (interval > kLate / rate_) {
        ++late_;
        // The frame took at least the interval less the display period it may have waited for.
        beyondScale_ += (interval - 1 / display_) * floorCost_ > 1 / rate_ ? 1 : 0;
    }
    // Checked before the window is full, so eight late frames act at once.
    if (late_ >= kLateToDrop) {
        giveWay();
        return;
    }
    if (frames_ < kWindow) {
        return;
    }
    sinceRise_ = std::min(sinceRise_ + 1, kRiseUndoneWithin + 1);
    if (late_ <= 1) {
        if (++clean_ >= cleanToRaise_ && scaleSteps_ < kScaleSteps) {
            // With a first step of 8, the scale climbs 6, 7, 8, then 10.
            scaleSteps_ = scaleSteps_ < firstSteps_ ? scaleSteps_ + 1 : kScaleSteps;
            clean_ = 0;
            sinceRise_ = 0;
        }
    } else {
        clean_ = 0;
    }
    frames_ = late_ = beyondScale_ = 0;
}

void PaceGovernor::giveWay() {
    if (sinceRise_ <= kRiseUndoneWithin) {
        cleanToRaise_ = std::min(cleanToRaise_ * 2, kMostCleanToRaise);
    }
    if (!settled() && rate_ > 60.5) {
        rate_ = 60;
    } else if (!settled() && rate_ > 30.5 && beyondScale_ * 2 > late_) {
        // Reached only when more than half the late frames were beyond the scale's help.
        rate_ = 30;
    } else if (int lower = std::min(scaleSteps_ - 1, firstSteps_); lower >= kMinScaleSteps) {
        scaleSteps_ = lower;
    } else if (!settled() && rate_ > 30.5) {
        rate_ = 30;
    }
    frames_ = late_ = clean_ = beyondScale_ = 0;
    sinceRise_ = kRiseUndoneWithin + 1;
}

bool IdleDraw::draw(const FrameFacts& f) {
    if (f.hidden) {
        // The first frame on screen again is drawn whatever it shows.
        drawn_.reset();
        view_ = ViewMotion::None;
        return false;
    }
    bool changed = !drawn_ || f.input || f.ui != drawn_->ui || f.width != drawn_->width ||
                   f.height != drawn_->height || f.loads != drawn_->loads || f.view != view_;
    view_ = f.view;
    if (changed) {
        changed_ = f.now;
    }
    // A backdrop frame comes due a little early rather than a tick late: frames run at kIdleHz when
    // idle, and at the paced rate its every fourth frame or so.
    bool backdropDue = f.view == ViewMotion::Backdrop && (!drawn_ || f.now - drawn_->now >= 0.9 / kIdleHz);
    bool want = f.view == ViewMotion::Live || changed || busy(f.now) || backdropDue;
    if (want) {
        // Only drawn frames become the reference, so a UI or size difference is measured against
        // what is on screen.
        drawn_ = f;
    }
    return want;
}

// Relies on the view stored by the latest draw().
bool IdleDraw::busy(double now) const {
    return view_ == ViewMotion::Live || (changed_ && now - *changed_ < kSettleSeconds);
}

} // namespace sw
