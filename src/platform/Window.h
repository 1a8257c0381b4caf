#pragma once
// The window backend: a window with an OpenGL ES 3.0 context (SDL2 on the desktop, a WebGL2 canvas
// on the web) that feeds keyboard, mouse and touch into the runtime's Input and has the active scene
// drawn (every enabled camera by depth, then the UI) by the renderer's FrameRenderer, which alone speaks
// GL. It keeps the context, events, size and presenting; the frame loop belongs to the program
// (app/FrameLoop.h). Built only with SALTWIND_WINDOW; the headless build has
// none of this.
//
// Failures a player can meet come back as one line of text: no OpenGL ES 3 context, a size larger than
// the GL can draw, no UI font (all end the program).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/render/Quality.h"

namespace sw {

class Haptics;
class Share;
class Runtime;

struct WindowOptions {
    std::string title = "Saltwind";
    // Window size in screen points (the drawable may hold more pixels on a high-DPI screen).
    int width = 1280;
    int height = 720;
    // Draw through SDL's offscreen driver (EGL): no display needed. Screenshots, tests, benchmarks.
    bool offscreen = false;
    bool vsync = true;
    // Multisampling and the render scale of the 3D views; unset parts follow what the GL driver is.
    QualityRequest quality;
    // Folders searched for DejaVuSans.ttf and DejaVuSans-Bold.ttf, in order (the program says where
    // its platform keeps them).
    std::vector<std::filesystem::path> fontDirs;
    // Where the baked font atlas is kept between runs; empty: baked at every start.
    std::filesystem::path fontCache;
};

// What the last render() drew.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int uiQuads = 0;
    // Pictograms drawn afresh into the UI's picture atlas (the rest are copied from it).
    int picturesDrawn = 0;
    // Text runs drawn afresh into the UI's text atlas (those kept there are copied from it).
    int textsDrawn = 0;
    // The UI's still layer (what has not changed for a while) was drawn again, not just copied.
    bool uiLayerDrawn = false;
    // The 3D views drew straight onto the window, with no target of their own to copy from.
    bool sceneOnWindow = false;
    // The 3D views' multisampling (0: none).
    int samples = 0;
};

// RGBA8 pixels, origin top-left.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    Color at(int x, int y) const;
};

class Window {
public:
    struct Open;
    // Opens the window, its GL context and the renderer. On failure, `error` says what was tried.
    static Open open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Frame step 1 for the backend: hands this frame's keys, pointers and the drawable size to the
    // runtime's Input. False once the player has closed the window.
    bool pumpEvents(Runtime& runtime);
    // Works out what this frame's UI draws and returns a hash of it (frames with equal hashes show the
    // same UI); the render() that follows in the same frame draws what this worked out.
    std::uint64_t prepare(Runtime& runtime);
    // Draws the active scene: every enabled camera by CameraDesc::depth, then the canvases.
    void render(Runtime& runtime);
    // The share of the 3D view's render scale that render() draws (the frame pacer lowers it to hold
    // the frame rate; 1: all of it). A quality or render scale the window was opened with stays as it is.
    void setScaleShare(float share);
    // The highest share the pacer's first step down from the whole scale should go to: the steps above it
    // would cost more than they save on this driver at this size (Quality::firstPaceStep).
    float firstPaceStep() const;
    // What a frame at the pacer's floor costs beside the whole-scale frame on this driver; 0: not known
    // (Quality::paceFloorCost).
    float paceFloorCost() const;
    // Shows what render() drew.
    void present();
    // Waits until the GPU has finished what render() asked of it (benchmarks).
    void finish();
    // Called when the window is hidden or minimised, or the system says the program is going to the
    // background (where a phone may end it without a word): the program saves then. The web calls it
    // at once from the page's visibilitychange, since a hidden page runs no more frames.
    void onBackground(std::function<void()> handler);
    // Nothing of the window is on screen: drawing can wait.
    bool minimised() const;
    // The frames reach a screen, whose rate paces them; false for an offscreen surface (screenshots,
    // tests, figures), which draws every frame as fast as it can.
    bool onScreen() const;
    // The display's refresh rate in ticks a second, or 0 where the backend cannot say (the web: the
    // loop measures the browser's animation frames instead).
    double refreshRate() const;
    // Waits up to `seconds` (cut short by input when `wakeOnInput`) and says whether the next frame
    // should run now. A backend that must not block (the web, where the browser calls the loop once
    // an animation frame) does not wait, and says true only when `wakeOnInput` and input is waiting.
    bool wait(double seconds, bool wakeOnInput);

    // The screen's safe area as insets in pixels from the drawable's edges (notches, rounded corners),
    // handed to Input with the size each frame. A desktop SDL window has none: all zero.
    Insets safeInsets() const;
    // Resizes the window (tests and the offscreen driver).
    void resize(int width, int height);
    // The pixels of the last render(), top-left first.
    Pixels readPixels() const;
#ifndef __EMSCRIPTEN__
    // Writes the last render() as a PNG; "" or what went wrong.
    std::string writePng(const std::filesystem::path& file) const;
#endif
    const FrameStats& stats() const;
    // The GL_RENDERER string, for logs and benchmark labels.
    std::string rendererName() const;
    // A vibration backend for the game controllers this window reads (Runtime::setHaptics); it plays
    // nothing once the window is gone.
    std::unique_ptr<Haptics> haptics() const;
    // A sharing backend (Runtime::setShare): the system clipboard on the desktop; the share sheet or
    // the clipboard in a browser.
    std::unique_ptr<Share> share() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct Window::Open {
    std::unique_ptr<Window> window;
    std::string error;
    // The size asked for is more than the GL can draw: the command line was wrong, not the machine.
    bool sizeTooLarge = false;
};

} // namespace sw
