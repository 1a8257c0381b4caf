// Throwaway: screenshots with every frame drawn (not committed).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include "app/Autopilot.h"
#include "app/Paths.h"
#include "platform/Runtime.h"
#include "platform/Window.h"
#include "support/Harness.h"
#include "support/Sailing.h"
namespace sw {
namespace {
// Steps the scene chosen by the view through a seeded harness, draws only some of the frames
// offscreen, and saves the last picture as a PNG under SHOTDIR.
void BM_ShotTmp(benchmark::State& state) {
    const char* dir = std::getenv("SHOTDIR");
    if (!dir) { state.SkipWithError("no SHOTDIR"); return; }
    int w = static_cast<int>(state.range(0)), hgt = static_cast<int>(state.range(1)), view = static_cast<int>(state.range(2));
    test::Harness h({.seed = 3});
    WindowOptions o; o.fontDirs = fontFolders(); o.offscreen = true; o.width = w; o.height = hgt;
    Window::Open opened = Window::open(o);
    Window& window = *opened.window;
    h.load(view == 3 ? "Menu" : view == 4 ? "Store" : "Game");
    std::unique_ptr<Autopilot> pilot;
    if (view == 1) pilot = std::make_unique<Autopilot>(h.runtime());
    for (auto _ : state) {
        int frames = view == 1 ? 2400 : view == 2 ? 700 : 200;
        for (int i = 0; i < frames; ++i) {
            // The pilot's taps and stick moves must reach the input before the step that reacts to
            // them.
            if (pilot) pilot->beforeFrame();
            // This leaves 70 of the 700 frames to play out, all drawn.
            if (view == 2 && i == 630) test::gatherEnemies(h);
            window.pumpEvents(h.runtime());
            h.step();
            // A 200-frame run draws frames 0 and 50, then 80 to 199.
            if (i >= frames - 120 || i % 50 == 0) window.render(h.runtime());
        }
        window.render(h.runtime());
        // Height is not in the name, so sizes sharing a width would overwrite each other; view 2
        // at 2400 gives v2-2400.png.
        window.writePng(std::string(dir) + "/v" + std::to_string(view) + "-" + std::to_string(w) + ".png");
    }
}
BENCHMARK(BM_ShotTmp)->ArgsProduct({{1280}, {720}, {0, 1, 2, 3, 4}})->Iterations(1);
BENCHMARK(BM_ShotTmp)->ArgsProduct({{2400}, {1080}, {0, 1, 2, 3, 4}})->Iterations(1);
}
}
