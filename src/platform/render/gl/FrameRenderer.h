#pragma once
// One window's frame: the order in which the active scene reaches the screen (every enabled camera by
// depth into the device's 3D target, that onto the window, then the canvases over it at the window's
// full resolution), with the GL device and the two renderers that draw it. A window backend makes the
// context, hands the frame to this and presents; it draws nothing itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Window.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderList.h"
#include "platform/render/gl/Device.h"
#include "platform/ui/UiDrawList.h"

namespace sw {

class Runtime;
class SceneRenderer;
class UiRenderer;
struct FontAtlas;

class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // With the window's context current and bound: configures the device for `quality` and compiles the
    // 3D programs; "" or why not.
    std::string initScene(const Quality& quality);
    // Then the UI's programs and its font; "" or why not.
    std::string initUi(std::shared_ptr<const FontAtlas> font);

    // Works out what this frame's UI draws (laid out as draw() will draw it) and returns a hash of it:
    // frames with equal hashes show the same UI. The next draw() in the same frame of the game takes what
    // this worked out; any other draw() works it out itself.
    std::uint64_t prepare(Runtime& runtime);
    // Draws the active scene onto the window, `width` x `height` pixels; fills stats(). The player's
    // render scale (Runtime::renderSettings()) is taken, times the pacer's share of it, unless the
    // window was opened with a quality level or a render scale of its own (`opened`, the command
    // line's, which wins for the run).
    void draw(Runtime& runtime, int width, int height, const QualityRequest& opened);
    // The share of the render scale the frame pacer leaves the 3D view (1: all of it).
    void setScaleShare(float share) { share_ = share; }
    // The highest share worth the pacer's first step down (gl::Device::firstPaceStep).
    float firstPaceStep() const { return device_->firstPaceStep(); }
    // What a frame at the pacer's floor costs beside the whole scale (Quality::paceFloorCost).
    float paceFloorCost() const { return device_->paceFloorCost(); }
    const FrameStats& stats() const { return stats_; }

    gl::Device& device() { return *device_; }
    const gl::Device& device() const { return *device_; }

private:
    void applyRenderSettings(Runtime& runtime, const QualityRequest& opened);
    // Fills uiList_ for this frame, unless prepare() already did.
    void buildUi(Runtime& runtime);

    std::unique_ptr<gl::Device> device_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    RenderList renderList_;
    UiDrawList uiList_;
    // The frame whose UI uiList_ holds (Time::frameCount()), until a draw() takes it.
    std::optional<std::uint64_t> prepared_;
    float share_ = 1;
    FrameStats stats_;
};

} // namespace sw
