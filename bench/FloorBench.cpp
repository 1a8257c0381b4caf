// The floor under a frame of the game on this machine's OpenGL ES (FloorFrame.h): the least any frame
// pays at a size. bench-table sets the game's steady frames beside it: how far above the floor the game
// draws.
#include <benchmark/benchmark.h>

#ifdef SALTWIND_WINDOW
#include <algorithm>
#include <chrono>
#include <vector>

#include "CpuClock.h"
#include "FloorFrame.h"
#include "app/Paths.h"
#include "platform/Window.h"
#include "platform/ui/Font.h"

namespace sw {
namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// range(0) x range(1) pixels; the median of 120 frames after two, each timed to the GPU's end.
void BM_FloorFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    WindowOptions o;
    o.fontDirs = fontFolders();
    o.offscreen = true;
    o.width = width;
    o.height = height;
    o.quality.samples = 0;
    o.quality.renderScale = 1;
    Window::Open opened = Window::open(o);
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    Window& window = *opened.window;
    // The window's context is current from here on: the floor draws on it directly.
    FontLoad font = loadFont(fontFolders());
    FloorFrame floor;
    if (std::string error = font.atlas ? floor.init(font.atlas, width, height) : font.error; !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> frames;
    double drawingCpu = 0, rasterCpu = 0;
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < 122; ++i) {
            // The rasteriser's clock is read outside the timed frame: reading it takes a while.
            const double raster = bench::rasterThreadsCpuMs();
            auto start = std::chrono::steady_clock::now();
            const double drawing = bench::threadCpuMs();
            floor.draw();
            const double drawn = bench::threadCpuMs();
            window.finish();
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (i >= 2) {
                frames.push_back(ms);
                drawingCpu += drawn - drawing;
                rasterCpu += bench::rasterThreadsCpuMs() - raster;
            }
        }
    }
    if (!floor.onWindow()) {
        state.SkipWithError("the window has no depth buffer: the quad was not drawn straight onto it");
        return;
    }
    state.counters["median_ms"] = median(frames);
    state.counters["draw_calls"] = floor.drawCalls();
    state.counters["ui_quads"] = floor.uiQuads();
    // Per frame on average, as the game's steady frames report them.
    const double n = std::max<double>(static_cast<double>(frames.size()), 1);
    state.counters["drawing_cpu_ms"] = drawingCpu / n;
    state.counters["raster_cpu_ms"] = rasterCpu / n;
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_FloorFrame)->Args({1280, 720})->Args({2400, 1080})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sw
#endif
