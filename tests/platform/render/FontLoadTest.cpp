// The UI font loader against damaged font files: each must come back as one clear line, never a crash
// (the suite runs under AddressSanitizer, so a read outside the file fails the test even when it does
// not crash).
#ifdef SALTWIND_WINDOW

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/render/gl/FontCache.h"
#include "platform/render/gl/FontCheck.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

const fs::path kFonts = "/usr/share/fonts/truetype/dejavu";

std::vector<unsigned char> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) {
        b[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(v >> (24 - 8 * k));
    }
}

// Where the table directory says the table `name` starts.
std::size_t tableOffset(const std::vector<unsigned char>& font, const char* name) {
    const std::size_t tables = static_cast<std::size_t>(font[4] << 8 | font[5]);
    for (std::size_t i = 0; i < tables; ++i) {
        const unsigned char* record = font.data() + 12 + 16 * i;
        if (std::equal(name, name + 4, record)) {
            return static_cast<std::size_t>(record[8]) << 24 | record[9] << 16 | record[10] << 8 | record[11];
        }
    }
    ADD_FAILURE() << "no table " << name;
    return 0;
}

TEST(FontLoad, DamagedFontsComeBackAsOneClearLine) {
    const std::vector<unsigned char> real = readBytes(kFonts / "DejaVuSans.ttf");
    ASSERT_GT(real.size(), 100000u) << "fonts-dejavu-core is missing";
    std::mt19937 random(12);
    std::vector<unsigned char> noise(5000);
    for (unsigned char& b : noise) {
        b = static_cast<unsigned char>(random());
    }
    // Random bytes behind a valid font header: the table directory itself is garbage.
    std::vector<unsigned char> noisyDirectory = noise;
    std::copy_n(real.begin(), 4, noisyDirectory.begin());
    auto cut = [&](std::size_t size) {
        return std::vector<unsigned char>(real.begin(), real.begin() + size);
    };
    auto patched = [&](const char* table, std::size_t at, std::uint32_t value) {
        std::vector<unsigned char> font = real;
        put32(font, tableOffset(real, table) + at, value);
        return font;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const std::string text = "DejaVu Sans, but as text\n";
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {text.begin(), text.end()}},
        {"random bytes", noise},
        {"random table directory", noisyDirectory},
        {"the header only", cut(12)},
        {"cut in the table directory", cut(100)},
        {"cut at a kilobyte", cut(1024)},
        {"cut in half", cut(real.size() / 2)},
        {"one byte short", cut(real.size() - 1)},
        {"character map pointing past the end", patched("cmap", 8, 0x7FFFFFF0)},
        {"glyph index pointing past the glyphs", patched("loca", 8, 0x7FFFFFF0)},
        {"no metrics for the glyphs", patched("hhea", 32, 0)},
        {"a glyph outline running past its end",
         [&] {
             // Glyph 0 starts the glyph table; its instructions now claim 64 KiB.
             std::vector<unsigned char> font = real;
             const std::size_t glyph = tableOffset(real, "glyf");
             const std::size_t contours = static_cast<std::size_t>(font[glyph] << 8 | font[glyph + 1]);
             font[glyph + 10 + 2 * contours] = font[glyph + 11 + 2 * contours] = 0xFF;
             return font;
         }()},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::temp_directory_path() /
                             ("saltwind-font-" + std::to_string(::getpid()) + "-" + std::to_string(index++));
        fs::create_directories(dir);
        std::ofstream(dir / "DejaVuSans.ttf", std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        FontLoad load = loadFont({dir});
        EXPECT_FALSE(load.atlas);
        EXPECT_NE(load.error.find((dir / "DejaVuSans.ttf").string()), std::string::npos) << load.error;
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
        fs::remove_all(dir);
    }
}

TEST(FontLoad, EverySystemFontOfTheFamilyPassesTheCheck) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kFonts)) {
        if (entry.path().extension() == ".ttf") {
            EXPECT_EQ(trueTypeProblem(readBytes(entry.path())), "") << entry.path();
            ++checked;
        }
    }
    EXPECT_GE(checked, 2);
    EXPECT_TRUE(loadFont({kFonts}).atlas);
}

void expectSameFace(const FontFace& a, const FontFace& b) {
    EXPECT_EQ(a.bakedHeight, b.bakedHeight);
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.descent, b.descent);
    EXPECT_EQ(a.lineGap, b.lineGap);
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (const auto& [cp, g] : a.glyphs) {
        auto other = b.glyphs.find(cp);
        ASSERT_NE(other, b.glyphs.end()) << cp;
        const GlyphBox& h = other->second;
        EXPECT_TRUE(g.u0 == h.u0 && g.v0 == h.v0 && g.u1 == h.u1 && g.v1 == h.v1 && g.x0 == h.x0 &&
                    g.y0 == h.y0 && g.x1 == h.x1 && g.y1 == h.y1 && g.advance == h.advance &&
                    g.index == h.index)
            << cp;
    }
    EXPECT_EQ(a.kerning, b.kerning);
}

// The atlas kept on disk reads back as the bake it was made from; a file cut short anywhere, of another
// key, with a byte more, or missing reads as nothing (and never outside the file).
TEST(FontLoad, AKeptAtlasReadsBackWholeAndADamagedOneAsNothing) {
    std::shared_ptr<const FontAtlas> baked = loadFont({kFonts}).atlas;
    ASSERT_TRUE(baked);
    const fs::path dir = fs::temp_directory_path() / ("saltwind-atlas-" + std::to_string(::getpid()));
    const fs::path file = dir / "nested" / "font-atlas.bin";
    ASSERT_TRUE(writeAtlas(file, 42, *baked));
    std::shared_ptr<FontAtlas> kept = readAtlas(file, 42);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, baked->width);
    EXPECT_EQ(kept->height, baked->height);
    EXPECT_EQ(kept->spread, baked->spread);
    EXPECT_TRUE(kept->pixels == baked->pixels);
    expectSameFace(kept->regular, baked->regular);
    expectSameFace(kept->bold, baked->bold);

    EXPECT_FALSE(readAtlas(file, 43));
    EXPECT_FALSE(readAtlas(dir / "missing.bin", 42));
    const std::vector<unsigned char> whole = readBytes(file);
    auto damaged = [&](std::vector<unsigned char> bytes) {
        const fs::path bad = dir / "bad.bin";
        std::ofstream(bad, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return readAtlas(bad, 42);
    };
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{16}, std::size_t{29}, whole.size() / 2,
                            whole.size() - 1}) {
        EXPECT_FALSE(damaged({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)})) << cut;
    }
    std::vector<unsigned char> longer = whole;
    longer.push_back(0);
    EXPECT_FALSE(damaged(longer));
    // A glyph count far past the real one, where the regular face's count lies.
    std::vector<unsigned char> counted = whole;
    counted[44] = 0xff;
    counted[45] = 0xff;
    counted[46] = 0xff;
    EXPECT_FALSE(damaged(counted));
    fs::remove_all(dir);
}

// Where no folder has the fonts (the web page ships only their atlas), the atlas kept from them
// stands in, whatever fonts it was baked from; without one the fonts are reported missing.
TEST(FontLoad, WithoutTheFontsAKeptAtlasStandsInForThem) {
    std::shared_ptr<const FontAtlas> baked = loadFont({kFonts}).atlas;
    ASSERT_TRUE(baked);
    const fs::path dir = fs::temp_directory_path() / ("saltwind-packed-" + std::to_string(::getpid()));
    const fs::path empty = dir / "no-fonts";
    fs::create_directories(empty);
    const fs::path file = dir / "font-atlas.bin";
    ASSERT_TRUE(writeAtlas(file, 7, *baked));

    FontLoad packed = loadFont({empty}, file);
    ASSERT_TRUE(packed.atlas) << packed.error;
    EXPECT_TRUE(packed.atlas->pixels == baked->pixels);
    expectSameFace(packed.atlas->regular, baked->regular);

    FontLoad none = loadFont({empty}, dir / "missing.bin");
    EXPECT_FALSE(none.atlas);
    EXPECT_NE(none.error.find("no UI font found"), std::string::npos) << none.error;
    fs::remove_all(dir);
}

} // namespace
} // namespace sw

#endif
