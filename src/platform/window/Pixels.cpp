/*
 * Looks up one pixel in rows of four-byte RGBA; coordinates outside the image give the clear
 * colour, not a read.
 */
#include "platform/Window.h"

namespace sw {

Color Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::clear();
    }
    const std::uint8_t* p =
        &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
              4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

} // namespace sw
