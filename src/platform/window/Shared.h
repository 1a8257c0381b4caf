#pragma once
// What the desktop's and the web's windows share: drawing a frame of the active scene.

#include "platform/Window.h"

namespace sw {

class Runtime;
class SceneRenderer;
class UiRenderer;
struct RenderList;
struct UiDrawList;
namespace gl {
class Device;
}

// The renderers of one window and the lists they draw from, all made for its GL context.
struct FrameRenderers {
    gl::Device& device;
    SceneRenderer& scene;
    UiRenderer& ui;
    RenderList& renderList;
    UiDrawList& uiList;
};

// Hands the player's render scale (Runtime::renderSettings()) to the device, unless the window was opened
// with a quality level or a render scale of its own (the command line's, which wins for the run).
void applyRenderSettings(Runtime& runtime, gl::Device& device, const QualityRequest& opened);

// Draws every enabled camera of the active scene into the device's 3D target, puts that on the window,
// then draws the canvases over it at the window's full resolution; fills `stats`.
void drawFrame(Runtime& runtime, const FrameRenderers& r, int width, int height, FrameStats& stats);

} // namespace sw
