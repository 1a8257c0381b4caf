#pragma once
// The GL device state of the window: where the 3D views draw (straight onto the window when it has a
// depth buffer and they are drawn at its size without multisampling; else into a target of their own,
// multisampled or smaller than the window under a render scale), how that reaches the window, reading
// the window back, and what a window backend asks of the context itself (what it is, how large it can
// draw, waiting for the frames it drew). The UI always draws straight onto the window at its full
// resolution.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Quality.h"
#include "platform/render/gl/Gl.h"

namespace sw::gl {

class Device {
public:
    Device() = default;
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // What the current context is: its major version and version string, the driver's GL_RENDERER (with
    // the real renderer behind a browser's own name when `unmaskedRenderer`: the window has turned on
    // the extension that tells it), and the largest drawable it can draw into.
    struct Context {
        int major = 0;
        std::string version;
        std::string renderer;
        int maxWidth = 0, maxHeight = 0;
    };
    static Context inspect(bool unmaskedRenderer);

    // Takes the quality (its multisampling capped at what the driver offers) and looks at whether the
    // window has a depth buffer of its own. Called with the window's context current and bound.
    void configure(const Quality& quality);
    const Quality& quality() const { return quality_; }
    // The share of the quality's render scale the 3D views are drawn at (the frame pacer lowers it to hold
    // the frame rate; 1: all of it), never under kMinRenderScale.
    void setScaleShare(float share) { share_ = share; }
    // The highest share worth the pacer's first step down from the whole scale (Quality::firstPaceStep),
    // for the window beginScene() last drew onto: 1, any step, where the 3D views have a target of their
    // own at the whole scale already (scaled by the quality, multisampled, or a window without depth),
    // whose copy onto the window is paid either way; else the quality's.
    float firstPaceStep() const;
    float paceFloorCost() const { return quality_.paceFloorCost; }
    // Binds and clears the target of the 3D views for a `width` x `height` window; its size in pixels.
    struct Size {
        int width = 1, height = 1;
    };
    Size beginScene(int width, int height);
    // Puts what the 3D views drew onto the window (resolving and scaling up as needed) and binds the
    // window, its viewport whole, for the UI.
    void endScene();
    // RGBA8 rows of the window, top row first.
    std::vector<std::uint8_t> readWindow(int width, int height) const;
    // Lets at most one drawn frame wait while the next is drawn: for a surface whose swap never holds
    // the program back (an EGL pbuffer), where a software rasteriser would otherwise queue frame after
    // frame, with every buffer they use, faster than it draws them.
    void holdBackFrames();
    // Waits until the GPU has finished everything asked of it (benchmarks).
    void finish();
    // The samples of the target drawn last (0: none).
    int samples() const { return samples_; }
    // The last frame's 3D views drew straight onto the window.
    bool sceneOnWindow() const { return onWindow_; }

private:
    struct Target {
        GLuint fbo = 0, colour = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
        bool ensure(int w, int h, int s, bool withDepth);
        void release();
    };
    Quality quality_;
    float share_ = 1;
    int maxSamples_ = 0;
    // The multisampled target and the plain one it resolves into, or only the plain one; neither when
    // the 3D views draw straight onto the window (or the driver cannot make them).
    Target multisampled_, plain_;
    int samples_ = 0;
    bool scaled_ = false;
    bool windowDepth_ = false;
    bool onWindow_ = false;
    int windowWidth_ = 1, windowHeight_ = 1;
    Size scene_;
    // The fence of the frame handed on last (holdBackFrames()).
    GLsync lastFrame_ = nullptr;
};

} // namespace sw::gl
