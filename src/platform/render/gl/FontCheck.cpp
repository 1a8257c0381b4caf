#include "platform/render/gl/FontCheck.h"

#include "platform/render/gl/FontBake.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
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

// A range of the file that reads must stay inside.
struct Span {
    std::uint64_t begin, end;
    bool holds(std::uint64_t from, std::uint64_t length) const {
        return from >= begin && from <= end && length <= end - from;
    }
};

// "" when every entry a look-up can reach in the character map subtable at `at` (within `cmap`) lies
// inside the table, and, for the map the reader looks characters up in, when it is in a format it reads.
std::string characterMapProblem(Reader& r, Span cmap, std::uint64_t at, bool lookedUp) {
    const std::string damaged = "its character map is damaged";
    if (!cmap.holds(at, 4)) {
        return damaged;
    }
    const std::uint32_t format = r.u16(at);
    switch (format) {
    case 0:
        // Characters below the stated length less its 6-byte header are looked up.
        return cmap.holds(at, std::max<std::uint64_t>(6, r.u16(at + 2))) ? "" : damaged;
    case 6:
        return cmap.holds(at, 10) && cmap.holds(at + 10, 2 * std::uint64_t{r.u16(at + 8)}) ? "" : damaged;
    case 4: {
        if (!cmap.holds(at, 14)) {
            return damaged;
        }
        const std::uint64_t segments = r.u16(at + 6) / 2;
        // The binary search starts from these and must stay inside the segment arrays.
        const std::uint64_t searchRange = r.u16(at + 8) / 2, rangeShift = r.u16(at + 12) / 2;
        if (segments == 0 || searchRange + rangeShift > segments || !cmap.holds(at, 16 + 8 * segments)) {
            return damaged;
        }
        const std::uint64_t ends = at + 14, starts = ends + 2 + 2 * segments, ranges = starts + 4 * segments;
        for (std::uint64_t s = 0; s < segments; ++s) {
            const std::uint64_t first = r.u16(starts + 2 * s), last = r.u16(ends + 2 * s);
            const std::uint64_t rangeOffset = r.u16(ranges + 2 * s);
            if (rangeOffset != 0 &&
                (first > last || !cmap.holds(ranges + 2 * s + rangeOffset, 2 * (last - first + 1)))) {
                return damaged;
            }
        }
        return "";
    }
    case 12:
    case 13:
        return cmap.holds(at, 16) && cmap.holds(at + 16, 12 * std::uint64_t{r.u32(at + 12)}) ? "" : damaged;
    default:
        // Format 2 (and any other) stops the reader with an assertion.
        return lookedUp ? "its character map is in format " + std::to_string(format) +
                              ", which the font reader cannot read"
                        : "";
    }
}

// A glyph's outline as the bake's reader takes it in.
struct Outline {
    // A simple glyph: the vertices the reader makes room for (a point each, two more a contour), and its
    // largest coordinate.
    std::uint64_t vertices = 0;
    double extent = 0;
    // A compound glyph: its parts, each placed by a matrix [a c; b d] and an offset, the result scaled
    // by m across and n up (the reader's own step).
    struct Part {
        std::uint32_t glyph;
        double a = 1, b = 0, c = 0, d = 1, dx = 0, dy = 0, m = 1, n = 1;
    };
    std::vector<Part> parts;
};

// The outline at [at, end) reads inside itself the way stb_truetype reads it: contour ends that grow,
// flags and coordinates that fit, and a last contour that does not send it one point past its end.
bool soundGlyph(Reader& r, std::uint64_t at, std::uint64_t end, Outline& out,
                std::vector<std::uint8_t>& flags) {
    const std::int32_t contours = r.s16(at);
    std::uint64_t p = at + 10;
    if (contours > 0) {
        std::int64_t last = -1, lastStart = 0;
        for (std::int32_t c = 0; c < contours; ++c, p += 2) {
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
        std::uint8_t flag = 0;
        flags.clear();
        for (std::uint64_t i = 0, repeat = 0; i < points; ++i) {
            if (repeat > 0) {
                --repeat;
            } else {
                if (p >= end) {
                    return false;
                }
                flag = r.data[p++];
                if (flag & 8) {
                    if (p >= end) {
                        return false;
                    }
                    repeat = r.data[p++];
                }
            }
            flags.push_back(flag);
            coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
            coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
        }
        // A one-point last contour that starts off the curve makes the reader look at the next point.
        const bool strayPoint = static_cast<std::uint64_t>(lastStart) == points - 1 && !(flag & 1);
        if (strayPoint || p > end || coordinates > end - p) {
            return false;
        }
        // The coordinates as the reader sums them up, each kept in 16 bits.
        for (const std::uint8_t shortBit : {2, 4}) {
            const std::uint8_t sameBit = static_cast<std::uint8_t>(shortBit * 8);
            std::int32_t v = 0;
            for (const std::uint8_t f : flags) {
                if (f & shortBit) {
                    v += (f & sameBit) ? r.data[p] : -r.data[p];
                    ++p;
                } else if (!(f & sameBit)) {
                    v += r.s16(p);
                    p += 2;
                }
                out.extent =
                    std::max(out.extent, std::abs(static_cast<double>(static_cast<std::int16_t>(v))));
            }
        }
        out.vertices = points + 2 * static_cast<std::uint64_t>(contours);
        return true;
    }
    for (bool more = contours < 0; more;) {
        if (p + 4 > end) {
            return false;
        }
        const std::uint32_t flags16 = r.u16(p);
        Outline::Part part{r.u16(p + 2)};
        // Parts placed by matching points are not read (the reader asserts on them).
        if (!(flags16 & 2)) {
            return false;
        }
        p += 4;
        const std::uint64_t offsetBytes = (flags16 & 1) ? 4 : 2;
        const std::uint64_t matrixBytes = (flags16 & 8) ? 2 : (flags16 & 64) ? 4 : (flags16 & 128) ? 8 : 0;
        if (p + offsetBytes + matrixBytes > end) {
            return false;
        }
        if (flags16 & 1) {
            part.dx = r.s16(p);
            part.dy = r.s16(p + 2);
        } else {
            part.dx = static_cast<std::int8_t>(r.data[p]);
            part.dy = static_cast<std::int8_t>(r.data[p + 1]);
        }
        p += offsetBytes;
        auto f2dot14 = [&](std::uint64_t k) { return r.s16(p + 2 * k) / 16384.0; };
        if (flags16 & 8) {
            part.a = part.d = f2dot14(0);
        } else if (flags16 & 64) {
            part.a = f2dot14(0);
            part.d = f2dot14(1);
        } else if (flags16 & 128) {
            part.a = f2dot14(0);
            part.b = f2dot14(1);
            part.c = f2dot14(2);
            part.d = f2dot14(3);
        }
        p += matrixBytes;
        part.m = std::sqrt(part.a * part.a + part.b * part.b);
        part.n = std::sqrt(part.c * part.c + part.d * part.d);
        out.parts.push_back(part);
        more = flags16 & 32;
    }
    return true;
}

// A compound glyph that is, through its parts, a part of itself would be read for ever.
bool partsEnd(const std::vector<Outline>& outlines) {
    // 0: not seen, 1: on the path being followed, 2: done.
    std::vector<unsigned char> state(outlines.size(), 0);
    std::vector<std::pair<std::uint32_t, std::size_t>> path;
    for (std::uint32_t root = 0; root < outlines.size(); ++root) {
        if (state[root] != 0) {
            continue;
        }
        path.push_back({root, 0});
        state[root] = 1;
        while (!path.empty()) {
            auto& [glyph, next] = path.back();
            if (next == outlines[glyph].parts.size()) {
                state[glyph] = 2;
                path.pop_back();
                continue;
            }
            const std::uint32_t part = outlines[glyph].parts[next++].glyph;
            if (part >= outlines.size() || state[part] == 2) {
                continue;
            }
            if (state[part] == 1 || path.size() > 32) {
                return false;
            }
            state[part] = 1;
            path.push_back({part, 0});
        }
    }
    return true;
}

// What reading a glyph's whole shape costs the reader, its parts' parts included.
struct Shape {
    std::uint64_t vertices = 0;
    // The outlines read: the glyph's own and every part's.
    std::uint64_t reads = 1;
    // The largest coordinate of a vertex, once placed; and whether placing a part took one past the
    // 16 bits the reader keeps it in (a little short of them, for the reader's rounding).
    double extent = 0;
    bool outOfRange = false;
};

// Far past every limit, and far from overflowing: sums stop here.
constexpr std::uint64_t kUncounted = std::uint64_t{1} << 40;

// The glyphs' parts end (partsEnd), so this recurses at most 34 deep; each glyph is worked out once.
Shape shapeOf(std::uint32_t glyph, const std::vector<Outline>& outlines,
              std::vector<std::optional<Shape>>& known) {
    if (glyph >= outlines.size()) {
        // The reader finds no outline there.
        return {};
    }
    if (known[glyph]) {
        return *known[glyph];
    }
    const Outline& o = outlines[glyph];
    Shape s{o.vertices, 1, o.extent};
    for (const Outline::Part& part : o.parts) {
        const Shape p = shapeOf(part.glyph, outlines, known);
        s.vertices = std::min(kUncounted, s.vertices + p.vertices);
        s.reads = std::min(kUncounted, s.reads + p.reads);
        s.outOfRange = s.outOfRange || p.outOfRange;
        if (p.vertices > 0) {
            const double placed =
                std::max(part.m * ((std::abs(part.a) + std::abs(part.c)) * p.extent + std::abs(part.dx)),
                         part.n * ((std::abs(part.b) + std::abs(part.d)) * p.extent + std::abs(part.dy)));
            s.extent = std::max(s.extent, placed);
            s.outOfRange = s.outOfRange || placed > 32000;
        }
    }
    known[glyph] = s;
    return s;
}

// The bake kerns some 9,000 pairs of letters, and the reader walks every lookup, and every subtable of
// the pair-adjustment ones, for each pair: a bound on them bounds the bake. The family has under 20
// lookups, two of them of pairs.
constexpr std::uint64_t kMaxLookups = 1024;
constexpr std::uint64_t kMaxPairSubtables = 256;

// The pair-adjustment lookups of the positioning table, as stb_truetype reads them for kerning: every
// lookup, subtable, coverage, pair set and class table inside the table, and a pair set for every glyph
// the coverage gives an index.
bool soundPositioning(Reader& r, const Table& gpos) {
    const Span t{gpos.offset, gpos.offset + gpos.length};
    if (!t.holds(gpos.offset, 4)) {
        return false;
    }
    if (r.u16(gpos.offset) != 1 || r.u16(gpos.offset + 2) != 0) {
        // Another version: the reader looks no further.
        return true;
    }
    if (!t.holds(gpos.offset, 10)) {
        return false;
    }
    const std::uint64_t list = gpos.offset + r.u16(gpos.offset + 8);
    if (!t.holds(list, 2) || r.u16(list) > kMaxLookups ||
        !t.holds(list + 2, 2 * std::uint64_t{r.u16(list)})) {
        return false;
    }
    std::uint64_t pairSubtables = 0;
    auto soundClasses = [&](std::uint64_t def) {
        if (!t.holds(def, 2)) {
            return false;
        }
        switch (r.u16(def)) {
        case 1:
            return t.holds(def, 6) && t.holds(def + 6, 2 * std::uint64_t{r.u16(def + 4)});
        case 2:
            return t.holds(def, 4) && t.holds(def + 4, 6 * std::uint64_t{r.u16(def + 2)});
        default:
            // Read as no classes.
            return true;
        }
    };
    for (std::uint64_t i = 0, lookups = r.u16(list); i < lookups; ++i) {
        const std::uint64_t lookup = list + r.u16(list + 2 + 2 * i);
        if (!t.holds(lookup, 6)) {
            return false;
        }
        if (r.u16(lookup) != 2) {
            continue;
        }
        const std::uint64_t subtables = r.u16(lookup + 4);
        pairSubtables += subtables;
        if (pairSubtables > kMaxPairSubtables || !t.holds(lookup + 6, 2 * subtables)) {
            return false;
        }
        for (std::uint64_t s = 0; s < subtables; ++s) {
            const std::uint64_t sub = lookup + r.u16(lookup + 6 + 2 * s);
            if (!t.holds(sub, 4)) {
                return false;
            }
            const std::uint64_t coverage = sub + r.u16(sub + 2);
            if (!t.holds(coverage, 4)) {
                return false;
            }
            // The largest index the coverage gives a glyph (none: the subtable is read no further).
            std::optional<std::uint64_t> top;
            const std::uint64_t count = r.u16(coverage + 2);
            if (r.u16(coverage) == 1) {
                if (!t.holds(coverage + 4, 2 * count)) {
                    return false;
                }
                if (count > 0) {
                    top = count - 1;
                }
            } else if (r.u16(coverage) == 2) {
                if (!t.holds(coverage + 4, 6 * count)) {
                    return false;
                }
                for (std::uint64_t k = 0; k < count; ++k) {
                    const std::uint64_t range = coverage + 4 + 6 * k;
                    const std::uint64_t first = r.u16(range), last = r.u16(range + 2);
                    if (first <= last) {
                        top = std::max(top.value_or(0), r.u16(range + 4) + last - first);
                    }
                }
            }
            const std::uint32_t format = r.u16(sub);
            if (!top || (format != 1 && format != 2)) {
                continue;
            }
            if (!t.holds(sub, format == 1 ? 10 : 16)) {
                return false;
            }
            // Only an adjustment of the first glyph's advance is read.
            if (r.u16(sub + 4) != 4 || r.u16(sub + 6) != 0) {
                continue;
            }
            if (format == 1) {
                const std::uint64_t sets = r.u16(sub + 8);
                if (*top >= sets || !t.holds(sub + 10, 2 * sets)) {
                    return false;
                }
                for (std::uint64_t k = 0; k < sets; ++k) {
                    const std::uint64_t set = sub + r.u16(sub + 10 + 2 * k);
                    if (!t.holds(set, 2) || !t.holds(set + 2, 4 * std::uint64_t{r.u16(set)})) {
                        return false;
                    }
                }
            } else {
                const std::uint64_t classes = std::uint64_t{r.u16(sub + 12)} * r.u16(sub + 14);
                if (!soundClasses(sub + r.u16(sub + 8)) || !soundClasses(sub + r.u16(sub + 10)) ||
                    !t.holds(sub + 16, 2 * classes)) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::string codepointName(std::uint32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return name;
}

// "" when every character the atlas holds maps to a glyph of the font, and those glyphs stay within the
// bake's limits: each glyph's shape, size and advance, and the face's strip and work as a whole. The
// tables these read were found sound.
std::string bakeProblem(const std::vector<unsigned char>& ttf, int font,
                        const std::vector<Outline>& outlines) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), font)) {
        return "it is not a TrueType font the reader can take";
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedHeight);
    const std::string glyphs = std::to_string(outlines.size());
    std::vector<std::optional<Shape>> known(outlines.size());
    StripPacker packer;
    std::uint64_t work = 0;
    for (std::uint32_t cp : bakedCodepoints()) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (index < 0 || static_cast<std::size_t>(index) >= outlines.size()) {
            return "its character map maps " + codepointName(cp) + " to glyph " +
                   std::to_string(static_cast<unsigned>(index)) + ", past its " + glyphs + " glyphs";
        }
        if (index == 0 && cp != 0xFFFDu) {
            continue;
        }
        const std::string glyph = "glyph " + std::to_string(index);
        const Shape shape = shapeOf(static_cast<std::uint32_t>(index), outlines, known);
        if (shape.vertices > kMaxGlyphVertices || shape.reads > kMaxGlyphReads) {
            return glyph + " is too detailed to bake";
        }
        if (shape.outOfRange) {
            return glyph + " has parts placed out of range";
        }
        PixelBox box;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, index, scale, scale, 0, 0, &box.x0, &box.y0, &box.x1, &box.y1);
        if (!box.empty() && !box.fieldWithinReach()) {
            return glyph + " is too large to bake";
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        if (advance < 0 || static_cast<float>(advance) * scale > static_cast<float>(kMaxGlyphReach)) {
            return glyph + " moves the pen too far";
        }
        if (box.empty()) {
            continue;
        }
        const int w = box.x1 - box.x0 + 2 * kPadding, h = box.y1 - box.y0 + 2 * kPadding;
        int px = 0, py = 0;
        packer.place(w, h, px, py);
        // Each pixel of the field looks at every vertex; joining the parts copies them once a part.
        work += (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) + shape.reads) *
                (shape.vertices + 1);
    }
    if (packer.height() > kMaxStripHeight) {
        return "its glyphs do not fit in the atlas";
    }
    if (work > kMaxFaceWork) {
        return "its glyphs are too detailed to bake in reasonable time";
    }
    return "";
}

} // namespace

std::string trueTypeProblem(const std::vector<unsigned char>& ttf) {
    if (ttf.size() > kMaxFontBytes) {
        return "it is larger than any UI font (over " + std::to_string(kMaxFontBytes >> 20) + " MiB)";
    }
    Reader r{ttf.data(), ttf.size()};
    // A font collection's header is 16 bytes, a single font's directory 12.
    const int font = ttf.size() >= 16 ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    if (font < 0) {
        return "it is not a TrueType font";
    }
    const std::uint64_t tableCount = r.u16(static_cast<std::uint64_t>(font) + 4);
    // The reader takes the first table of a name.
    std::map<std::uint32_t, Table> tables;
    for (std::uint64_t i = 0; i < tableCount && r.ok; ++i) {
        const std::uint64_t record = static_cast<std::uint64_t>(font) + 12 + 16 * i;
        Table t{r.u32(record + 8), r.u32(record + 12)};
        if (r.ok && !r.has(t.offset, t.length)) {
            return "it is cut short (a table runs past the end of the file)";
        }
        tables.try_emplace(r.u32(record), t);
    }
    if (!r.ok) {
        return "it is cut short (in the table directory)";
    }
    // The reader takes a table at offset 0 for a missing one.
    for (const char* name : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
        if (auto t = tables.find(tag(name)); t == tables.end() || t->second.offset == 0) {
            return std::string("it has no '") + name + "' table";
        }
    }
    const Table head = tables[tag("head")], hhea = tables[tag("hhea")], maxp = tables[tag("maxp")];
    const Table hmtx = tables[tag("hmtx")], loca = tables[tag("loca")], glyf = tables[tag("glyf")];
    const Table cmap = tables[tag("cmap")];
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4) {
        return "a table is too short";
    }
    const std::uint32_t longLoca = r.u16(head.offset + 50);
    const std::uint64_t glyphs = r.u16(maxp.offset + 4);
    const std::uint64_t metrics = r.u16(hhea.offset + 34);
    // Glyphs stand on a baseline between an ascent above and a descent at or below it.
    if (longLoca > 1 || glyphs == 0 || r.u16(head.offset + 18) == 0 || r.s16(hhea.offset + 4) <= 0 ||
        r.s16(hhea.offset + 6) > 0) {
        return "its header holds impossible values";
    }
    if (metrics == 0 || metrics > glyphs || hmtx.length < 4 * metrics + 2 * (glyphs - metrics)) {
        return "its horizontal metrics do not cover every glyph";
    }
    const std::uint64_t entry = longLoca ? 4 : 2;
    if (loca.length < entry * (glyphs + 1)) {
        return "its glyph index does not cover every glyph";
    }
    std::uint64_t previous = 0;
    std::vector<Outline> outlines(glyphs);
    std::vector<std::uint8_t> flags;
    for (std::uint64_t g = 0; g <= glyphs; ++g) {
        const std::uint64_t at = loca.offset + entry * g;
        const std::uint64_t offset = longLoca ? r.u32(at) : 2 * std::uint64_t{r.u16(at)};
        if (offset < previous || offset > glyf.length) {
            return "its glyph index points outside the glyphs";
        }
        if (g > 0 && offset != previous &&
            (offset - previous < 10 ||
             !soundGlyph(r, glyf.offset + previous, glyf.offset + offset, outlines[g - 1], flags))) {
            return "glyph " + std::to_string(g - 1) + " is damaged";
        }
        previous = offset;
    }
    if (!partsEnd(outlines)) {
        return "a compound glyph is made of itself";
    }
    if (auto kern = tables.find(tag("kern")); kern != tables.end()) {
        // The reader looks pairs up in the first subtable only.
        const Table k = kern->second;
        if (k.length >= 2 && r.u16(k.offset + 2) >= 1 &&
            (k.length < 18 || k.length < 18 + 6 * std::uint64_t{r.u16(k.offset + 10)})) {
            return "its kerning table is cut short";
        }
    }
    // Where there is a positioning table, the reader kerns by it alone.
    if (auto gpos = tables.find(tag("GPOS"));
        gpos != tables.end() && gpos->second.offset != 0 && !soundPositioning(r, gpos->second)) {
        return "its positioning table is damaged";
    }
    const std::uint64_t maps = r.u16(cmap.offset + 2);
    if (cmap.length < 4 + 8 * maps) {
        return "its character map is cut short";
    }
    // The reader takes the last map for Unicode (on the Unicode platform, or Windows' BMP or full set).
    std::optional<std::uint64_t> unicode;
    for (std::uint64_t m = 0; m < maps; ++m) {
        const std::uint64_t record = cmap.offset + 4 + 8 * m;
        const std::uint32_t platform = r.u16(record), encoding = r.u16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            unicode = m;
        }
    }
    if (!unicode) {
        return "it has no Unicode character map";
    }
    for (std::uint64_t m = 0; m < maps; ++m) {
        const std::uint64_t at = cmap.offset + r.u32(cmap.offset + 4 + 8 * m + 4);
        if (std::string problem =
                characterMapProblem(r, {cmap.offset, cmap.offset + cmap.length}, at, m == *unicode);
            !problem.empty()) {
            return problem;
        }
    }
    if (!r.ok) {
        return "it is cut short";
    }
    return bakeProblem(ttf, font, outlines);
}

} // namespace sw
