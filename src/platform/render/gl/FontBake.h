#pragma once
// The bake of the UI font atlas from two font files' bytes, and the settings and limits it works to. The
// font check (FontCheck.h) holds every font to the same limits before the bake sees it, so that a font
// it passes bakes in bounded time and memory into an atlas the renderer can take.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"

namespace sw {

// The pixel height (ascent to descent) the glyphs are baked at, the distance their fields span either
// side of an edge, and the atlas's width.
constexpr float kBakedHeight = 44;
constexpr int kPadding = 6;
constexpr int kAtlasWidth = 1024;

// How far from the pen, in baked pixels, a glyph's field may reach and its advance may move the pen:
// four lines of text, over three times what the family's glyphs reach.
constexpr int kMaxGlyphReach = 4 * static_cast<int>(kBakedHeight);
// The outline points (and their closing ones) one glyph may have, and the outlines a compound glyph may
// be read from, itself and its parts counted; the family's glyphs need under 70 and 4.
constexpr std::uint64_t kMaxGlyphVertices = 4096;
constexpr std::uint64_t kMaxGlyphReads = 64;
// Each face's strip of the atlas; the family's take about 400 pixels.
constexpr int kMaxStripHeight = 1024;
// The distance fields' cost for one face, in pixels times outline vertices: about five times the
// family's heaviest face, well under a second of one core.
constexpr std::uint64_t kMaxFaceWork = std::uint64_t{1} << 25;

// Far above any UI font (the family's are under a megabyte); the reader's offsets stay well inside an int.
constexpr std::size_t kMaxFontBytes = std::size_t{32} << 20;

// A glyph's bitmap box as stb_truetype gives it, in baked pixels (y down). An empty box gets no field;
// any other's field (the box and its padding) must lie within reach of the pen, the right way round.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 == x1 || y0 == y1; }
    bool fieldWithinReach() const {
        return x0 < x1 && y0 < y1 && std::min(x0, y0) - kPadding >= -kMaxGlyphReach &&
               std::max(x1, y1) + kPadding <= kMaxGlyphReach;
    }
};

// The characters the atlas holds, in the order they are baked and packed.
std::vector<std::uint32_t> bakedCodepoints();

// Shelf packing into a strip kAtlasWidth wide: left to right, a new row when the width runs out.
struct StripPacker {
    int x = 1, y = 1, rowHeight = 0;
    void place(int w, int h, int& outX, int& outY) {
        if (x + w + 1 > kAtlasWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        outX = x;
        outY = y;
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    int height() const { return y + rowHeight + 1; }
};

// Bakes the atlas of the regular and bold faces (fonts the check passed; the same bytes for both where
// there is no bold font). Null, with `problem` saying why in a few words, when a face cannot be baked.
std::shared_ptr<FontAtlas> bakeAtlas(const std::vector<unsigned char>& regular,
                                     const std::vector<unsigned char>& bold, std::string& problem);

} // namespace sw
