#include "platform/render/Quality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace sw {

namespace {

// The 3D view of a low setting: about 1280x720.
constexpr double kLowPixels = 0.93e6;
// A phone's GPU fills about this many 3D pixels a frame comfortably (a 1080p screen), not the 4 to 7
// megapixels of a 3x screen.
constexpr double kPhonePixels = 2.1e6;
// The frame pacer's first step on a software rasteriser (Quality::firstPaceStep): the first share that
// draws a frame faster than the whole scale does (about a tenth faster; the floor, 0.6, a fifth).
// Without any step the automatic rate would fall to 30 for the run on the first late window, as a
// start-up hitch makes: played at 1280x720, that held 30 frames a second where 0.7 held 55-60.
constexpr float kSoftwareFirstPaceStep = 0.7f;
// What a frame at the pacer's floor costs there (Quality::paceFloorCost), the dearest measured.
constexpr float kSoftwarePaceFloorCost = 0.85f;

bool contains(std::string_view haystack, std::string_view needle) {
    std::string h(haystack), n(needle);
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
    return h.find(n) != std::string::npos;
}

// GPUs of phones and tablets, by the names their drivers give. A browser hides its GPU behind
// "WebKit WebGL": the web build is the phone build, so it is treated as one.
bool phoneGpu(std::string_view renderer) {
    static constexpr std::array kNames = {"adreno", "mali", "powervr", "apple", "immortalis", "xclipse",
                                          "videocore", "webgl"};
    return std::any_of(kNames.begin(), kNames.end(), [&](const char* n) { return contains(renderer, n); });
}

} // namespace

bool softwareRenderer(std::string_view renderer) {
    return contains(renderer, "llvmpipe") || contains(renderer, "softpipe") || contains(renderer, "swiftshader") ||
           contains(renderer, "software");
}

Quality chooseQuality(std::string_view renderer, const QualityRequest& request) {
    Quality q;
    bool software = softwareRenderer(renderer);
    q.level = request.level.value_or(software ? QualityLevel::Medium : QualityLevel::High);
    q.samples = q.level == QualityLevel::High ? 4 : 0;
    q.maxScenePixels = q.level == QualityLevel::Low ? kLowPixels : 0;
    if (!request.level && phoneGpu(renderer)) {
        q.maxScenePixels = kPhonePixels;
    }
    q.shadows = request.shadows;
    q.uiLayer = request.uiLayer.value_or(!software);
    q.mediumPrecision = !software;
    q.firstPaceStep = software ? kSoftwareFirstPaceStep : q.firstPaceStep;
    q.paceFloorCost = software ? kSoftwarePaceFloorCost : q.paceFloorCost;
    if (request.samples) {
        q.samples = std::max(*request.samples, 0);
    }
    if (request.renderScale) {
        float s = *request.renderScale;
        q.renderScale = std::isfinite(s) ? std::clamp(s, kMinRenderScale, kMaxRenderScale) : kMaxRenderScale;
    }
    return q;
}

bool windowDepthWanted(const QualityRequest& request) {
    bool multisampled = request.samples ? *request.samples > 1 : request.level == QualityLevel::High;
    bool scaled = request.renderScale && *request.renderScale < kMaxRenderScale;
    return !multisampled && !scaled;
}

ShadowKind shadowsDrawn(const Quality& quality, const RenderSettings& player) {
    return quality.shadows.value_or(player.shadows);
}

float renderScaleFor(const Quality& quality, int width, int height) {
    if (quality.renderScale > 0) {
        return quality.renderScale;
    }
    double pixels = static_cast<double>(std::max(width, 1)) * static_cast<double>(std::max(height, 1));
    if (quality.maxScenePixels <= 0 || pixels <= quality.maxScenePixels) {
        return 1;
    }
    return std::clamp(static_cast<float>(std::sqrt(quality.maxScenePixels / pixels)), kMinRenderScale,
                      kMaxRenderScale);
}

std::string_view qualityName(QualityLevel level) {
    switch (level) {
    case QualityLevel::Low:
        return "low";
    case QualityLevel::Medium:
        return "medium";
    case QualityLevel::High:
        return "high";
    }
    return "high";
}

std::optional<QualityLevel> qualityNamed(std::string_view name) {
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        if (qualityName(l) == name) {
            return l;
        }
    }
    return std::nullopt;
}

} // namespace sw
