#include "platform/window/Shared.h"

#include "platform/Runtime.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/UiRenderer.h"

namespace sw {

Color Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::clear();
    }
    const std::uint8_t* p =
        &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
              4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

void drawFrame(Runtime& runtime, SceneRenderer& scene, UiRenderer& ui, int width, int height, FrameStats& stats) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.02f, 0.05f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Counters counters;
    stats.cameras = 0;
    if (Scene* s = runtime.scene()) {
        scene.render(*s, runtime.time().realTime(), width, height, runtime.ui().scale(), counters);
        stats.cameras = scene.camerasDrawn();
        ui.render(runtime, width, height, counters);
    }
    stats.drawCalls = counters.drawCalls;
    stats.triangles = counters.triangles;
    stats.uiQuads = ui.quads();
}

} // namespace sw
