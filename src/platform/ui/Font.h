#pragma once
// The UI font: DejaVu Sans and DejaVu Sans Bold from the system's font package, baked once (per process,
// or kept on disk between runs) into one signed-distance atlas so that text stays sharp at any UI scale. The metrics are plain data
// (text layout needs no graphics API); baking lives with the window backend (render/gl/FontBake.cpp).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

struct GlyphBox {
    // Atlas texel rectangle.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Placement relative to the pen on the baseline, in baked pixels, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
    int index = 0;
};

struct FontFace {
    // Pixel height the glyphs were baked at (ascent - descent).
    float bakedHeight = 0;
    float ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<std::uint32_t, GlyphBox> glyphs;
    // Kerning between glyph indices, in baked pixels.
    std::unordered_map<std::uint64_t, float> kerning;
    const GlyphBox& glyph(std::uint32_t codepoint) const;
    float kern(const GlyphBox& a, const GlyphBox& b) const;
};

struct FontAtlas {
    FontFace regular, bold;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    // The distance the atlas spans either side of an edge, in baked pixels.
    float spread = 0;
};

struct FontLoad {
    std::shared_ptr<const FontAtlas> atlas;
    std::string error;
};

// Finds the fonts in the first folder that has them and bakes the atlas (cached for the process); only
// in builds with a window. With `cacheFile`, the bake of the same font files is kept there, and later
// processes read it back instead of baking again; where no folder has the fonts, the atlas kept there
// stands in for them, whichever fonts it was baked from.
FontLoad loadFont(const std::vector<std::filesystem::path>& dirs, const std::filesystem::path& cacheFile = {});

// The next code point of UTF-8 text (U+FFFD for a broken sequence), advancing `i`.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

} // namespace sw
