#include "platform/render/gl/FontBake.h"

#include "platform/render/gl/FontCache.h"
#include "platform/render/gl/FontCheck.h"
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/Threads.h"

namespace sw {

namespace {
// Without threads the bake's parts run one after the other on the caller's thread.
constexpr std::launch kBeside = kHasThreads ? std::launch::async : std::launch::deferred;
} // namespace

namespace {

struct Bitmap {
    int x, y, w, h;
    std::vector<std::uint8_t> pixels;
};

// "" when the face is baked into `face`, its fields packed by `packer` into `out`; otherwise why not.
std::string bakeFace(const std::vector<unsigned char>& ttf, FontFace& face, StripPacker& packer,
                     std::vector<Bitmap>& out) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        return "it is not a TrueType font it can read";
    }
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    face.bakedHeight = kBakedHeight;
    face.ascent = static_cast<float>(ascent) * scale;
    face.descent = static_cast<float>(descent) * scale;
    face.lineGap = static_cast<float>(gap) * scale;
    // The distance fields are the slow part: work them out on a few threads, then pack in order.
    struct Field {
        std::uint32_t cp;
        int index;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = nullptr;
    };
    std::vector<Field> fields;
    for (std::uint32_t cp : bakedCodepoints()) {
        int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (index != 0 || cp == 0xFFFDu) {
            fields.push_back({cp, index});
        }
    }
    // A field is sized by the glyph's box alone: one reaching past the limit is never allocated.
    for (const Field& f : fields) {
        PixelBox box;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, f.index, scale, scale, 0, 0, &box.x0, &box.y0, &box.x1,
                                        &box.y1);
        if (!box.empty() && !box.fieldWithinReach()) {
            return "glyph " + std::to_string(f.index) + " is too large to bake";
        }
    }
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    std::vector<std::future<void>> jobs;
    for (std::size_t w = 0; w < workers; ++w) {
        jobs.push_back(std::async(kBeside, [&, w] {
            for (std::size_t k = w; k < fields.size(); k += workers) {
                Field& f = fields[k];
                f.sdf = stbtt_GetGlyphSDF(&info, scale, f.index, kPadding, 128, 128.0f / kPadding, &f.w, &f.h,
                                          &f.xoff, &f.yoff);
            }
        }));
    }
    for (auto& job : jobs) {
        job.get();
    }
    for (Field& f : fields) {
        GlyphBox g;
        g.index = f.index;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, f.index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        if (f.sdf && f.w > 0 && f.h > 0) {
            int px = 0, py = 0;
            packer.place(f.w, f.h, px, py);
            out.push_back({px, py, f.w, f.h,
                           std::vector<std::uint8_t>(f.sdf, f.sdf + static_cast<std::ptrdiff_t>(f.w) * f.h)});
            g.u0 = static_cast<float>(px);
            g.v0 = static_cast<float>(py);
            g.u1 = static_cast<float>(px + f.w);
            g.v1 = static_cast<float>(py + f.h);
            g.x0 = static_cast<float>(f.xoff);
            g.y0 = static_cast<float>(f.yoff);
            g.x1 = static_cast<float>(f.xoff + f.w);
            g.y1 = static_cast<float>(f.yoff + f.h);
        }
        if (f.sdf) {
            stbtt_FreeSDF(f.sdf, nullptr);
        }
        face.glyphs[f.cp] = g;
    }
    if (packer.height() > kMaxStripHeight) {
        return "its glyphs do not fit in the atlas";
    }
    // Kerning for the pairs of letters and digits that show up in the game's texts. A pair moved by more
    // than a line's height is a damaged table, not kerning: it is left out.
    for (std::uint32_t a = 32; a < 127; ++a) {
        for (std::uint32_t b = 32; b < 127; ++b) {
            auto ia = face.glyphs.find(a), ib = face.glyphs.find(b);
            if (ia == face.glyphs.end() || ib == face.glyphs.end()) {
                continue;
            }
            const float k =
                static_cast<float>(stbtt_GetGlyphKernAdvance(&info, ia->second.index, ib->second.index)) *
                scale;
            if (k != 0 && std::abs(k) <= kBakedHeight) {
                face.kerning[(static_cast<std::uint64_t>(ia->second.index) << 32) |
                             static_cast<std::uint32_t>(ib->second.index)] = k;
            }
        }
    }
    return {};
}

// What a bake of these font files gives depends on them and on the bake's settings alone.
std::uint64_t bakeKey(const std::vector<unsigned char>& regular, const std::vector<unsigned char>& bold) {
    std::uint64_t key = hashBytes(regular.data(), regular.size());
    key = hashBytes(bold.data(), bold.size(), key);
    for (float setting : {kBakedHeight, static_cast<float>(kPadding), static_cast<float>(kAtlasWidth)}) {
        key = hashBytes(&setting, sizeof setting, key);
    }
    std::vector<std::uint32_t> cps = bakedCodepoints();
    return hashBytes(cps.data(), cps.size() * sizeof(std::uint32_t), key);
}

// At most one byte more than any font the check passes: a larger file is not read whole into memory.
std::vector<unsigned char> readFont(const std::filesystem::path& p) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    std::vector<unsigned char> bytes(
        ec ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxFontBytes + 1)));
    std::ifstream in(p, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace

std::vector<std::uint32_t> bakedCodepoints() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c = 32; c < 127; ++c) {
        out.push_back(c);
    }
    for (std::uint32_t c = 160; c < 256; ++c) {
        out.push_back(c);
    }
    // Punctuation, arrows and marks the game's texts use.
    for (std::uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2191u,
          0x2192u, 0x2193u, 0x2605u, 0x2665u, 0x2713u, 0x2715u, 0xFFFDu}) {
        out.push_back(c);
    }
    return out;
}

std::shared_ptr<FontAtlas> bakeAtlas(const std::vector<unsigned char>& regular,
                                     const std::vector<unsigned char>& bold, std::string& problem) {
    auto atlas = std::make_shared<FontAtlas>();
    // The two faces bake side by side, each into its own strip; the bold strip then goes under the
    // regular one.
    StripPacker packer;
    StripPacker boldPacker;
    std::vector<Bitmap> bitmaps;
    std::vector<Bitmap> boldBitmaps;
    std::future<std::string> boldBaked =
        std::async(kBeside, [&] { return bakeFace(bold, atlas->bold, boldPacker, boldBitmaps); });
    const std::string regularProblem = bakeFace(regular, atlas->regular, packer, bitmaps);
    const std::string boldProblem = boldBaked.get();
    if (!regularProblem.empty() || !boldProblem.empty()) {
        problem = regularProblem.empty() ? "the bold face: " + boldProblem : regularProblem;
        return nullptr;
    }
    const int boldTop = packer.height();
    for (Bitmap& b : boldBitmaps) {
        b.y += boldTop;
        bitmaps.push_back(std::move(b));
    }
    for (auto& [cp, g] : atlas->bold.glyphs) {
        if (g.v1 > g.v0) {
            g.v0 += static_cast<float>(boldTop);
            g.v1 += static_cast<float>(boldTop);
        }
    }
    atlas->width = kAtlasWidth;
    atlas->height = boldTop + boldPacker.height();
    atlas->spread = kPadding;
    atlas->pixels.assign(static_cast<std::size_t>(atlas->width) * static_cast<std::size_t>(atlas->height), 0);
    for (const Bitmap& b : bitmaps) {
        // The packers keep every field inside its strip; a field that is not is never copied.
        if (b.x < 0 || b.y < 0 || b.w > atlas->width - b.x || b.h > atlas->height - b.y) {
            problem = "a glyph does not fit in the atlas";
            return nullptr;
        }
        for (int row = 0; row < b.h; ++row) {
            std::copy_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(row) * b.w, b.w,
                        atlas->pixels.begin() + static_cast<std::ptrdiff_t>(b.y + row) * atlas->width + b.x);
        }
    }
    return atlas;
}

FontLoad loadFont(const std::vector<std::filesystem::path>& dirs, const std::filesystem::path& cacheFile) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const FontAtlas>> cache;
    std::lock_guard lock(mutex);
    std::string tried;
    for (const auto& dir : dirs) {
        std::filesystem::path regular = dir / "DejaVuSans.ttf";
        std::filesystem::path bold = dir / "DejaVuSans-Bold.ttf";
        if (auto hit = cache.find(regular); hit != cache.end()) {
            return {hit->second, {}};
        }
        tried += (tried.empty() ? "" : ", ") + regular.string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(regular, ec)) {
            continue;
        }
        std::vector<unsigned char> regularTtf = readFont(regular);
        std::vector<unsigned char> boldTtf =
            std::filesystem::is_regular_file(bold, ec) ? readFont(bold) : regularTtf;
        for (const auto& [path, ttf] : {std::pair(&regular, &regularTtf), std::pair(&bold, &boldTtf)}) {
            if (std::string problem = trueTypeProblem(*ttf); !problem.empty()) {
                return {nullptr, "the UI font " + path->string() + " cannot be used: " + problem};
            }
        }
        const std::uint64_t key = bakeKey(regularTtf, boldTtf);
        if (!cacheFile.empty()) {
            // An atlas kept under this key that does not hold up is baked again over.
            if (std::shared_ptr<FontAtlas> kept = readAtlas(cacheFile, key).atlas) {
                cache.emplace(regular, kept);
                return {kept, {}};
            }
        }
        std::string problem;
        std::shared_ptr<FontAtlas> atlas = bakeAtlas(regularTtf, boldTtf, problem);
        if (!atlas) {
            return {nullptr, "the UI font " + regular.string() + " cannot be baked: " + problem};
        }
        if (!cacheFile.empty()) {
            // A cache that cannot be written costs the next start its bake, nothing more.
            writeAtlas(cacheFile, key, *atlas);
        }
        cache.emplace(regular, atlas);
        return {atlas, {}};
    }
#ifdef __EMSCRIPTEN__
    // The page carries only the atlas: without it the page itself is incomplete.
    const std::string remedy = "the page is missing its font atlas (build it again)";
    const std::string rebuild = "build the page again";
#else
    const std::string remedy = "install the fonts-dejavu-core package";
    const std::string rebuild = remedy;
#endif
    // Without the fonts, an atlas kept from them stands in (the web page ships only that).
    if (!cacheFile.empty()) {
        if (auto hit = cache.find(cacheFile); hit != cache.end()) {
            return {hit->second, {}};
        }
        KeptAtlas kept = readAtlas(cacheFile, std::nullopt);
        if (kept.atlas) {
            cache.emplace(cacheFile, kept.atlas);
            return {kept.atlas, {}};
        }
        if (!kept.problem.empty()) {
            return {nullptr, "the UI font atlas " + cacheFile.string() + " cannot be used (" + kept.problem +
                                 ") and no UI font stands in for it; " + rebuild};
        }
    }
    std::string lookedFor = tried.empty() ? std::string("no folders") : tried;
    if (!cacheFile.empty()) {
        lookedFor += ", " + cacheFile.string();
    }
    return {nullptr, "no UI font found (looked for " + lookedFor + "); " + remedy};
}

} // namespace sw
