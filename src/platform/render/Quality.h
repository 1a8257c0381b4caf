#pragma once
// How finely the 3D views are drawn: multisampling on or off, the render scale of the 3D view (the
// UI always draws at the window's full resolution) and the kind of shadows. Chosen from what the graphics
// driver reports, so that a software rasteriser is not asked to multisample and a phone's dense screen is not
// filled pixel for pixel; the command line can override either.

#include <optional>
#include <string>
#include <string_view>

#include "platform/RenderSettings.h"

namespace sw {

enum class QualityLevel {
    // No multisampling; the 3D view at most about 0.9 megapixels.
    Low,
    // No multisampling; the 3D view at full resolution.
    Medium,
    // 4x multisampling; the 3D view at full resolution.
    High,
};

// What the player or a test asked for; unset fields are chosen automatically.
struct QualityRequest {
    std::optional<QualityLevel> level;
    // Fraction of the window's pixels along each side the 3D view is drawn at.
    std::optional<float> renderScale;
    // Multisampling (0 or 1: off), whatever the level.
    std::optional<int> samples;
    // The kind of shadows for the whole run, whatever the player chooses.
    std::optional<ShadowKind> shadows;
    // Whether the UI's still parts are kept in a layer of their own (Quality::uiLayer).
    std::optional<bool> uiLayer;
};

struct Quality {
    QualityLevel level = QualityLevel::High;
    int samples = 4;
    // An explicit render scale, or 0: the level's own rule (renderScaleFor).
    float renderScale = 0;
    // The 3D view's largest size in pixels under the level's rule (0: no limit).
    double maxScenePixels = 0;
    // The request's kind of shadows; unset: the player's (RenderSettings::shadows).
    std::optional<ShadowKind> shadows;
    // The UI's still parts kept drawn in a layer and copied onto the screen. A software rasteriser
    // reads a texture for about what it costs to draw the trimmed shapes again, so there the layer
    // costs more than it saves (measured: 6-14% of a frame with it, 5-10% without); a GPU's texture
    // reads are what it is built for.
    bool uiLayer = true;
    // Fragment shaders written for medium precision are built at it. On a phone's GPU medium precision
    // runs at up to twice the rate of high; a software rasteriser runs the same shaders slower at medium
    // than at high (measured on llvmpipe: a tenth of a game frame's rasterising), so there they are
    // built at high precision.
    bool mediumPrecision = true;
    // The frame pacer's first step down from the whole render scale goes no higher than this share of it
    // (1: to the next step; under PaceGovernor's floor: none, the pacer leaves a whole view whole). A view
    // drawn straight onto the window has no copy to pay for; a scaled one pays for its smooth scaling up
    // at the window's size. A GPU does that for next to nothing, a software rasteriser does not: on
    // llvmpipe a frame at 0.9 costs 1.08-1.19 of the whole-scale frame, at 0.8 0.95-1.04, at 0.7
    // 0.84-0.92 and at 0.6 0.72-0.84 (bench BM_PaceScaleSteps, two runs).
    float firstPaceStep = 1;
    // What a frame at the pacer's floor costs beside the whole-scale frame on this driver, where measured
    // (0: not known, and the pacer always tries the scale). Frames slower than the floor could bring on
    // time make the automatic rate give way before the scale does: on llvmpipe 0.72-0.84.
    float paceFloorCost = 0;
};

// The render scale's sane range.
inline constexpr float kMinRenderScale = 0.25f;
inline constexpr float kMaxRenderScale = 1.0f;

// The quality for a driver whose GL_RENDERER string is `renderer`, with the request's overrides.
Quality chooseQuality(std::string_view renderer, const QualityRequest& request);
// The render scale of the 3D view on a `width` x `height` window.
float renderScaleFor(const Quality& quality, int width, int height);
// The shadows a frame draws: the quality's kind when the run fixed one, else the player's.
ShadowKind shadowsDrawn(const Quality& quality, const RenderSettings& player);
// Whether the window should have a depth buffer of its own: the 3D views draw straight onto it unless
// they are multisampled or scaled, which this request may already rule out.
bool windowDepthWanted(const QualityRequest& request);
// True for the software rasterisers (Mesa's llvmpipe and softpipe, SwiftShader).
bool softwareRenderer(std::string_view renderer);

// "low", "medium", "high"; the level of one of those names, or none.
std::string_view qualityName(QualityLevel level);
std::optional<QualityLevel> qualityNamed(std::string_view name);

} // namespace sw
