// The renderer's costs on this machine's OpenGL ES (Mesa llvmpipe where there is no GPU): one frame of
// the "Demo" scene at 1280x720 (its sea, about sixty meshes, a corner view and forty-odd UI elements),
// with the draw calls it took; the steady state of the play scene in three views (the harbour at the
// start, the open sea under the autopilot, a fight with both enemies) at two sizes, and its three
// kinds of shadows against each other over the same frames, the UI's share of those frames and what each of
// the frame pacer's render-scale steps costs beside the full scale; the most draw
// calls of any frame in a minute of autopilot; and the UI's own per-frame work, layout plus hit
// testing, headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "CpuClock.h"
#include "app/Autopilot.h"
#include "app/FramePacing.h"
#include "chart/Map.h"

#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/RenderSettings.h"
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

using bench::rasterThreadsCpuMs;
using bench::threadCpuMs;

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

// "Game" brought to one of three views: the harbour at the start, out of the harbour and under way to
// the first island of a voyage (the autopilot returned keeps it sailing), a fight with both enemies.
std::unique_ptr<Autopilot> enterView(test::Harness& h, View view) {
    h.load("Game");
    std::unique_ptr<Autopilot> pilot;
    if (view == View::OpenSea) {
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
    return pilot;
}

// One game step of 1/60 s in `view`, the `frame`th of a run.
void stepView(test::Harness& h, Window& window, View view, Autopilot* pilot, int frame) {
    if (pilot) {
        pilot->beforeFrame();
    }
    if (view == View::Fight && frame % 60 == 0) {
        test::gatherEnemies(h);
    }
    window.pumpEvents(h.runtime());
    h.step();
}

// Draws what the runtime shows and waits for the GPU; milliseconds. `drawingCpuMs`, when given, gains
// the drawing thread's CPU time for it: the draw lists, and a software rasteriser's vertex work, which
// its workers wait for.
double timedRender(Window& window, Runtime& runtime, double* drawingCpuMs = nullptr) {
    auto start = std::chrono::steady_clock::now();
    double cpu = threadCpuMs();
    window.render(runtime);
    if (drawingCpuMs) {
        *drawingCpuMs += threadCpuMs() - cpu;
    }
    window.finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// An offscreen window of state.range(0) x range(1) pixels with "Game" brought to view range(2) (and
// the autopilot that keeps it sailing there); null, the benchmark skipped, when no window opens.
std::unique_ptr<Window> openInView(benchmark::State& state, test::Harness& h, std::optional<ShadowKind> shadows,
                                   std::unique_ptr<Autopilot>& pilot) {
    WindowOptions o;
    o.fontDirs = fontFolders();
    o.offscreen = true;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.quality.shadows = shadows;
    Window::Open opened = Window::open(o);
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return nullptr;
    }
    pilot = enterView(h, static_cast<View>(state.range(2)));
    return std::move(opened.window);
}

// The steady state of "Game" at the default quality: state.range(0) x range(1) pixels, range(2) the
// view, range(3) the shadows (0 off, 1 blobs, 2 the sun's shadow map). The game steps 1/60 s between
// frames; each frame's drawing is timed to the GPU's end, and the median of 120 frames after two
// untimed ones is the figure. Beside it, per frame on average: the drawing thread's CPU, the software
// rasteriser's workers' CPU (summed over them) and the triangles drawn.
void BM_GameSteadyFrame(benchmark::State& state) {
    test::Harness h({.seed = 3});
    std::unique_ptr<Autopilot> pilot;
    std::unique_ptr<Window> opened = openInView(state, h, static_cast<ShadowKind>(state.range(3)), pilot);
    if (!opened) {
        return;
    }
    Window& window = *opened;
    const auto view = static_cast<View>(state.range(2));
    std::vector<double> frames;
    int most = 0;
    double drawingCpu = 0, rasterCpu = 0, triangles = 0;
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < 122; ++i) {
            stepView(h, window, view, pilot.get(), i);
            double raster = rasterThreadsCpuMs();
            double ms = timedRender(window, h.runtime(), i >= 2 ? &drawingCpu : nullptr);
            if (i >= 2) {
                frames.push_back(ms);
                rasterCpu += rasterThreadsCpuMs() - raster;
                triangles += window.stats().triangles;
            }
            most = std::max(most, window.stats().drawCalls);
        }
    }
    auto perFrame = [&](double total) {
        return frames.empty() ? 0 : total / static_cast<double>(frames.size());
    };
    state.counters["median_ms"] = median(frames);
    state.counters["drawing_cpu_ms"] = perFrame(drawingCpu);
    state.counters["raster_cpu_ms"] = perFrame(rasterCpu);
    state.counters["triangles"] = perFrame(triangles);
    state.counters["draw_calls"] = most;
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_GameSteadyFrame)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}, {1, 2, 0}})
    ->ArgsProduct({{2400}, {1080}, {0, 1, 2}, {1, 2, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One game step drawn N ways, in an order that turns round from step to step so that a drifting
// machine slows them all alike: `ready(k)` sets way k up before its drawing is timed to the GPU's end,
// `after(k)` reads the window's figures right after it. The times by way; `drawing`, when given, gains
// each way's drawing-thread CPU.
template <std::size_t N, class Ready, class After>
std::array<double, N> drawnInTurn(test::Harness& h, Window& window, int step, Ready ready, After after,
                                  std::array<double, N>* drawing = nullptr) {
    std::array<double, N> t{};
    for (std::size_t j = 0; j < N; ++j) {
        const std::size_t k = (static_cast<std::size_t>(step) + j) % N;
        ready(k);
        t[k] = timedRender(window, h.runtime(), drawing ? &(*drawing)[k] : nullptr);
        after(k);
    }
    return t;
}

// One game step drawn with a part of the frame shown and without it (drawnInTurn). `show(on)` switches
// the part; `afterShown()` reads the window's figures right after the drawing with it. The part is left
// shown. The two times, {without, with}; `drawingAdded`, when given, gains what the part added to the
// drawing thread's CPU (a software rasteriser's vertex work and binning, which its workers wait for).
template <class Show, class AfterShown>
std::array<double, 2> drawnWithAndWithout(test::Harness& h, Window& window, int step, Show show,
                                          AfterShown afterShown,
                                          std::vector<double>* drawingAdded = nullptr) {
    std::array<double, 2> drawing{};
    auto t = drawnInTurn<2>(
        h, window, step, [&](std::size_t k) { show(k == 1); },
        [&](std::size_t k) {
            if (k == 1) {
                afterShown();
            }
        },
        &drawing);
    if (drawingAdded) {
        drawingAdded->push_back(drawing[1] - drawing[0]);
    }
    show(true);
    return t;
}

// The three kinds of shadows over the very same frames, so that a shared, noisy machine slows them
// alike: each game step of view range(2) at range(0) x range(1) is drawn once with each kind, in an
// order that turns round from step to step, each timed to the GPU's end. range(3) 0 hides the UI
// while drawing (the 3D views alone), 1 draws whole frames. The figures: each kind's median
// milliseconds and the medians of the frame-by-frame ratios.
void BM_ShadowKinds(benchmark::State& state) {
    test::Harness h({.seed = 3});
    std::unique_ptr<Autopilot> pilot;
    std::unique_ptr<Window> opened = openInView(state, h, std::nullopt, pilot);
    if (!opened) {
        return;
    }
    Window& window = *opened;
    const auto view = static_cast<View>(state.range(2));
    const bool hideUi = state.range(3) == 0;
    constexpr ShadowKind kKinds[] = {ShadowKind::Off, ShadowKind::Blob, ShadowKind::Map};
    std::vector<double> ms[3], blobToOff, mapToOff, mapToBlob;
    for (auto _ : state) {
        for (int i = 0; i < 62; ++i) {
            stepView(h, window, view, pilot.get(), i);
            // Found again each step: the autopilot may have sailed into another scene.
            GameObject* canvas = hideUi ? h.scene().find("Canvas") : nullptr;
            auto t = drawnInTurn<3>(
                h, window, i,
                [&](std::size_t k) {
                    h.runtime().renderSettings().shadows = kKinds[k];
                    if (canvas) {
                        canvas->setActive(false);
                    }
                },
                [&](std::size_t) {
                    if (canvas) {
                        canvas->setActive(true);
                    }
                });
            if (i < 2) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                ms[k].push_back(t[k]);
            }
            blobToOff.push_back(t[1] / t[0]);
            mapToOff.push_back(t[2] / t[0]);
            mapToBlob.push_back(t[2] / t[1]);
        }
    }
    state.counters["off_ms"] = median(ms[0]);
    state.counters["blob_ms"] = median(ms[1]);
    state.counters["map_ms"] = median(ms[2]);
    state.counters["blob_vs_off"] = median(blobToOff);
    state.counters["map_vs_off"] = median(mapToOff);
    state.counters["map_vs_blob"] = median(mapToBlob);
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_ShadowKinds)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}, {0, 1}})
    ->ArgsProduct({{2400}, {1080}, {0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// What the UI costs of a frame, over the very same frames: each game step of view range(2) at range(0)
// x range(1) is drawn with the UI and without it (RenderSettings::ui, which leaves the UI's state as it
// was), in an order that turns round from step to step, each timed to the GPU's end after a second
// untimed. The figures: the medians of both, the medians of the frame-by-frame share, 1 - without /
// with, and of the UI's own milliseconds, with - without, and how often the UI's still layer was drawn
// again.
void BM_UiShare(benchmark::State& state) {
    test::Harness h({.seed = 3});
    std::unique_ptr<Autopilot> pilot;
    std::unique_ptr<Window> opened = openInView(state, h, ShadowKind::Blob, pilot);
    if (!opened) {
        return;
    }
    Window& window = *opened;
    const auto view = static_cast<View>(state.range(2));
    std::vector<double> with, without, share, uiMs;
    int layerDrawn = 0;
    // A second of frames drawn untimed first, long enough for the UI's still layer to form: the state
    // a player's frames are in.
    constexpr int kUntimed = 62;
    for (auto _ : state) {
        for (int i = 0; i < kUntimed + 120; ++i) {
            stepView(h, window, view, pilot.get(), i);
            auto t = drawnWithAndWithout(
                h, window, i, [&](bool on) { h.runtime().renderSettings().ui = on; },
                [&] { layerDrawn += i >= kUntimed && window.stats().uiLayerDrawn ? 1 : 0; });
            if (i < kUntimed) {
                continue;
            }
            without.push_back(t[0]);
            with.push_back(t[1]);
            share.push_back(1 - t[0] / t[1]);
            uiMs.push_back(t[1] - t[0]);
        }
    }
    state.counters["with_ms"] = median(with);
    state.counters["without_ms"] = median(without);
    state.counters["ui_share"] = median(share);
    state.counters["ui_ms"] = median(uiMs);
    // Frames of the 120 in which the UI's still layer was drawn again.
    state.counters["layer_drawn"] = layerDrawn;
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_UiShare)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}})
    ->ArgsProduct({{2400}, {1080}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// What each of the frame pacer's render-scale steps costs against the full-scale frame, over the very
// same frames: each game step of view range(2) at range(0) x range(1) is drawn at every share of the
// render scale the pacer can step to (PaceGovernor: tenths, 1 down to its floor), in an order that turns
// round from step to step, each timed to the GPU's end after a second untimed (a new share makes its
// target anew). The figures: each share's median milliseconds and the median of its frame-by-frame
// ratio to the full scale; a step the pacer takes must come out below 1.
void BM_PaceScaleSteps(benchmark::State& state) {
    test::Harness h({.seed = 3});
    std::unique_ptr<Autopilot> pilot;
    std::unique_ptr<Window> opened = openInView(state, h, ShadowKind::Blob, pilot);
    if (!opened) {
        return;
    }
    Window& window = *opened;
    const auto view = static_cast<View>(state.range(2));
    constexpr int kShares = PaceGovernor::kScaleSteps - PaceGovernor::kMinScaleSteps + 1;
    auto shareOf = [](int k) {
        return static_cast<float>(PaceGovernor::kScaleSteps - k) / PaceGovernor::kScaleSteps;
    };
    std::array<std::vector<double>, kShares> ms, toFull;
    for (auto _ : state) {
        for (int i = 0; i < 62; ++i) {
            stepView(h, window, view, pilot.get(), i);
            auto t = drawnInTurn<kShares>(
                h, window, i,
                [&](std::size_t k) {
                    // Drawn once untimed: a new share makes its target anew.
                    window.setScaleShare(shareOf(static_cast<int>(k)));
                    window.render(h.runtime());
                    window.finish();
                },
                [](std::size_t) {});
            if (i < 2) {
                continue;
            }
            for (std::size_t k = 0; k < kShares; ++k) {
                ms[k].push_back(t[k]);
                toFull[k].push_back(t[k] / t[0]);
            }
        }
    }
    window.setScaleShare(1);
    for (int k = 0; k < kShares; ++k) {
        std::string share = std::to_string(PaceGovernor::kScaleSteps - k);
        state.counters["ms_" + share] = median(ms[static_cast<std::size_t>(k)]);
        if (k > 0) {
            state.counters["vs_full_" + share] = median(toFull[static_cast<std::size_t>(k)]);
        }
    }
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_PaceScaleSteps)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}})
    ->ArgsProduct({{2400}, {1080}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// What the minimap costs a frame: each game step of view range(2) at range(0) x range(1) is drawn
// with the minimap's camera and without it, in an order that turns round from step to step, each
// timed to the GPU's end. The figures: the median of the frame-by-frame ratios (with / without), each
// way's median milliseconds, the median and most draw calls of the frames with it, and the median of
// what it adds to the drawing thread's CPU.
void BM_MinimapShare(benchmark::State& state) {
    test::Harness h({.seed = 3});
    std::unique_ptr<Autopilot> pilot;
    std::unique_ptr<Window> opened = openInView(state, h, std::nullopt, pilot);
    if (!opened) {
        return;
    }
    Window& window = *opened;
    const auto view = static_cast<View>(state.range(2));
    std::vector<double> with, without, ratio, draws, drawingAdded;
    int most = 0;
    for (auto _ : state) {
        for (int i = 0; i < 122; ++i) {
            stepView(h, window, view, pilot.get(), i);
            // Found again each step: the autopilot may have sailed into another scene.
            GameObject* eye = h.scene().find("MinimapCamera");
            Camera* minimap = eye ? eye->getComponent<Camera>() : nullptr;
            auto t = drawnWithAndWithout(
                h, window, i,
                [&](bool on) {
                    if (minimap) {
                        minimap->setEnabled(on);
                    }
                },
                [&] {
                    if (i >= 2) {
                        draws.push_back(window.stats().drawCalls);
                        most = std::max(most, window.stats().drawCalls);
                    }
                },
                i >= 2 ? &drawingAdded : nullptr);
            if (i >= 2) {
                with.push_back(t[1]);
                without.push_back(t[0]);
                ratio.push_back(t[1] / t[0]);
            }
        }
    }
    state.counters["with_vs_without"] = median(ratio);
    state.counters["with_ms"] = median(with);
    state.counters["without_ms"] = median(without);
    state.counters["median_draw_calls"] = median(draws);
    state.counters["drawing_cpu_added_ms"] = median(drawingAdded);
    state.counters["draw_calls"] = most;
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_MinimapShare)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}})
    ->ArgsProduct({{2400}, {1080}, {0, 1, 2}})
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
