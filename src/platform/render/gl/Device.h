#pragma once
// The GL device state of the window: where the 3D views draw (straight onto the window when it has a
// depth buffer and they are drawn at its size without multisampling; else into a target of their own,
// multisampled or smaller than the window under a render scale), how that reaches the window, and
// reading the window back. The UI always draws straight onto the window at its full resolution.

#include <cstdint>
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

    // Takes the quality (its multisampling capped at what the driver offers) and looks at whether the
    // window has a depth buffer of its own. Called with the window's context current and bound.
    void configure(const Quality& quality);
    const Quality& quality() const { return quality_; }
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
};

} // namespace sw::gl
