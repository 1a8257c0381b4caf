// The play scene's costs: loading "Game" (creation hooks, placement, dressing, navigation bake) and a
// headless frame with two enemy ships chasing and firing at the player.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "chart/Map.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "support/Harness.h"
#include "support/Sailing.h"
#include "world/IslandSpawner.h"
#ifdef SALTWIND_WINDOW
#include "app/Paths.h"
#include "platform/Window.h"
#endif

namespace sw {
namespace {

void BM_GameLoad(benchmark::State& state) {
    test::Harness h({.seed = 3});
    for (auto _ : state) {
        IslandSpawner::shipwreckAmount = 0;
        h.load("Game");
    }
}
BENCHMARK(BM_GameLoad)->Unit(benchmark::kMillisecond);


void BM_GameFrameTwoEnemies(benchmark::State& state) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.advance(10.5);
    test::gatherEnemies(h);
    h.step(30);
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        h.runtime().frame(1.0 / 60.0);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (frames.size() % 600 == 0) {
            // Keep the fight going: the player's hull would sink, and the enemies drift away.
            test::gatherEnemies(h);
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["worst_ms"] = frames.back();
    int ships = 0;
    for (const auto& slot : Map::enemies) {
        ships += static_cast<bool>(slot);
    }
    state.counters["enemies"] = ships;
}
BENCHMARK(BM_GameFrameTwoEnemies)->Unit(benchmark::kMicrosecond);

// What the end-of-frame commit of the profile costs a frame of "Game": frames in turn change the coins
// (and so commit, a whole atomic save with its fsyncs, to the temporary folder's disk) or change nothing,
// and the two sets' shortest, median and longest frames are compared.
void BM_GameFrameCommittingTheProfile(benchmark::State& state) {
    test::Harness h({.seed = 3});
    h.load("Game");
    h.advance(2);
    std::vector<double> committing;
    std::vector<double> plain;
    int coins = 0;
    for (auto _ : state) {
        const bool writes = committing.size() <= plain.size();
        if (writes) {
            h.runtime().prefs().setInt("Coin", ++coins);
        }
        auto start = std::chrono::steady_clock::now();
        h.runtime().frame(1.0 / 60.0);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        (writes ? committing : plain).push_back(ms);
    }
    std::sort(committing.begin(), committing.end());
    std::sort(plain.begin(), plain.end());
    if (plain.empty()) {
        return;
    }
    auto figures = [&state](const char* name, double with, double without) {
        state.counters[std::string(name) + "_commit_ms"] = with;
        state.counters[std::string(name) + "_plain_ms"] = without;
        state.counters[std::string(name) + "_ratio"] = with / without;
    };
    figures("min", committing.front(), plain.front());
    figures("median", committing[committing.size() / 2], plain[plain.size() / 2]);
    figures("max", committing.back(), plain.back());
}
BENCHMARK(BM_GameFrameCommittingTheProfile)->Unit(benchmark::kMicrosecond);

#ifdef SALTWIND_WINDOW
// One frame of "Game" drawn offscreen at the size given by the arguments (width, height), the GPU
// waited for; the draw calls are those of that frame.
void BM_GameRenderFrame(benchmark::State& state) {
    test::Harness h({.seed = 3});
    WindowOptions o;
    o.offscreen = true;
    o.fontDirs = fontFolders();
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    Window::Open opened = Window::open(o);
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    Window& window = *opened.window;
    h.load("Game");
    h.advance(10.5);
    test::gatherEnemies(h);
    window.pumpEvents(h.runtime());
    h.step(30);
    window.render(h.runtime());
    window.finish();
    for (auto _ : state) {
        window.render(h.runtime());
        window.finish();
    }
    state.counters["draw_calls"] = window.stats().drawCalls;
    state.counters["triangles"] = window.stats().triangles;
}
BENCHMARK(BM_GameRenderFrame)->Args({1280, 720})->Args({2400, 1080})->Unit(benchmark::kMillisecond);
#endif

} // namespace
} // namespace sw
