#pragma once
// Checks a font file before stb_truetype sees it. stb_truetype trusts every offset in the file, so a
// damaged font (empty, text, cut short, random bytes) would send it reading far outside the buffer; and
// the bake trusts every size, so a font with a glyph of any size would have it baked.

#include <string>
#include <vector>

namespace sw {

// "" when the UI font's bake (FontBake.h) can take `ttf` as it stands: every table and index stb_truetype
// reads lies inside it, in a form it reads (the Unicode character map in format 0, 4, 6, 12 or 13), each
// character the atlas holds maps to one of its glyphs, and those glyphs stay within the bake's limits of
// size, detail and time. Otherwise what is wrong, for an error line.
std::string trueTypeProblem(const std::vector<unsigned char>& ttf);

} // namespace sw
