#include "platform/render/gl/FrameRenderer.h"

#include <algorithm>

#include "platform/RenderSettings.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/UiRenderer.h"

namespace sw {

FrameRenderer::FrameRenderer()
    : device_(std::make_unique<gl::Device>()), scene_(std::make_unique<SceneRenderer>()),
      ui_(std::make_unique<UiRenderer>()) {
}

// The device goes first, then the renderers, while the caller still holds the context current.
FrameRenderer::~FrameRenderer() {
    device_.reset();
    scene_.reset();
    ui_.reset();
}

std::string FrameRenderer::initScene(const Quality& quality) {
    device_->configure(quality);
    return scene_->init();
}

std::string FrameRenderer::initUi(std::shared_ptr<const FontAtlas> font) {
    return ui_->init(std::move(font));
}

void FrameRenderer::applyRenderSettings(Runtime& runtime, const QualityRequest& opened) {
    if (opened.level || opened.renderScale) {
        return;
    }
    Quality quality = device_->quality();
    float wanted = runtime.renderSettings().renderScale;
    quality.renderScale = wanted > 0 ? std::clamp(wanted, kMinRenderScale, kMaxRenderScale) : 0;
    if (quality.renderScale != device_->quality().renderScale) {
        device_->configure(quality);
    }
}

void FrameRenderer::draw(Runtime& runtime, int width, int height, const QualityRequest& opened) {
    applyRenderSettings(runtime, opened);
    gl::Counters counters;
    stats_.cameras = 0;
    gl::Device::Size target = device_->beginScene(width, height);
    Scene* scene = runtime.scene();
    if (scene) {
        // Corner-view frames are sized for the 3D target, which a render scale may make smaller.
        float uiScale = runtime.ui().scale() * static_cast<float>(target.height) / static_cast<float>(height);
        ShadowKind shadows = shadowsDrawn(device_->quality(), runtime.renderSettings());
        buildRenderList(*scene, runtime.time().realTime(), {target.width, target.height, uiScale, shadows},
                        renderList_);
        scene_->draw(renderList_, counters);
        stats_.cameras = static_cast<int>(renderList_.cameras.size());
    }
    device_->endScene();
    if (scene) {
        buildUiDrawList(runtime.ui(), ui_->font(), uiList_, runtime.time().realTime());
        ui_->draw(uiList_, width, height, counters);
    }
    stats_.drawCalls = counters.drawCalls;
    stats_.triangles = counters.triangles;
    stats_.uiQuads = ui_->quads();
    stats_.picturesDrawn = scene ? ui_->picturesDrawn() : 0;
    stats_.sceneOnWindow = device_->sceneOnWindow();
    stats_.samples = device_->samples();
}

} // namespace sw
