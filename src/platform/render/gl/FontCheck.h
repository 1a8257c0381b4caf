#pragma once
// Checks a font file before stb_truetype sees it. stb_truetype trusts every offset in the file, so a
// damaged font (empty, text, cut short, random bytes) would send it reading far outside the buffer.

#include <string>
#include <vector>

namespace sw {

// "" when every table and index the font loader reads lies inside `ttf`; otherwise what is wrong, for an
// error line. Checks the structure (the table directory, head, hhea, maxp, hmtx, loca and the character
// maps), not every glyph outline.
std::string trueTypeProblem(const std::vector<unsigned char>& ttf);

} // namespace sw
