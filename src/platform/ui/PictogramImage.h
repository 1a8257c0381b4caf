#pragma once
// A pictogram painted into pixels: the game's painter (Ui::addPictogram) run once for every pixel at
// the size and in the colours it is shown. The renderer keeps these images in an atlas and copies
// them onto the screen in every frame after, so a pictogram's drawing costs nothing per frame.

#include <cstdint>
#include <vector>

#include "platform/Ui.h"

namespace sw {

struct PictogramImage {
    int width = 0, height = 0;
    // Premultiplied RGBA8, top row first.
    std::vector<std::uint8_t> rgba;
    // The pixels that are not clear: from (x0, y0) up to (x1, y1), exclusive; empty when x1 <= x0.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Paints a pictogram whose rectangle is `halfWidth` x `halfHeight` pixels from its centre into a
// `width` x `height` image centred on it (the rectangle and a margin for its smooth edges). The unit
// square the painter sees is fitted into the rectangle's shorter side.
void paintPictogram(PictogramPainter paint, const PictogramInk& ink, float halfWidth, float halfHeight,
                    int width, int height, PictogramImage& out);

} // namespace sw
