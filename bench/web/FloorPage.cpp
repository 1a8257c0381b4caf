// The floor under a frame of the web build (FloorFrame.h): the least any frame of the game pays in
// this browser at the page's size, as FloorBench.cpp is on the desktop's OpenGL ES. The page's canvas
// gets its WebGL2 context from the game's own window backend (the same attributes, the same canvas
// sizing at the device-pixel ratio), and each animation frame draws the floor's frame onto it, as each
// runs one game frame on the game's page. scripts/web-bench.mjs sets the game page's frame beside it.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "FloorFrame.h"
#include "app/Paths.h"
#include "platform/Window.h"
#include "platform/ui/Font.h"

namespace {

using namespace sw;

std::unique_ptr<Window> gWindow;
std::unique_ptr<FloorFrame> gFloor;
int gWidth = 0, gHeight = 0;
long gFrames = 0;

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
    std::string renderer = gWindow ? gWindow->rendererName() : "";
    swFloorReport(gFrames, gWidth, gHeight, gFloor && gFloor->onWindow(), gFloor ? gFloor->drawCalls() : 0,
                  gFloor ? gFloor->uiQuads() : 0, renderer.c_str(), error);
}

void drawFrame(void*) {
    gFloor->draw();
    ++gFrames;
    report("");
}

// Sets the floor up on the page's canvas; "" or why it cannot draw.
std::string start() {
    WindowOptions wo;
    wo.fontDirs = fontFolders();
    wo.fontCache = fontCacheFile();
    Window::Open opened = Window::open(wo);
    if (!opened.window) {
        return opened.error;
    }
    gWindow = std::move(opened.window);
    // The window's context is current from here on: the floor draws on it directly.
    emscripten_get_canvas_element_size("#canvas", &gWidth, &gHeight);
    FontLoad font = loadFont(wo.fontDirs, wo.fontCache);
    if (!font.atlas) {
        return font.error;
    }
    gFloor = std::make_unique<FloorFrame>();
    return gFloor->init(font.atlas, gWidth, gHeight);
}

} // namespace

int main() {
    if (std::string error = start(); !error.empty()) {
        report(error.c_str());
        return 1;
    }
    emscripten_set_main_loop_arg(drawFrame, nullptr, 0, 0);
    return 0;
}
