#pragma once
// What the desktop's and the web's windows share: drawing a frame of the active scene.

#include "platform/Window.h"

namespace sw {

class Runtime;
class SceneRenderer;
class UiRenderer;

// Clears the bound framebuffer and draws every enabled camera, then the canvases; fills `stats`.
void drawFrame(Runtime& runtime, SceneRenderer& scene, UiRenderer& ui, int width, int height, FrameStats& stats);

} // namespace sw
