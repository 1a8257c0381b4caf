#include "platform/render/gl/FrameRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/RenderSettings.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/UiRenderer.h"

namespace sw {

namespace {

// FNV-1a, a word at a time, over every field a quad is drawn by (not over the struct's bytes: its
// padding holds anything). It tells one frame's UI from the next, nothing more.
class UiHash {
public:
    void add(std::uint32_t word) { hash_ = (hash_ ^ word) * 0x100000001b3ull; }
    void add(float f) {
        std::uint32_t word = 0;
        std::memcpy(&word, &f, sizeof word);
        add(word);
    }
    void add(Color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::uint64_t hashOf(const UiDrawList& list) {
    UiHash h;
    h.add(static_cast<std::uint32_t>(list.quads.size()));
    for (const UiQuad& q : list.quads) {
        h.add(static_cast<std::uint32_t>(q.primitive) << 16 | static_cast<std::uint32_t>(q.sprite.value));
        for (float f : {q.rect.x, q.rect.y, q.rect.w, q.rect.h, q.pivot.x, q.pivot.y, q.rotation, q.radius,
                        q.outline, q.clipRight, q.hole.x, q.hole.y, q.hole.w, q.hole.h, q.u0, q.v0, q.u1,
                        q.v1}) {
            h.add(f);
        }
        h.add(q.color);
        h.add(q.accent);
        h.add(q.outlineColor);
    }
    return h.value();
}

} // namespace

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
    ui_->setLayered(device_->quality().uiLayer);
    std::string error = ui_->init(std::move(font));
    // Every program a frame needs from the start is built: what the compiler keeps can go.
    gl::releaseCompiler();
    return error;
}

void FrameRenderer::buildUi(Runtime& runtime) {
    std::uint64_t frame = runtime.time().frameCount();
    if (prepared_ != frame) {
        prepared_ = frame;
        uiList_.clear();
        if (runtime.scene()) {
            buildUiDrawList(runtime.ui(), ui_->font(), uiList_, runtime.time().realTime());
        }
    }
}

std::uint64_t FrameRenderer::prepare(Runtime& runtime) {
    buildUi(runtime);
    return hashOf(uiList_);
}

void FrameRenderer::applyRenderSettings(Runtime& runtime, const QualityRequest& opened) {
    if (opened.level || opened.renderScale) {
        return;
    }
    device_->setScaleShare(share_);
    Quality quality = device_->quality();
    float wanted = runtime.renderSettings().renderScale;
    quality.renderScale = wanted > 0 ? std::clamp(wanted, kMinRenderScale, kMaxRenderScale) : 0;
    if (quality.renderScale != device_->quality().renderScale) {
        device_->configure(quality);
    }
}

void FrameRenderer::draw(Runtime& runtime, int width, int height, const QualityRequest& opened) {
    applyRenderSettings(runtime, opened);
    // The UI is worked out before the 3D views: what it draws decides whether a frame is drawn at all.
    buildUi(runtime);
    gl::Counters counters;
    stats_.cameras = 0;
    gl::Device::Size target = device_->beginScene(width, height);
    Scene* scene = runtime.scene();
    if (scene) {
        // Corner-view frames are sized for the 3D target, which a render scale may make smaller.
        float uiScale = runtime.ui().scale() * static_cast<float>(target.height) / static_cast<float>(height);
        ShadowKind shadows = shadowsDrawn(device_->quality(), runtime.renderSettings());
        // A kept picture that is not due is only copied: its view's meshes and sea go ungathered.
        auto redraws = [this](const CameraView& v, double seconds) {
            return scene_->redrawsPicture(v, seconds);
        };
        buildRenderList(*scene, runtime.time().liveTime(),
                        {target.width, target.height, uiScale, shadows, redraws}, renderList_);
        scene_->draw(renderList_, counters);
        stats_.cameras = static_cast<int>(renderList_.cameras.size());
    }
    device_->endScene();
    if (scene && runtime.renderSettings().ui) {
        ui_->setLayered(device_->quality().uiLayer);
        ui_->draw(uiList_, width, height, counters);
    }
    // The next frame's UI is worked out afresh, even in the same frame of the game.
    prepared_.reset();
    stats_.drawCalls = counters.drawCalls;
    stats_.triangles = counters.triangles;
    stats_.uiQuads = ui_->quads();
    stats_.picturesDrawn = scene ? ui_->picturesDrawn() : 0;
    stats_.textsDrawn = scene ? ui_->textsDrawn() : 0;
    stats_.uiLayerDrawn = scene && ui_->layerDrawn();
    stats_.sceneOnWindow = device_->sceneOnWindow();
    stats_.samples = device_->samples();
}

} // namespace sw
