// The floor under a frame of the web build: the least any frame of the game pays in this browser at
// the page's size, as bench/FloorBench.cpp is on the desktop's OpenGL ES. The page's canvas gets its
// WebGL2 context from the game's own window backend (the same attributes, the same canvas sizing at
// the device-pixel ratio), and each animation frame draws straight onto it with depth one lit quad
// that fills it, then forty blended UI quads, about a HUD's worth, through the UI's own renderer.
// scripts/web-bench.mjs sets the game page's steady frame beside it.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "app/Paths.h"
#include "platform/Window.h"
#include "platform/render/gl/Device.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"

namespace {

using namespace sw;

// Lit as the game lights a mesh, in short: the sun's diffuse light over the sky's ambient, and fog with
// distance. Each corner carries its world position and normal; the quad itself sits in clip space.
// The same shaders as the desktop's floor, so that both floors cost the same class of work.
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

// Forty rounded, outlined, half-transparent panels of 100 x 60 reference pixels in a grid over the
// canvas, scaled with its height as the game's canvas is.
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

// A stretch of sea seen from a ship's height: far at the top of the canvas, near at the bottom, its
// normals leaning as the waves' would.
constexpr float kCorners[] = {
    -1, -1, -20, 0, 5,   -0.2f, 1, 0.1f,  //
    1,  -1, 20,  0, 5,   0.2f,  1, 0.1f,  //
    -1, 1,  -90, 0, 140, -0.1f, 1, -0.3f, //
    1,  1,  90,  0, 140, 0.1f,  1, -0.3f,
};

struct Floor {
    std::unique_ptr<Window> window;
    gl::Device device;
    UiRenderer ui;
    UiDrawList quads;
    GLuint lit = 0, vao = 0, vbo = 0;
    GLint uSun = -1, uEye = -1;
    int width = 1, height = 1;
    long frames = 0;
    bool onWindow = true;
    gl::Counters counters;
};
std::unique_ptr<Floor> gFloor;

// The body is JavaScript, which the C++ formatter would mangle.
// clang-format off
// What the page drew, for scripts/web-bench.mjs: the frames so far, the canvas's size, whether the lit
// quad went straight onto the canvas with depth, the last frame's draw calls and UI quads, the GL's
// name; or why nothing draws.
EM_JS(void, swFloorReport, (long frames, int width, int height, int onWindow, int drawCalls, int uiQuads,
                            const char* renderer, const char* error), {
    globalThis.floorState = { frames, canvas: [width, height], onWindow: !!onWindow, drawCalls, uiQuads,
                              renderer: UTF8ToString(renderer), error: UTF8ToString(error) };
});
// clang-format on

void report(const char* error) {
    Floor* f = gFloor.get();
    std::string renderer = f && f->window ? f->window->rendererName() : "";
    swFloorReport(f ? f->frames : 0, f ? f->width : 0, f ? f->height : 0, f && f->onWindow,
                  f ? f->counters.drawCalls : 0, f ? f->ui.quads() : 0, renderer.c_str(), error);
}

void drawFrame(void*) {
    Floor& f = *gFloor;
    f.counters = {};
    f.device.beginScene(f.width, f.height);
    f.onWindow = f.onWindow && f.device.sceneOnWindow();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glUseProgram(f.lit);
    glUniform3f(f.uSun, 0.3f, -0.8f, 0.5f);
    glUniform3f(f.uEye, 0, 4, -6);
    glBindVertexArray(f.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    f.counters.draw(GL_TRIANGLE_STRIP, 4);
    f.device.endScene();
    f.ui.draw(f.quads, f.width, f.height, f.counters);
    ++f.frames;
    report("");
}

// Sets the floor up on the page's canvas; "" or why it cannot draw.
std::string start() {
    gFloor = std::make_unique<Floor>();
    Floor& f = *gFloor;
    WindowOptions wo;
    wo.fontDirs = fontFolders();
    wo.fontCache = fontCacheFile();
    Window::Open opened = Window::open(wo);
    if (!opened.window) {
        return opened.error;
    }
    f.window = std::move(opened.window);
    // The window's context is current from here on: draw on it directly.
    emscripten_get_canvas_element_size("#canvas", &f.width, &f.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f.device.configure(Quality{.level = QualityLevel::Medium, .samples = 0, .renderScale = 1});
    std::string error;
    f.lit = gl::buildProgram(kLitVs, kLitFs, "floor", error);
    if (!f.lit) {
        return error;
    }
    f.uSun = glGetUniformLocation(f.lit, "uSun");
    f.uEye = glGetUniformLocation(f.lit, "uEye");
    FontLoad font = loadFont(wo.fontDirs, wo.fontCache);
    if (!font.atlas) {
        return font.error;
    }
    if (error = f.ui.init(font.atlas); !error.empty()) {
        return error;
    }
    glGenVertexArrays(1, &f.vao);
    glGenBuffers(1, &f.vbo);
    glBindVertexArray(f.vao);
    glBindBuffer(GL_ARRAY_BUFFER, f.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    gl::packedFloatAttributes({2, 3, 3});
    glBindVertexArray(0);
    f.quads = uiQuads(f.width, f.height);
    return "";
}

} // namespace

int main() {
    if (std::string error = start(); !error.empty()) {
        report(error.c_str());
        return 1;
    }
    // Each animation frame draws one floor frame, as each runs one game frame on the game's page.
    emscripten_set_main_loop_arg(drawFrame, nullptr, 0, 0);
    return 0;
}
