// The renderer's costs on this machine's OpenGL ES (Mesa llvmpipe where there is no GPU): one frame of
// the "Demo" scene at 1280x720 (its sea, about sixty meshes, a corner view and forty-odd UI elements),
// with the draw calls it took; and the UI's own per-frame work, layout plus hit testing, headless.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"
#include "support/Harness.h"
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
    o.offscreen = true;
    o.fontDirs = fontFolders();
    o.width = 1280;
    o.height = 720;
    o.samples = static_cast<int>(state.range(0));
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
