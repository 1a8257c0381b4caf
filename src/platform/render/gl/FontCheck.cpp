/*
 * Checks a TrueType file's structure before stb_truetype parses it, because that library follows
 * offsets and counts without testing them against the file's size. trueTypeProblem walks from the
 * table directory through the header values, metrics and glyph index to the outlines, compound
 * glyphs, kerning and character maps, and returns the first problem as text, or an empty string.
 * The order matters: the early steps prove the table lengths and counts that the later ones rely
 * on. One Reader serves the whole walk and remembers a failed read.
 */
#include "platform/render/gl/FontCheck.h"

#include <stb_truetype.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sw {

namespace {

// Big-endian reads that fail (and remember failing) instead of reading past the end.
struct Reader {
    const unsigned char* data;
    std::uint64_t size;
    bool ok = true;
    // Compares with what is left instead of adding, so a huge length cannot wrap: of 100 bytes, 4
    // at offset 98 fail because only 2 are left. `ok` never turns true again.
    bool has(std::uint64_t at, std::uint64_t length) {
        ok = ok && at <= size && length <= size - at;
        return ok;
    }
    std::uint32_t u16(std::uint64_t at) {
        return has(at, 2) ? static_cast<std::uint32_t>(data[at] << 8 | data[at + 1]) : 0;
    }
    std::int32_t s16(std::uint64_t at) { return static_cast<std::int16_t>(u16(at)); }
    // The bytes 00 01 00 02 give 0x0100 << 8 | 2 = 0x10002.
    std::uint32_t u32(std::uint64_t at) {
        return has(at, 4) ? static_cast<std::uint32_t>(data[at]) << 24 | u16(at + 1) << 8 | data[at + 3] : 0;
    }
};

struct Table {
    std::uint64_t offset = 0, length = 0;
};

// Packs the name the way u32 reads it from the directory, so the two compare as numbers: "cmap" is
// 0x636D6170.
constexpr std::uint32_t tag(const char* t) {
    return static_cast<std::uint32_t>(t[0]) << 24 | static_cast<std::uint32_t>(t[1]) << 16 |
           static_cast<std::uint32_t>(t[2]) << 8 | static_cast<std::uint32_t>(t[3]);
}

// The character map subtable at `at` (within `cmap`), in the formats stb_truetype looks glyphs up in.
bool soundCharacterMap(Reader& r, const Table& cmap, std::uint64_t at) {
    const std::uint64_t end = cmap.offset + cmap.length;
    auto inside = [&](std::uint64_t from, std::uint64_t length) {
        return from <= end && length <= end - from;
    };
    if (!inside(at, 4)) {
        return false;
    }
    switch (r.u16(at)) {
    case 0:
        return inside(at, 6 + 256);
    case 6:
        return inside(at, 10) && inside(at, 10 + 2 * std::uint64_t{r.u16(at + 8)});
    case 4: {
        if (!inside(at, 14)) {
            return false;
        }
        const std::uint64_t segments = r.u16(at + 6) / 2;
        // The binary search starts from these and must stay inside the segment arrays.
        const std::uint64_t searchRange = r.u16(at + 8) / 2, rangeShift = r.u16(at + 12) / 2;
        // The size is a 14 byte header, four arrays of 16-bit values and 2 bytes of padding. For 5
        // segments the file holds a search range of 8 and a shift of 2, halved to 4 and 1, which
        // add up to 5 and pass.
        if (segments == 0 || searchRange + rangeShift > segments || !inside(at, 16 + 8 * segments)) {
            return false;
        }
        const std::uint64_t ends = at + 14, starts = ends + 2 + 2 * segments, ranges = starts + 4 * segments;
        for (std::uint64_t s = 0; s < segments; ++s) {
            const std::uint64_t first = r.u16(starts + 2 * s), last = r.u16(ends + 2 * s);
            const std::uint64_t rangeOffset = r.u16(ranges + 2 * s);
            // A non-zero offset counts from its own place in the array and leads to one 16-bit
            // glyph index per character: 65 to 90 needs 52 bytes. With 0 the glyph comes from the
            // delta alone, so there is nothing more to check.
            if (rangeOffset != 0 &&
                (first > last || !inside(ranges + 2 * s + rangeOffset, 2 * (last - first + 1)))) {
                return false;
            }
        }
        return true;
    }
    case 12:
    case 13:
        return inside(at, 16) && inside(at, 16 + 12 * std::uint64_t{r.u32(at + 12)});
    default:
        // Not a format the loader looks glyphs up in: it reads only the format number.
        return true;
    }
}

// The outline at [at, end) reads inside itself the way stb_truetype reads it: contour ends that grow,
// flags and coordinates that fit, and a last contour that does not send it one point past its end.
// A compound glyph's parts go into `parts`.
bool soundGlyph(Reader& r, std::uint64_t at, std::uint64_t end, std::vector<std::uint32_t>& parts) {
    // The caller has made sure of the 10 byte glyph header, so `p` starts right behind it.
    const std::int32_t contours = r.s16(at);
    std::uint64_t p = at + 10;
    if (contours > 0) {
        std::int64_t last = -1, lastStart = 0;
        for (std::int32_t c = 0; c < contours; ++c, p += 2) {
            // Running out of data gives -1, which is never above `last`, so it fails like an end
            // that does not grow. Ends of 3 and 7 leave lastStart at 4 and make 8 points.
            const std::int64_t e = p + 2 <= end ? r.u16(p) : -1;
            if (e <= last) {
                return false;
            }
            lastStart = last + 1;
            last = e;
        }
        if (p + 2 > end) {
            return false;
        }
        p += 2 + r.u16(p);
        const std::uint64_t points = static_cast<std::uint64_t>(last) + 1;
        std::uint64_t coordinates = 0;
        std::uint32_t flags = 0;
        for (std::uint64_t i = 0, repeat = 0; i < points; ++i) {
            if (repeat > 0) {
                --repeat;
            } else {
                if (p >= end) {
                    return false;
                }
                flags = r.data[p++];
                if (flags & 8) {
                    if (p >= end) {
                        return false;
                    }
                    repeat = r.data[p++];
                }
            }
            // Bytes for x, then y: one if short, none if unchanged, else two. Flags 0x33 cost 1
            // byte, flags 0x01 cost 4. This stands outside the branch so that repeated flags count
            // for each of their points.
            coordinates += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
            coordinates += (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
        }
        // A one-point last contour that starts off the curve makes the reader look at the next point.
        const bool strayPoint = static_cast<std::uint64_t>(lastStart) == points - 1 && !(flags & 1);
        return !strayPoint && p <= end && coordinates <= end - p;
    }
    // Only a negative count means a compound glyph; with zero contours the loop is skipped and the
    // glyph passes.
    for (bool more = contours < 0; more;) {
        if (p + 4 > end) {
            return false;
        }
        const std::uint32_t flags = r.u16(p);
        parts.push_back(r.u16(p + 2));
        // Parts placed by matching points are not read (the reader stops on them).
        if (!(flags & 2)) {
            return false;
        }
        // Flags 0x23 take 4 + 4 = 8 bytes and announce another part; 0x0A takes 4 + 2 + 2 = 8 and
        // is the last.
        p += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0);
        if (p > end) {
            return false;
        }
        more = flags & 32;
    }
    return true;
}

// A compound glyph that is, through its parts, a part of itself would be read for ever.
bool partsEnd(const std::vector<std::vector<std::uint32_t>>& parts) {
    // 0: not seen, 1: on the path being followed, 2: done.
    std::vector<unsigned char> state(parts.size(), 0);
    std::vector<std::pair<std::uint32_t, std::size_t>> path;
    for (std::uint32_t root = 0; root < parts.size(); ++root) {
        if (state[root] != 0) {
            continue;
        }
        path.push_back({root, 0});
        state[root] = 1;
        while (!path.empty()) {
            // References into `path`: counting `next` up saves where to go on after the part is
            // done, and neither may be used after the push_back below.
            auto& [glyph, next] = path.back();
            if (next == parts[glyph].size()) {
                state[glyph] = 2;
                path.pop_back();
                continue;
            }
            const std::uint32_t part = parts[glyph][next++];
            // A part past the glyph count has no outline to follow, and a finished one needs no
            // second walk.
            if (part >= parts.size() || state[part] == 2) {
                continue;
            }
            // If glyph 5 uses 7 and 7 uses 5, the path is 5, 7 when 5 turns up again in state 1.
            // The size test also stops the path from growing beyond 33 glyphs.
            if (state[part] == 1 || path.size() > 32) {
                return false;
            }
            state[part] = 1;
            path.push_back({part, 0});
        }
    }
    return true;
}

} // namespace

std::string trueTypeProblem(const std::vector<unsigned char>& ttf) {
    Reader r{ttf.data(), ttf.size()};
    // A font collection's header is 16 bytes, a single font's directory 12.
    const int font = ttf.size() >= 16 ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    if (font < 0) {
        return "it is not a TrueType font";
    }
    const std::uint64_t tableCount = r.u16(static_cast<std::uint64_t>(font) + 4);
    std::map<std::uint32_t, Table> tables;
    for (std::uint64_t i = 0; i < tableCount && r.ok; ++i) {
        const std::uint64_t record = static_cast<std::uint64_t>(font) + 12 + 16 * i;
        Table t{r.u32(record + 8), r.u32(record + 12)};
        if (r.ok && !r.has(t.offset, t.length)) {
            return "it is cut short (a table runs past the end of the file)";
        }
        tables[r.u32(record)] = t;
    }
    if (!r.ok) {
        return "it is cut short (in the table directory)";
    }
    for (const char* name : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
        if (tables.count(tag(name)) == 0) {
            return std::string("it has no '") + name + "' table";
        }
    }
    const Table head = tables[tag("head")], hhea = tables[tag("hhea")], maxp = tables[tag("maxp")];
    const Table hmtx = tables[tag("hmtx")], loca = tables[tag("loca")], glyf = tables[tag("glyf")];
    const Table cmap = tables[tag("cmap")];
    // The fixed offsets read below, such as head + 50 and hhea + 34, must lie inside their tables.
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4) {
        return "a table is too short";
    }
    const std::uint32_t longLoca = r.u16(head.offset + 50);
    const std::uint64_t glyphs = r.u16(maxp.offset + 4);
    const std::uint64_t metrics = r.u16(hhea.offset + 34);
    // The scale divides by ascent minus descent, so that must be positive: 1600 and -400 give 2000
    // units. Any `longLoca` but 0 or 1 names no known entry size.
    if (longLoca > 1 || glyphs == 0 || r.u16(head.offset + 18) == 0 ||
        r.s16(hhea.offset + 4) - r.s16(hhea.offset + 6) <= 0) {
        return "its header holds impossible values";
    }
    // Full entries take 4 bytes and the glyphs after them 2: 100 glyphs with 90 metrics need 380.
    // Testing metrics > glyphs first keeps the subtraction from wrapping.
    if (metrics == 0 || metrics > glyphs || hmtx.length < 4 * metrics + 2 * (glyphs - metrics)) {
        return "its horizontal metrics do not cover every glyph";
    }
    const std::uint64_t entry = longLoca ? 4 : 2;
    if (loca.length < entry * (glyphs + 1)) {
        return "its glyph index does not cover every glyph";
    }
    std::uint64_t previous = 0;
    std::vector<std::vector<std::uint32_t>> parts(glyphs);
    for (std::uint64_t g = 0; g <= glyphs; ++g) {
        const std::uint64_t at = loca.offset + entry * g;
        // Short entries hold half the offset. Each entry closes the glyph before it, hence glyphs
        // + 1 of them: offsets 0, 120, 120, 300 make glyph 0 120 bytes long, glyph 1 empty and
        // glyph 2 180 bytes.
        const std::uint64_t offset = longLoca ? r.u32(at) : 2 * std::uint64_t{r.u16(at)};
        if (offset < previous || offset > glyf.length) {
            return "its glyph index points outside the glyphs";
        }
        if (g > 0 && offset != previous &&
            (offset - previous < 10 ||
             !soundGlyph(r, glyf.offset + previous, glyf.offset + offset, parts[g - 1]))) {
            return "glyph " + std::to_string(g - 1) + " is damaged";
        }
        previous = offset;
    }
    if (!partsEnd(parts)) {
        return "a compound glyph is made of itself";
    }
    if (auto kern = tables.find(tag("kern")); kern != tables.end()) {
        // The reader looks pairs up in the first subtable only.
        const Table k = kern->second;
        // The pairs start at 18 and take 6 bytes each, so 100 pairs need 618.
        if (k.length >= 2 && r.u16(k.offset + 2) >= 1 &&
            (k.length < 18 || k.length < 18 + 6 * std::uint64_t{r.u16(k.offset + 10)})) {
            return "its kerning table is cut short";
        }
    }
    const std::uint64_t maps = r.u16(cmap.offset + 2);
    if (cmap.length < 4 + 8 * maps) {
        return "its character map is cut short";
    }
    for (std::uint64_t m = 0; m < maps; ++m) {
        // Subtable offsets count from the start of `cmap`. Each subtable is checked, so it does
        // not matter which one the loader picks.
        if (!soundCharacterMap(r, cmap, cmap.offset + r.u32(cmap.offset + 4 + 8 * m + 4))) {
            return "its character map is damaged";
        }
    }
    // Reads past the end gave 0 and may have slipped through the tests above; the remembered
    // failure catches them here.
    return r.ok ? std::string() : "it is cut short";
}

} // namespace sw
