/*
 * Calls a pictogram's painter at each pixel centre, stores the colours as bytes and tracks the box
 * of pixels that are not clear.
 */
#include "platform/ui/PictogramImage.h"

#include <algorithm>
#include <cmath>

namespace sw {

void paintPictogram(PictogramPainter paint, const PictogramInk& ink, float halfWidth, float halfHeight,
                    int width, int height, PictogramImage& out) {
    out.width = std::max(width, 0);
    out.height = std::max(height, 0);
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    // The box starts inside out, so the first visible pixel sets all four edges.
    out.x0 = out.width;
    out.y0 = out.height;
    out.x1 = out.y1 = 0;
    // For half sizes 30 x 20, s is 20, and a pixel centre 10.5 to the right reaches the painter as
    // x = 0.525. The floor of 1 keeps the divisions valid for an empty rectangle.
    const float s = std::max(std::min(halfWidth, halfHeight), 1.0f);
    const float pixel = 1 / s;
    auto unorm = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    std::uint8_t* p = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        // Pixel centres, from the image's centre; the painter's y runs up.
        float ly = static_cast<float>(y) + 0.5f - static_cast<float>(out.height) * 0.5f;
        for (int x = 0; x < out.width; ++x, p += 4) {
            float lx = static_cast<float>(x) + 0.5f - static_cast<float>(out.width) * 0.5f;
            Color c = paint({lx / s, -ly / s}, ink, pixel);
            p[0] = unorm(c.r);
            p[1] = unorm(c.g);
            p[2] = unorm(c.b);
            p[3] = unorm(c.a);
            // Tested after rounding, so an alpha under about 0.002 does not widen the box.
            if (p[3] != 0) {
                out.x0 = std::min(out.x0, x);
                out.y0 = std::min(out.y0, y);
                out.x1 = std::max(out.x1, x + 1);
                out.y1 = std::max(out.y1, y + 1);
            }
        }
    }
    if (out.x1 <= out.x0) {
        out.x0 = out.y0 = out.x1 = out.y1 = 0;
    }
}

} // namespace sw
