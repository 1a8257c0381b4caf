#pragma once
// The floor's frame, the least any frame of the game pays at a size on a GL: drawn straight onto the
// window with depth (as the 3D views draw when they are neither multisampled nor scaled) through the
// platform's GL device, one lit quad that fills it, then forty blended UI quads, about a HUD's worth,
// through the UI's own renderer. The desktop's benchmark (FloorBench.cpp) and the web's floor page
// (web/FloorPage.cpp) draw this same frame, so that each sets the game beside the same floor.

#include <memory>
#include <string>

#include "platform/render/gl/Device.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiDrawList.h"

namespace sw {

class FloorFrame {
public:
    FloorFrame() = default;
    ~FloorFrame();
    FloorFrame(const FloorFrame&) = delete;
    FloorFrame& operator=(const FloorFrame&) = delete;

    // With the window's context current and bound: builds the lit program, the UI renderer and the
    // quads for a `width` x `height` window; "" or what failed.
    std::string init(std::shared_ptr<const FontAtlas> font, int width, int height);
    // Draws one frame onto the window; returns without waiting for the GPU.
    void draw();
    // Every frame so far drew its quad straight onto the window (it has a depth buffer of its own).
    bool onWindow() const { return onWindow_; }
    int drawCalls() const { return counters_.drawCalls; }
    int uiQuads() const { return ui_.quads(); }

private:
    gl::Device device_;
    UiRenderer ui_;
    UiDrawList quads_;
    GLuint lit_ = 0, vao_ = 0, vbo_ = 0;
    GLint uSun_ = -1, uEye_ = -1;
    int width_ = 1, height_ = 1;
    bool onWindow_ = true;
    gl::Counters counters_;
};

} // namespace sw
