// The floor under a frame of the game on this machine's OpenGL ES: the least any frame pays at a size,
// drawn straight onto the window with depth (as the 3D views draw when they are neither multisampled
// nor scaled) through the platform's GL device. One lit quad fills the window, then forty blended UI
// quads, about a HUD's worth, go over it through the UI's own renderer. bench-table sets the game's
// steady frames beside it: how far above the floor the game draws.
#include <benchmark/benchmark.h>

#ifdef SALTWIND_WINDOW
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/Paths.h"
#include "platform/Window.h"
#include "platform/render/gl/Device.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"

namespace sw {
namespace {

// Lit as the game lights a mesh, in short: the sun's diffuse light over the sky's ambient, and fog with
// distance. Each corner carries its world position and normal; the quad itself sits in clip space.
const char* kLitVs = SW_GLSL_HEADER R"(
layout(location = 0) in vec2 aClip;
layout(location = 1) in vec3 aWorld;
layout(location = 2) in vec3 aNormal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vWorld = aWorld;
    vNormal = aNormal;
    gl_Position = vec4(aClip, 0.5, 1.0);
}
)";
const char* kLitFs = SW_GLSL_HEADER R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uSun;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 base = vec3(0.10, 0.55, 0.60);
    float diffuse = max(dot(normalize(vNormal), -uSun), 0.0);
    vec3 lit = base * (vec3(0.45, 0.5, 0.6) + vec3(1.0, 0.95, 0.85) * diffuse);
    float fog = smoothstep(30.0, 120.0, length(vWorld - uEye));
    fragColor = vec4(mix(lit, vec3(0.75, 0.85, 0.9), fog), 1.0);
}
)";

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Forty rounded, outlined, half-transparent panels of 100 x 60 reference pixels in a grid over the
// window, scaled with its height as the canvas is.
UiDrawList uiQuads(int width, int height) {
    UiDrawList list;
    const float scale = static_cast<float>(height) / 720.0f;
    const float w = 100 * scale, h = 60 * scale;
    const float gapX = (static_cast<float>(width) - 8 * w) / 9,
                gapY = (static_cast<float>(height) - 5 * h) / 6;
    for (int i = 0; i < 40; ++i) {
        UiQuad q;
        q.sprite = Sprite::Rounded;
        q.rect = {gapX + static_cast<float>(i % 8) * (w + gapX),
                  gapY + static_cast<float>(i / 8) * (h + gapY), w, h};
        q.color = {0.08f, 0.16f, 0.3f, 0.7f};
        q.outlineColor = {1, 1, 1, 0.9f};
        q.radius = 12 * scale;
        q.outline = 2 * scale;
        list.quads.push_back(q);
    }
    return list;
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
    // The window's context is current from here on: draw on it directly.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Device device;
    device.configure(Quality{.level = QualityLevel::Medium, .samples = 0, .renderScale = 1});
    std::string error;
    GLuint lit = gl::buildProgram(kLitVs, kLitFs, "floor", error);
    FontLoad font = loadFont(fontFolders());
    UiRenderer ui;
    if (!lit || !font.atlas || !(error = ui.init(font.atlas)).empty()) {
        state.SkipWithError((error.empty() ? font.error : error).c_str());
        return;
    }
    // A stretch of sea seen from a ship's height: far at the top of the window, near at the bottom,
    // its normals leaning as the waves' would.
    const float corners[] = {
        -1, -1, -20, 0, 5,   -0.2f, 1, 0.1f,  //
        1,  -1, 20,  0, 5,   0.2f,  1, 0.1f,  //
        -1, 1,  -90, 0, 140, -0.1f, 1, -0.3f, //
        1,  1,  90,  0, 140, 0.1f,  1, -0.3f,
    };
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl::packedFloatAttributes({2, 3, 3});
    glBindVertexArray(0);
    UiDrawList quads = uiQuads(width, height);

    bool onWindow = true;
    gl::Counters counters;
    auto drawFrame = [&] {
        counters = {};
        device.beginScene(width, height);
        onWindow = onWindow && device.sceneOnWindow();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glUseProgram(lit);
        glUniform3f(glGetUniformLocation(lit, "uSun"), 0.3f, -0.8f, 0.5f);
        glUniform3f(glGetUniformLocation(lit, "uEye"), 0, 4, -6);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        counters.draw(GL_TRIANGLE_STRIP, 4);
        device.endScene();
        ui.draw(quads, width, height, counters);
        window.finish();
    };
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < 122; ++i) {
            auto start = std::chrono::steady_clock::now();
            drawFrame();
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (i >= 2) {
                frames.push_back(ms);
            }
        }
    }
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(lit);
    if (!onWindow) {
        state.SkipWithError("the window has no depth buffer: the quad was not drawn straight onto it");
        return;
    }
    state.counters["median_ms"] = median(frames);
    state.counters["draw_calls"] = counters.drawCalls;
    state.counters["ui_quads"] = ui.quads();
    state.SetLabel(window.rendererName());
}
BENCHMARK(BM_FloorFrame)->Args({1280, 720})->Args({2400, 1080})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sw
#endif
