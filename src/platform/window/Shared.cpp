/*
 * Turns the active scene and its UI into one window frame, and gives bounds-checked access to the
 * colours of a picture read back. A frame runs in a fixed order: the device opens its 3D target,
 * the render list is built at that target's size and drawn, the target is closed, and the UI goes
 * on top at window size. The render scale is settled separately, through the device's quality.
 */
#include "platform/window/Shared.h"

#include <algorithm>

#include "platform/RenderSettings.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "platform/render/RenderList.h"
#include "platform/render/gl/Device.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/ui/UiDrawList.h"

namespace sw {

Color Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::clear();
    }
    // Widened before multiplying so a large picture cannot overflow int; at width 10, pixel (3, 2)
    // starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p =
        &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
              4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

void applyRenderSettings(Runtime& runtime, gl::Device& device, const QualityRequest& opened) {
    if (opened.level || opened.renderScale) {
        return;
    }
    Quality quality = device.quality();
    float wanted = runtime.renderSettings().renderScale;
    // Zero or less becomes exactly 0 and skips the clamp, which would otherwise raise it to the
    // smallest scale.
    quality.renderScale = wanted > 0 ? std::clamp(wanted, kMinRenderScale, kMaxRenderScale) : 0;
    // Calling this again with an unchanged setting does not reconfigure the device.
    if (quality.renderScale != device.quality().renderScale) {
        device.configure(quality);
    }
}

// The height must not be zero, since the UI scale is divided by it: scale 2, a 1080-high window
// and a 540-high target give 2 * 540 / 1080 = 1.
void drawFrame(Runtime& runtime, const FrameRenderers& r, int width, int height, FrameStats& stats) {
    gl::Counters counters;
    stats.cameras = 0;
    gl::Device::Size target = r.device.beginScene(width, height);
    Scene* scene = runtime.scene();
    if (scene) {
        // Corner-view frames are sized for the 3D target, which a render scale may make smaller.
        float uiScale = runtime.ui().scale() * static_cast<float>(target.height) / static_cast<float>(height);
        ShadowKind shadows = shadowsDrawn(r.device.quality(), runtime.renderSettings());
        buildRenderList(*scene, runtime.time().realTime(), {target.width, target.height, uiScale, shadows},
                        r.renderList);
        r.scene.draw(r.renderList, counters);
        stats.cameras = static_cast<int>(r.renderList.cameras.size());
    }
    r.device.endScene();
    if (scene && runtime.renderSettings().ui) {
        buildUiDrawList(runtime.ui(), r.ui.font(), r.uiList, runtime.time().realTime());
        r.ui.draw(r.uiList, width, height, counters);
    }
    stats.drawCalls = counters.drawCalls;
    stats.triangles = counters.triangles;
    stats.uiQuads = r.ui.quads();
    stats.picturesDrawn = scene ? r.ui.picturesDrawn() : 0;
    stats.uiLayerDrawn = scene && r.ui.layerDrawn();
    stats.sceneOnWindow = r.device.sceneOnWindow();
    stats.samples = r.device.samples();
}

} // namespace sw
