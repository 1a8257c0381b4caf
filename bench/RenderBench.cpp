// The renderer's costs on this machine's OpenGL ES (Mesa llvmpipe where there is no GPU): one frame of
// the "Demo" scene at 1280x720 (its sea, about sixty meshes, a corner view and forty-odd UI elements),
// with the draw calls it took; the steady state of the play scene in three views (the harbour at the
// start, the open sea under the autopilot, a fight with both enemies) at two sizes; the most draw
// calls of any frame in a minute of autopilot; and the UI's own per-frame work, layout plus hit
// testing, headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "chart/Map.h"

#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "support/Harness.h"
#include "support/Sailing.h"
#ifdef SALTWIND_WINDOW
#include "app/Paths.h"
#include "platform/Window.h"
#endif

namespace sw {
namespace {

int count(Scene& scene, auto predicate) {
    int n = 0;
    for (const auto& o : scene.objects()) {
        n += o->activeInHierarchy() && predicate(*o) ? 1 : 0;
    }
    return n;
}

#ifdef SALTWIND_WINDOW
// Draws one frame and waits for the GPU; state.range(0) is the multisampling.
void BM_RenderDemoFrame(benchmark::State& state) {
    test::Harness h;
    WindowOptions o;
    o.fontDirs = fontFolders();
    o.offscreen = true;
    o.width = 1280;
    o.height = 720;
    o.quality.samples = static_cast<int>(state.range(0));
    Window::Open opened = Window::open(o);
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    Window& window = *opened.window;
    h.load("Demo");
    h.step(2);
    window.render(h.runtime());
    window.finish();
    for (auto _ : state) {
        window.render(h.runtime());
        window.finish();
    }
    const FrameStats& s = window.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["cameras"] = s.cameras;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["meshes"] =
        count(h.scene(), [](GameObject& g) { return g.getComponent<MeshRenderer>() != nullptr; });
    state.counters["ui_elements"] =
        count(h.scene(), [](GameObject& g) { return g.getComponent<RectTransform>() != nullptr; });
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_RenderDemoFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

enum class View { Harbour, OpenSea, Fight };


// The steady state of "Game" at the default quality: state.range(0) x range(1) pixels, range(2) the
// view. The game steps 1/60 s between frames; each frame's drawing is timed to the GPU's end, and the
// median of 120 frames after two untimed ones is the figure.
void BM_GameSteadyFrame(benchmark::State& state) {
    test::Harness h({.seed = 3});
    WindowOptions o;
    o.fontDirs = fontFolders();
    o.offscreen = true;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.quality.shadows = state.range(3) != 0;
    Window::Open opened = Window::open(o);
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    Window& window = *opened.window;
    h.load("Game");
    const auto view = static_cast<View>(state.range(2));
    std::unique_ptr<Autopilot> pilot;
    if (view == View::OpenSea) {
        // Out of the harbour and under way to the first island of a voyage.
        pilot = std::make_unique<Autopilot>(h.runtime());
        for (int i = 0; i < 40 * 60; ++i) {
            pilot->beforeFrame();
            h.step();
        }
    } else if (view == View::Fight) {
        h.advance(10.5);
        test::gatherEnemies(h);
        h.step(30);
    }
    std::vector<double> frames;
    int most = 0;
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < 122; ++i) {
            if (pilot) {
                pilot->beforeFrame();
            }
            if (view == View::Fight && i % 60 == 0) {
                test::gatherEnemies(h);
            }
            window.pumpEvents(h.runtime());
            h.step();
            auto start = std::chrono::steady_clock::now();
            window.render(h.runtime());
            window.finish();
            if (i >= 2) {
                frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            most = std::max(most, window.stats().drawCalls);
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["draw_calls"] = most;
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_GameSteadyFrame)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}, {1, 0}})
    ->ArgsProduct({{2400}, {1080}, {0, 1, 2}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The most draw calls of any frame in a minute of autopilot from the harbour (its fights included),
// drawn small: the count does not depend on the size.
void BM_AutopilotMinuteDrawCalls(benchmark::State& state) {
    test::Harness h({.seed = 3});
    WindowOptions o;
    o.fontDirs = fontFolders();
    o.offscreen = true;
    o.width = 320;
    o.height = 180;
    Window::Open opened = Window::open(o);
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    Window& window = *opened.window;
    int most = 0;
    for (auto _ : state) {
        h.load("Game");
        Autopilot pilot(h.runtime());
        for (int i = 0; i < 60 * 60; ++i) {
            pilot.beforeFrame();
            window.pumpEvents(h.runtime());
            h.step();
            window.render(h.runtime());
            most = std::max(most, window.stats().drawCalls);
        }
    }
    state.counters["draw_calls"] = most;
}
BENCHMARK(BM_AutopilotMinuteDrawCalls)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

// Layout of every canvas plus one press-move-release of two fingers (the hit tests a busy frame sees).
void BM_UiLayoutAndHitTest(benchmark::State& state) {
    test::Harness h;
    h.load("Demo");
    h.step();
    Ui& ui = h.runtime().ui();
    Vec2 stick = h.centreOf("Canvas/Joystick");
    Vec2 fire = h.centreOf("Canvas/FireButton");
    for (auto _ : state) {
        ui.layout();
        ui.handle({{PointerEvent::Kind::Down, 1, ui.toScreen(stick)},
                   {PointerEvent::Kind::Down, 2, ui.toScreen(fire)},
                   {PointerEvent::Kind::Move, 1, ui.toScreen(stick + Vec2{40, -30})},
                   {PointerEvent::Kind::Up, 2, ui.toScreen(fire + Vec2{500, 0})},
                   {PointerEvent::Kind::Up, 1, ui.toScreen(stick)}});
        benchmark::DoNotOptimize(ui.hitTest(stick));
    }
    state.counters["ui_elements"] =
        count(h.scene(), [](GameObject& g) { return g.getComponent<RectTransform>() != nullptr; });
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sw
