/*
 * Looks up glyphs and kerning in baked font data and decodes UTF-8 text into the code points used
 * for the lookup.
 */
#include "platform/ui/Font.h"

namespace sw {

const GlyphBox& FontFace::glyph(std::uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) {
        return it->second;
    }
    // A missing glyph falls back to U+FFFD, then to '?', then to an empty box with no advance, so
    // the caller gets a valid reference in every case.
    auto fallback = glyphs.find(0xFFFDu);
    if (fallback != glyphs.end()) {
        return fallback->second;
    }
    static const GlyphBox kNone{};
    auto question = glyphs.find('?');
    return question != glyphs.end() ? question->second : kNone;
}

float FontFace::kern(const GlyphBox& a, const GlyphBox& b) const {
    // The pair is ordered: a's index fills the upper 32 bits of the key and b's the lower.
    auto it = kerning.find((static_cast<std::uint64_t>(a.index) << 32) | static_cast<std::uint32_t>(b.index));
    return it == kerning.end() ? 0 : it->second;
}

// On entry i must be below s.size(), as the first byte is read without a check.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) {
        return c;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) {
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits. For the bytes C3 A9, extra is 1, C3 & 1F gives 3, and (3
    // << 6) | 29 in hex is E9.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
            // The byte that broke the sequence is not consumed, so the next call starts on it.
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

} // namespace sw
