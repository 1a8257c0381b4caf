#pragma once
// The player's drawing settings, kept on the Runtime (Runtime::renderSettings()) so that scene code can
// change them without knowing the backend. The window backend reads them every frame; the headless build
// keeps them and draws nothing.

#include <optional>
#include <string_view>

namespace sw {

// How ships, palms, rocks and the pier shade the sea and the islands: not at all, with a soft dark
// patch under each (cheap everywhere), or with a shadow map of the sun (their true outlines, on the
// islands too, at the cost of a depth pass and a lookup for every lit pixel).
enum class ShadowKind { Off, Blob, Map };

// The kind a player gets until they choose another. Blobs: on this machine's software rasteriser the
// shadow map costs noticeably more of a frame, and a phone's GPU is the game's first target.
inline constexpr ShadowKind kShippedShadows = ShadowKind::Blob;

// "off", "blob", "map"; the kind of one of those names, or none.
std::string_view shadowName(ShadowKind kind);
std::optional<ShadowKind> shadowNamed(std::string_view name);

// How many frames a second the window draws: what the device holds (it starts at the display's rate and
// settles on 60 or 30 when the first seconds of drawing show that it cannot keep up), 30, 60, or every
// tick of the display. The 3D view's render scale gives way before the rate does.
enum class FrameRate { Auto, Thirty, Sixty, Display };

// "auto", "30", "60", "display"; the rate of one of those names, or none.
std::string_view frameRateName(FrameRate rate);
std::optional<FrameRate> frameRateNamed(std::string_view name);

struct RenderSettings {
    // The 3D view's render scale, from kMinRenderScale to kMaxRenderScale (platform/render/Quality.h), or 0:
    // chosen from the graphics driver. A --render-scale or --quality on the command line wins for that run.
    float renderScale = 0;
    // How ships, palms, rocks and the pier cast shadows. A --shadows on the command line wins for that run.
    ShadowKind shadows = kShippedShadows;
    FrameRate frameRate = FrameRate::Auto;
    // Whether the UI is drawn over the 3D views. Benchmarks time the views alone with it off, leaving
    // the UI itself as it was.
    bool ui = true;
    // Not a choice but what came of one: the frames a second a paced window settled on for
    // FrameRate::Auto, which the window loop writes back (0 until it has settled, and where nothing
    // paces the drawing: headless, fixed-step runs).
    int settledRate = 0;
};

} // namespace sw
