#pragma once
// The window backend: an SDL2 window with an OpenGL ES 3.0 context that feeds keyboard, mouse and
// touch into the runtime's Input and draws the active scene (every enabled camera by depth, then the
// UI), plus the OpenAL sound backend. Built only with SALTWIND_WINDOW; the headless build has none of
// this.
//
// Failures a player can meet come back as one line of text: no OpenGL ES 3 context, no UI font (both
// end the program), no sound device (the game goes on silent).

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/render/Quality.h"

namespace sw {

class Haptics;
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
    // Folders searched for DejaVuSans.ttf and DejaVuSans-Bold.ttf, in order.
    std::vector<std::filesystem::path> fontDirs = {"/usr/share/fonts/truetype/dejavu",
                                                   "/usr/share/fonts/dejavu", "/usr/local/share/fonts"};
};

// What the last render() drew.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int uiQuads = 0;
};

// RGBA8 pixels, origin top-left.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    Color at(int x, int y) const;
};

struct LoopOptions {
    // Stop after this many frames (unset: until the window closes).
    std::optional<long> frames;
    // Each frame lasts exactly this long (screenshots replay exactly); 0 uses the real clock.
    double fixedStep = 0;
    // Written as a PNG after the last frame.
    std::filesystem::path screenshot;
    // Draw only the first and the last frame (screenshots of a late moment need not draw the rest:
    // drawing changes nothing in the game).
    bool drawFirstAndLastOnly = false;
    // Set from a signal handler to end the loop in an orderly way.
    const volatile std::sig_atomic_t* stop = nullptr;
    // Runs after the events of each frame and before Runtime::frame() (a bot's inputs); false ends
    // the loop.
    std::function<bool()> beforeFrame;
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
    // Draws the active scene: every enabled camera by CameraDesc::depth, then the canvases.
    void render(Runtime& runtime);
    // Shows what render() drew.
    void present();
    // Waits until the GPU has finished what render() asked of it (benchmarks).
    void finish();
    // Moves the sound listener to the first enabled camera of the active scene.
    void updateListener(Runtime& runtime);
    // Runs frames until the window closes, `frames` have run or `stop` is set; "" or what went wrong
    // (a screenshot that could not be written).
    std::string run(Runtime& runtime, const LoopOptions& loop);

    // The drawable in pixels (at least 1x1), which is what the runtime's Input sees as the screen.
    Vec2 drawableSize() const;
    // The screen's safe area as insets in pixels from the drawable's edges (notches, rounded corners),
    // handed to Input with the size each frame. A desktop SDL window has none: all zero.
    Insets safeInsets() const;
    // Resizes the window (tests and the offscreen driver).
    void resize(int width, int height);
    // The pixels of the last render(), top-left first.
    Pixels readPixels() const;
    // Writes the last render() as a PNG; "" or what went wrong.
    std::string writePng(const std::filesystem::path& file) const;
    const FrameStats& stats() const;
    // The GL_RENDERER string, for logs and benchmark labels.
    std::string rendererName() const;
    // A vibration backend for the game controllers this window reads (Runtime::setHaptics); it plays
    // nothing once the window is gone.
    std::unique_ptr<Haptics> haptics() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct Window::Open {
    std::unique_ptr<Window> window;
    std::string error;
};

struct SoundOpen {
    // Null when there is no sound device; `error` then says so in one line.
    std::unique_ptr<Audio> audio;
    std::string error;
};
// Opens the default sound device through OpenAL Soft.
SoundOpen openSound();

} // namespace sw
