// The frame pacer's decisions, fed with tables of ticks, frame intervals and frame facts.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/FramePacing.h"

namespace sw {
namespace {

// The display's ticks over `seconds`, a little early or late in turn as real ones are.
std::vector<double> ticks(double hz, double seconds) {
    std::vector<double> out;
    for (int i = 0; i < hz * seconds; ++i) {
        out.push_back(i / hz + ((i % 3) - 1) * 0.0004);
    }
    return out;
}

TEST(FrameSkipper, HoldsRatesUnderTheDisplaysAndRunsEveryTickAtOrAboveIt) {
    struct Case {
        double display, target;
        int perSecond;
        // The most display ticks that go by between two frames.
        int mostApart;
    };
    for (const Case& c :
         {Case{60, 60, 60, 1}, Case{60, 30, 30, 2}, Case{60, 15, 15, 4}, Case{120, 60, 60, 2},
          Case{120, 30, 30, 4}, Case{144, 60, 60, 3}, Case{60, 144, 60, 1}, Case{50, 60, 50, 1}}) {
        SCOPED_TRACE(std::to_string(c.display) + " Hz display, " + std::to_string(c.target) + " wanted");
        FrameSkipper s;
        s.setRates(c.display, c.target);
        std::vector<double> t = ticks(c.display, 4);
        std::vector<std::size_t> ran;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (s.due(t[i])) {
                s.ran(t[i]);
                ran.push_back(i);
            }
        }
        EXPECT_NEAR(static_cast<double>(ran.size()) / 4, c.perSecond, 1);
        int most = 0;
        for (std::size_t i = 1; i < ran.size(); ++i) {
            most = std::max(most, static_cast<int>(ran[i] - ran[i - 1]));
        }
        EXPECT_EQ(most, c.mostApart);
    }
}

TEST(FrameSkipper, AFrameLateByAHitchDoesNotBringABurstToCatchUp) {
    FrameSkipper s;
    s.setRates(60, 30);
    s.ran(0);
    // The next frame ran 0.2 s late (a scene load): the one after comes an interval later, not at once.
    ASSERT_TRUE(s.due(0.2));
    s.ran(0.2);
    EXPECT_FALSE(s.due(0.2 + 1.0 / 60));
    EXPECT_TRUE(s.due(0.2 + 2.0 / 60));
    // What a desktop loop sleeps after a frame: up to half a display period before the next is due.
    EXPECT_NEAR(s.untilDue(0.2), 2.0 / 60 - 0.5 / 60, 1e-9);
    // A faster rate counts from the frame that ran last: an idle loop woken to 60 runs its next frame
    // a sixtieth after, not at the idle deadline.
    s.setRates(60, 60);
    EXPECT_TRUE(s.due(0.2 + 1.0 / 60));
}

TEST(DisplayRate, FindsTheRefreshRateFromTicksThatSomeSlowFramesStretch) {
    struct Case {
        double hz;
        double expected;
    };
    for (const Case& c : {Case{60, 60}, Case{59.94, 60}, Case{90, 90}, Case{120, 120}, Case{144, 144},
                          Case{75, 75}, Case{30, 30}}) {
        SCOPED_TRACE(c.hz);
        DisplayRate d;
        double t = 0;
        for (int i = 0; i < 64; ++i) {
            // Every third frame took too long and missed a tick.
            t += (i % 3 == 0 ? 2 : 1) / c.hz + ((i % 2) ? 0.0003 : -0.0003);
            d.tick(t);
            // A hidden page's gap is no tick of the display.
            if (i == 40) {
                t += 3;
            }
        }
        EXPECT_EQ(d.hz(), c.expected);
    }
    DisplayRate fresh;
    for (double t : {0.0, 1 / 120.0, 2 / 120.0}) {
        fresh.tick(t);
    }
    EXPECT_EQ(fresh.hz(), DisplayRate::kAssumedHz) << "too few ticks to tell";
}

// A device that draws a frame in `cost(scale)` seconds, paced at the governor's rate on a display of
// `displayHz`: each interval is the rate's, or the whole display periods the frame took.
template <class Cost> double interval(const PaceGovernor& g, double displayHz, Cost cost) {
    double period = 1 / displayHz;
    double took = std::ceil(cost(g.scale()) / period - 1e-9) * period;
    return std::max(took, std::round(displayHz / g.rate()) * period);
}

// The (rate, scale) the governor moved through over `seconds` of drawing.
template <class Cost>
std::vector<std::pair<double, float>> run(PaceGovernor& g, FrameRate setting, double displayHz,
                                          double seconds, Cost cost) {
    std::vector<std::pair<double, float>> steps;
    for (double t = 0; t < seconds;) {
        g.configure(setting, displayHz);
        double dt = interval(g, displayHz, cost);
        g.drawn(dt);
        t += dt;
        if (steps.empty() || steps.back() != std::pair{g.rate(), g.scale()}) {
            steps.emplace_back(g.rate(), g.scale());
        }
    }
    return steps;
}

using Steps = std::vector<std::pair<double, float>>;

TEST(PaceGovernor, TheScaleGivesWayBeforeTheRateAndOnlyAutomaticLowersTheRate) {
    // Far too slow at any scale: 40 ms a frame.
    auto slow = [](float) { return 0.040; };
    struct Case {
        const char* what;
        FrameRate setting;
        double display;
        Steps expected;
        // The highest share the device says a first step pays at (Window::firstPaceStep), and what a
        // frame at the floor costs there (Window::paceFloorCost).
        float firstStep = 1;
        double floorCost = 0;
    };
    for (const Case& c : {
             Case{"automatic at 60 Hz",
                  FrameRate::Auto,
                  60,
                  {{60, 1.0f}, {60, 0.9f}, {60, 0.8f}, {60, 0.7f}, {60, 0.6f}, {30, 0.6f}}},
             Case{"automatic at 120 Hz falls to 60 before the scale moves",
                  FrameRate::Auto,
                  120,
                  {{120, 1.0f}, {60, 1.0f}, {60, 0.9f}, {60, 0.8f}, {60, 0.7f}, {60, 0.6f}, {30, 0.6f}}},
             Case{"60 chosen stays 60",
                  FrameRate::Sixty,
                  60,
                  {{60, 1.0f}, {60, 0.9f}, {60, 0.8f}, {60, 0.7f}, {60, 0.6f}}},
             Case{"the display's rate chosen stays",
                  FrameRate::Display,
                  120,
                  {{120, 1.0f}, {120, 0.9f}, {120, 0.8f}, {120, 0.7f}, {120, 0.6f}}},
             Case{"steps that do not pay are passed over",
                  FrameRate::Auto,
                  60,
                  {{60, 1.0f}, {60, 0.7f}, {60, 0.6f}, {30, 0.6f}},
                  0.7f},
             Case{"where no step pays, the automatic rate gives way at once",
                  FrameRate::Auto,
                  120,
                  {{120, 1.0f}, {60, 1.0f}, {30, 1.0f}},
                  0},
             Case{"frames the floor could not bring on time lower the automatic rate first",
                  FrameRate::Auto,
                  60,
                  {{60, 1.0f}, {30, 1.0f}, {30, 0.7f}, {30, 0.6f}},
                  0.7f,
                  0.8},
             Case{"where no step pays and 60 is chosen, nothing gives way",
                  FrameRate::Sixty,
                  60,
                  {{60, 1.0f}},
                  0},
         }) {
        SCOPED_TRACE(c.what);
        PaceGovernor g;
        g.firstStep(c.firstStep);
        g.floorCost(c.floorCost);
        Steps steps = run(g, c.setting, c.display, 4, slow);
        // At 30, 40 ms frames still miss: the scale stays at its floor rather than rising.
        EXPECT_EQ(steps, c.expected);
    }
    // Frames the floor can bring on time keep the rate and give up scale.
    PaceGovernor near;
    near.firstStep(0.7f);
    near.floorCost(0.8);
    EXPECT_EQ(run(near, FrameRate::Auto, 60, 2, [](float scale) { return scale > 0.65f ? 0.018 : 0.013; }),
              (Steps{{60, 1.0f}, {60, 0.7f}, {60, 0.6f}}));
    // A device that holds its display's rate keeps it, at the player's full scale.
    PaceGovernor fast;
    EXPECT_EQ(run(fast, FrameRate::Auto, 120, 20, [](float) { return 0.005; }), (Steps{{120, 1.0f}}));
    EXPECT_TRUE(fast.settled());
}

TEST(PaceGovernor, TheAutomaticRateSettlesInTheFirstSecondsAndLaterOnlyTheScaleMoves) {
    PaceGovernor g;
    // On time for the first seconds, then the game gets heavier than the device can draw at 60.
    run(g, FrameRate::Auto, 60, PaceGovernor::kSettleSeconds + 1, [](float) { return 0.010; });
    ASSERT_TRUE(g.settled());
    Steps later = run(g, FrameRate::Auto, 60, 5, [](float) { return 0.040; });
    EXPECT_EQ(later.back(), (std::pair{60.0, PaceGovernor::kMinScale}));
    // Choosing another rate starts over from the player's full scale.
    g.configure(FrameRate::Thirty, 60);
    EXPECT_EQ(g.rate(), 30);
    EXPECT_EQ(g.scale(), 1.0f);
}

TEST(PaceGovernor, TheScaleComesBackWithHeadroomAndDoesNotHuntAtTheEdge) {
    struct Case {
        const char* what;
        float firstStep;
        // Holds 60 only at this share of the scale or below, in a minute and a half of play.
        float edge;
        std::vector<float> firstScales;
        float pastEdge;
    };
    for (const Case& c : {
             Case{"every step pays", 1, 0.8f, {0.6f, 0.7f, 0.8f, 0.9f, 0.8f}, 0.9f},
             Case{"a rise from the first step that pays goes straight back to the whole scale",
                  0.7f,
                  0.7f,
                  {0.6f, 0.7f, 1.0f, 0.7f, 1.0f},
                  1.0f},
         }) {
        SCOPED_TRACE(c.what);
        auto edge = [&](float scale) { return scale > c.edge + 0.05f ? 0.020 : 0.012; };
        PaceGovernor g;
        g.firstStep(c.firstStep);
        run(g, FrameRate::Sixty, 60, 3, [](float) { return 0.040; });
        ASSERT_EQ(g.scale(), PaceGovernor::kMinScale);
        Steps steps = run(g, FrameRate::Sixty, 60, 90, edge);
        std::vector<float> scales;
        for (const auto& s : steps) {
            scales.push_back(s.second);
        }
        // Up from the floor to the edge, one step at a time...
        ASSERT_GE(scales.size(), 5u);
        EXPECT_EQ(std::vector(scales.begin(), scales.begin() + 5), c.firstScales);
        // ...then each try past the edge waits twice as long as the one before: a handful in 90 s.
        int tries = static_cast<int>(std::count(scales.begin(), scales.end(), c.pastEdge));
        EXPECT_GE(tries, 2);
        EXPECT_LE(tries, 5);
        EXPECT_EQ(scales.back(), c.edge);
    }
}

// One frame's facts: at `now`, showing `view`, with the UI's hash `ui`.
FrameFacts at(double now, ViewMotion view, std::uint64_t ui = 1) {
    return {.now = now, .ui = ui, .width = 800, .height = 360, .loads = 1, .view = view};
}

// How many of `seconds` of frames at `hz` (from `from`) are drawn.
int drawnOf(IdleDraw& d, double from, double seconds, double hz, ViewMotion view) {
    int drawn = 0;
    for (int i = 0; i < seconds * hz; ++i) {
        drawn += d.draw(at(from + i / hz, view)) ? 1 : 0;
    }
    return drawn;
}

TEST(IdleDraw, APausedGameAndAnIdleMenuDrawOnlyWhatChanges) {
    // A paused game at 60 frames a second: the first half second (the change settling), then nothing.
    IdleDraw paused;
    EXPECT_EQ(drawnOf(paused, 0, 0.5, 60, ViewMotion::Still), 30);
    EXPECT_EQ(drawnOf(paused, 0.5, 2, 60, ViewMotion::Still), 0);
    EXPECT_FALSE(paused.busy(2.5)) << "an idle loop may run its frames slowly";
    struct Change {
        const char* what;
        FrameFacts facts;
    };
    FrameFacts base = at(3, ViewMotion::Still);
    auto with = [&](auto edit) {
        FrameFacts f = base;
        edit(f);
        return f;
    };
    double now = 3;
    for (const Change& c : {
             Change{"input", with([](FrameFacts& f) { f.input = true; })},
             Change{"a label", with([](FrameFacts& f) { f.ui = 2; })},
             Change{"the screen's size", with([](FrameFacts& f) { f.width = 360; })},
             Change{"a scene load", with([](FrameFacts& f) { f.loads = 2; })},
             Change{"play going on", with([](FrameFacts& f) { f.view = ViewMotion::Live; })},
         }) {
        SCOPED_TRACE(c.what);
        IdleDraw d;
        drawnOf(d, 0, 2, 60, ViewMotion::Still);
        FrameFacts f = c.facts;
        f.now = now;
        EXPECT_TRUE(d.draw(f));
        EXPECT_TRUE(d.busy(now)) << "frames come at the full rate again";
    }
    // A world in play draws every frame; the menu's backdrop, idle, a quarter of them.
    IdleDraw live;
    EXPECT_EQ(drawnOf(live, 0, 2, 60, ViewMotion::Live), 120);
    EXPECT_TRUE(live.busy(2));
    IdleDraw menu;
    drawnOf(menu, 0, IdleDraw::kSettleSeconds, 60, ViewMotion::Backdrop);
    EXPECT_NEAR(drawnOf(menu, 1, 2, 60, ViewMotion::Backdrop), 2 * IdleDraw::kIdleHz, 1);
    EXPECT_EQ(drawnOf(menu, 3, 2, IdleDraw::kIdleHz, ViewMotion::Backdrop), 2 * IdleDraw::kIdleHz)
        << "an idle loop's every frame";
}

TEST(IdleDraw, AHiddenWindowDrawsNothingAndItsFirstFrameBackIsDrawn) {
    IdleDraw d;
    drawnOf(d, 0, 1, 60, ViewMotion::Live);
    FrameFacts hidden = at(1, ViewMotion::Live);
    hidden.hidden = true;
    for (int i = 0; i < 10; ++i) {
        hidden.now = 1 + i / 60.0;
        EXPECT_FALSE(d.draw(hidden));
    }
    EXPECT_FALSE(d.busy(hidden.now)) << "a hidden window's loop idles";
    EXPECT_TRUE(d.draw(at(5, ViewMotion::Still))) << "shown again, though nothing else changed";
}

} // namespace
} // namespace sw
