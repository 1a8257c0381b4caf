/*
 * Keeps a baked font atlas in a binary file and reads it back, refusing whatever does not hold up.
 * writeAtlas() lays out magic, version, key, size, spread, both faces and then the pixels;
 * readAtlas() takes them in the same order and passes the result to atlasProblem() before handing
 * it out. Writer and Reader copy raw values in the machine's own byte order, so the two sides must
 * match field by field in order and width. hashBytes() makes the keys that tie a file to the fonts
 * and settings it was baked from.
 */
#include "platform/render/gl/FontCache.h"

#include "platform/render/gl/FontBake.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/WholeFile.h"

namespace sw {

namespace {

constexpr std::uint32_t kMagic = 0x41465753; // "SWFA" read as a little-endian word
// readAtlas() refuses any other number, so it has to change with the layout; otherwise an older
// file would be read with its fields shifted.
constexpr std::uint32_t kVersion = 1;
// Far above any real atlas: a damaged count cannot make the reader allocate without bound.
constexpr int kMaxSide = 8192;
constexpr std::uint32_t kMaxGlyphs = 1u << 16;
constexpr std::uint32_t kMaxKerning = 1u << 20;
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

struct Writer {
    std::string out;
    template <class T> void put(T v) {
        static_assert(std::is_trivially_copyable_v<T>);
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
};

// Once a read fails, `ok` stays false and later reads give zeros without moving, so a caller can
// read several values and test `ok` once. It refers to the bytes without owning them, so they must
// outlive it.
struct Reader {
    const std::vector<char>& in;
    std::size_t at = 0;
    bool ok = true;
    template <class T> T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        // `at` never passes the end, so the subtraction cannot wrap. With 2 bytes left, a 4-byte
        // read fails and takes neither.
        if (!ok || in.size() - at < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, in.data() + at, sizeof v);
        at += sizeof v;
        return v;
    }
    // Infinity and NaN fail the whole read, just as missing bytes do.
    float number() {
        float v = get<float>();
        ok = ok && std::isfinite(v);
        return v;
    }
};

// A glyph takes 44 bytes (code point, index, nine floats) and a kerning pair 12. `cp` and `pair`
// go out in the width of their map's key, which must stay the 32 and 64 bits getFace() reads.
void putFace(Writer& w, const FontFace& face) {
    for (float v : {face.bakedHeight, face.ascent, face.descent, face.lineGap}) {
        w.put(v);
    }
    w.put(static_cast<std::uint32_t>(face.glyphs.size()));
    for (const auto& [cp, g] : face.glyphs) {
        w.put(cp);
        w.put(static_cast<std::int32_t>(g.index));
        for (float v : {g.u0, g.v0, g.u1, g.v1, g.x0, g.y0, g.x1, g.y1, g.advance}) {
            w.put(v);
        }
    }
    w.put(static_cast<std::uint32_t>(face.kerning.size()));
    for (const auto& [pair, k] : face.kerning) {
        w.put(pair);
        w.put(k);
    }
}

// False means the face may be half filled and must be dropped with its atlas.
bool getFace(Reader& r, FontFace& face) {
    for (float* v : {&face.bakedHeight, &face.ascent, &face.descent, &face.lineGap}) {
        *v = r.number();
    }
    std::uint32_t glyphs = r.get<std::uint32_t>();
    if (!r.ok || glyphs > kMaxGlyphs) {
        return false;
    }
    // Testing `r.ok` on every turn ends the loop where the bytes do: a damaged count of 60000 over
    // ten glyphs' data stops at the eleventh.
    for (std::uint32_t i = 0; i < glyphs && r.ok; ++i) {
        std::uint32_t cp = r.get<std::uint32_t>();
        GlyphBox g;
        g.index = r.get<std::int32_t>();
        for (float* v : {&g.u0, &g.v0, &g.u1, &g.v1, &g.x0, &g.y0, &g.x1, &g.y1, &g.advance}) {
            *v = r.number();
        }
        face.glyphs[cp] = g;
    }
    std::uint32_t pairs = r.get<std::uint32_t>();
    if (!r.ok || pairs > kMaxKerning) {
        return false;
    }
    for (std::uint32_t i = 0; i < pairs && r.ok; ++i) {
        std::uint64_t pair = r.get<std::uint64_t>();
        face.kerning[pair] = r.number();
    }
    return r.ok;
}

} // namespace

// Mixes in one byte at a time, starting from `seed`. Passing one result as the next seed chains
// blocks as if they lay end to end, which is how bakeKey() joins fonts and settings; no bytes give
// the seed back. Changing the arithmetic changes the keys, so kept atlases are baked again.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ p[i]) * 0x100000001b3ull;
    }
    return h;
}

// Gives "" for an atlas that can be drawn from, otherwise the first thing wrong with it. The size
// comes first because the glyph checks measure against it.
std::string atlasProblem(const FontAtlas& atlas) {
    if (atlas.width <= 0 || atlas.height <= 0 || atlas.width > kMaxSide || atlas.height > kMaxSide ||
        atlas.pixels.size() !=
            static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height)) {
        return "its size does not match its pixels";
    }
    const float width = static_cast<float>(atlas.width), height = static_cast<float>(atlas.height);
    for (const auto& [face, name] : {std::pair(&atlas.regular, "regular"), std::pair(&atlas.bold, "bold")}) {
        const std::string which = std::string("the ") + name + " face";
        // Written as "not inside" so that a NaN fails too.
        const float line = face->bakedHeight;
        if (!(line >= 1 && line <= 1024)) {
            return which + "'s height is impossible";
        }
        // Descent is zero or negative, so the difference is the full height: 34 and -10 make 44.
        // The 1% leaves room for rounding, 0.44 at that height.
        if (!(face->ascent > 0 && face->descent <= 0 &&
              std::abs(face->ascent - face->descent - line) <= 0.01f * line)) {
            return which + "'s ascent and descent do not make up its height";
        }
        if (!(atlas.spread > 0 && atlas.spread <= line)) {
            return "its distance spread is impossible";
        }
        // bakeFace() stores this glyph even when the font lacks it, so a finished bake has it.
        if (face->glyphs.count(0xFFFDu) == 0) {
            return which + " has no replacement glyph";
        }
        // The bake's limit scaled to this face's height: 176 pixels at 44 is four lines, so a
        // height of 20 allows 80.
        const float reach = line * (static_cast<float>(kMaxGlyphReach) / kBakedHeight);
        auto near = [&](float v) { return v >= -reach && v <= reach; };
        for (const auto& [cp, g] : face->glyphs) {
            char glyph[16];
            std::snprintf(glyph, sizeof glyph, "U+%04X", static_cast<unsigned>(cp));
            if (!(g.advance >= 0 && g.advance <= reach) || g.index < 0) {
                return which + "'s " + glyph + " moves the pen impossibly";
            }
            // A glyph without a picture, such as a space, keeps an all-zero box and just moves the
            // pen. The checks below demand a real area and would refuse it.
            if (g.u0 == 0 && g.v0 == 0 && g.u1 == 0 && g.v1 == 0 && g.x0 == 0 && g.y0 == 0 && g.x1 == 0 &&
                g.y1 == 0) {
                continue;
            }
            if (!(g.u0 >= 0 && g.u1 > g.u0 && g.u1 <= width && g.v0 >= 0 && g.v1 > g.v0 && g.v1 <= height)) {
                return which + "'s " + glyph + " is mirrored or lies outside the atlas";
            }
            // Exact comparison works because the bake stores whole pixels, which floats of this
            // size hold exactly: 130 - 100 in the atlas and 24 - (-6) at the pen are both 30.
            if (g.x1 - g.x0 != g.u1 - g.u0 || g.y1 - g.y0 != g.v1 - g.v0) {
                return which + "'s " + glyph + " is drawn at another size than it is kept";
            }
            if (!near(g.x0) || !near(g.y0) || !near(g.x1) || !near(g.y1)) {
                return which + "'s " + glyph + " is drawn far from the pen";
            }
        }
        for (const auto& [pair, k] : face->kerning) {
            if (!(std::abs(k) <= line)) {
                return which + "'s kerning moves letters by more than a line";
            }
        }
    }
    return {};
}

// A file that is absent, or whole in its header but made under another key, gives no atlas and no
// problem: loadFont() then bakes, or says that no font was found. Damage gives a reason. Without a
// `key` any kept key will do.
KeptAtlas readAtlas(const std::filesystem::path& file, std::optional<std::uint64_t> key) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    // `ec` is tested before the second call reuses it.
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        return {};
    }
    if (bytes > kMaxFileBytes) {
        return {nullptr, "it is larger than any atlas"};
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader r{data};
    const std::uint32_t magic = r.get<std::uint32_t>(), version = r.get<std::uint32_t>();
    if (!r.ok || magic != kMagic || version != kVersion) {
        return {nullptr, r.ok ? "it is not a font atlas of this version" : "it is cut short"};
    }
    if (std::uint64_t kept = r.get<std::uint64_t>(); !r.ok || (key && kept != *key)) {
        return {nullptr, r.ok ? "" : "it is cut short"};
    }
    auto atlas = std::make_shared<FontAtlas>();
    atlas->width = r.get<std::int32_t>();
    atlas->height = r.get<std::int32_t>();
    atlas->spread = r.number();
    // The order matters: `||` stops at the first failure, and each getFace() carries on where the
    // read before it stopped, regular and then bold.
    if (!r.ok || atlas->width <= 0 || atlas->height <= 0 || atlas->width > kMaxSide ||
        atlas->height > kMaxSide || !getFace(r, atlas->regular) || !getFace(r, atlas->bold)) {
        return {nullptr, "it is cut short or damaged"};
    }
    const std::size_t pixels =
        static_cast<std::size_t>(atlas->width) * static_cast<std::size_t>(atlas->height);
    // The pixels end the file, exactly.
    if (data.size() - r.at != pixels) {
        return {nullptr, "it is cut short or damaged"};
    }
    atlas->pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(r.at), data.end());
    if (std::string problem = atlasProblem(*atlas); !problem.empty()) {
        return {nullptr, problem};
    }
    return {atlas, {}};
}

// Checks nothing in the atlas itself, as readAtlas() does that. True means the file was written
// whole.
bool writeAtlas(const std::filesystem::path& file, std::uint64_t key, const FontAtlas& atlas) {
    Writer w;
    w.put(kMagic);
    w.put(kVersion);
    w.put(key);
    w.put(static_cast<std::int32_t>(atlas.width));
    w.put(static_cast<std::int32_t>(atlas.height));
    w.put(atlas.spread);
    putFace(w, atlas.regular);
    putFace(w, atlas.bold);
    // No count goes before the pixels: the reader works it out from width times height and expects
    // exactly that many bytes to be left.
    w.out.append(reinterpret_cast<const char*>(atlas.pixels.data()), atlas.pixels.size());
    // A reader sees the old cache or the new one whole.
    return writeWholeFile(file, w.out).empty();
}

} // namespace sw
