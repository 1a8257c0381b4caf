/*
 * Gives each shadow kind a text name and finds the kind again by comparing against those same
 * names, so both directions agree; unknown text yields nullopt.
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
    return "off";
}

std::optional<ShadowKind> shadowNamed(std::string_view name) {
    for (ShadowKind k : {ShadowKind::Off, ShadowKind::Blob, ShadowKind::Map}) {
        if (shadowName(k) == name) {
            return k;
        }
    }
    return std::nullopt;
}

} // namespace sw
