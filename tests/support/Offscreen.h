#pragma once
// A scene-test harness whose frames are also drawn, through SDL's offscreen driver (no display needed),
// so a test can read the pixels of what a player would see.

#include <memory>
#include <optional>
#include <string>

#include "app/Paths.h"
#include "platform/Window.h"
#include "support/Harness.h"

namespace sw::test {

// A test harness whose frames are also drawn offscreen.
class Offscreen {
public:
    // A render scale of 0 leaves the quality's own choice; shadows unset leave the player's.
    explicit Offscreen(int samples = 0, int width = 640, int height = 360, float renderScale = 0,
                       std::optional<ShadowKind> shadows = std::nullopt, std::optional<bool> uiLayer = std::nullopt) {
        WindowOptions o;
        o.fontDirs = fontFolders();
        o.offscreen = true;
        o.width = width;
        o.height = height;
        o.quality.samples = samples;
        if (renderScale > 0) {
            o.quality.renderScale = renderScale;
        }
        o.quality.shadows = shadows;
        o.quality.uiLayer = uiLayer;
        Window::Open opened = Window::open(o);
        error = opened.error;
        window = std::move(opened.window);
    }
    Runtime& runtime() { return harness.runtime(); }
    // Steps `frames` frames, drawing each; the pixels of the last.
    Pixels frames(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            window->pumpEvents(runtime());
            harness.step();
            window->render(runtime());
            window->present();
        }
        return window->readPixels();
    }

    Harness harness;
    std::unique_ptr<Window> window;
    std::string error;
};

} // namespace sw::test
