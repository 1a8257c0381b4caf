#pragma once
// The player's drawing settings, kept on the Runtime (Runtime::renderSettings()) so that scene code can
// change them without knowing the backend. The window backend reads them every frame; the headless build
// keeps them and draws nothing.

namespace sw {

struct RenderSettings {
    // The 3D view's render scale, from kMinRenderScale to kMaxRenderScale (platform/render/Quality.h), or 0:
    // chosen from the graphics driver. A --render-scale or --quality on the command line wins for that run.
    float renderScale = 0;
    // Ships, palms, rocks and the pier cast shadows.
    bool shadows = true;
};

} // namespace sw
