/*
 * Converts shadow kinds and frame rates to short text names and back; the reverse lookups compare
 * against the forward functions, so both directions share one set of spellings.
 */
#include "platform/RenderSettings.h"

namespace sw {

std::string_view shadowName(ShadowKind kind) {
    switch (kind) {
    case ShadowKind::Off:
        return "off";
    case ShadowKind::Blob:
        return "blob";
    case ShadowKind::Map:
        return "map";
    }
    // Reached only by a value outside the cases above, such as a bad cast.
    return "off";
}

std::optional<ShadowKind> shadowNamed(std::string_view name) {
    // A new kind must join this list as well as the switch, or its name gives nullopt.
    for (ShadowKind k : {ShadowKind::Off, ShadowKind::Blob, ShadowKind::Map}) {
        if (shadowName(k) == name) {
            return k;
        }
    }
    return std::nullopt;
}

std::string_view frameRateName(FrameRate rate) {
    switch (rate) {
    case FrameRate::Auto:
        return "auto";
    case FrameRate::Thirty:
        return "30";
    case FrameRate::Sixty:
        return "60";
    case FrameRate::Display:
        return "display";
    }
    return "auto";
}

std::optional<FrameRate> frameRateNamed(std::string_view name) {
    for (FrameRate r : {FrameRate::Auto, FrameRate::Thirty, FrameRate::Sixty, FrameRate::Display}) {
        // Exact text match, not numeric: "60" gives Sixty, "60.0" gives nullopt.
        if (frameRateName(r) == name) {
            return r;
        }
    }
    return std::nullopt;
}

} // namespace sw
