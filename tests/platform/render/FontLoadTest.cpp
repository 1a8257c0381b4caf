// The UI font loader against damaged font files: each must come back as one clear line, never a crash
// (the suite runs under AddressSanitizer, so a read outside the file fails the test even when it does
// not crash).
#ifdef SALTWIND_WINDOW

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/render/gl/FontBake.h"
#include "platform/render/gl/FontCache.h"
#include "platform/render/gl/FontCheck.h"
#include "platform/ui/Font.h"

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

// Fonts that once crashed, hung or overran the bake (hand-made by fuzz/make-fonts.mjs, or found by the
// font fuzzer) each come back as one clear line, and quickly.
TEST(FontLoad, FontsThatOnceBrokeTheBakeComeBackAsOneClearLine) {
    const fs::path crashes = fs::path(SALTWIND_SOURCE_DIR) / "fuzz" / "font-crashes";
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(crashes)) {
        SCOPED_TRACE(entry.path().filename().string());
        const fs::path dir = fs::temp_directory_path() / ("saltwind-crash-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(entry.path(), dir / "DejaVuSans.ttf", fs::copy_options::overwrite_existing);
        FontLoad load = loadFont({dir});
        EXPECT_FALSE(load.atlas);
        EXPECT_NE(load.error.find((dir / "DejaVuSans.ttf").string()), std::string::npos) << load.error;
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
        fs::remove_all(dir);
        ++replayed;
    }
    EXPECT_GE(replayed, 5);
}

// The font fuzzer's seeds (fuzz/corpus/font: every character map format the reader takes, kerning by
// either table, compound glyphs, real outlines) pass the check and bake into an atlas that holds up; so
// does the family the game ships with.
TEST(FontLoad, TheFuzzersSeedFontsAndTheFamilyBakeIntoSoundAtlases) {
    std::vector<fs::path> fonts = {kFonts / "DejaVuSans.ttf", kFonts / "DejaVuSans-Bold.ttf"};
    for (const auto& entry :
         fs::directory_iterator(fs::path(SALTWIND_SOURCE_DIR) / "fuzz" / "corpus" / "font")) {
        fonts.push_back(entry.path());
    }
    EXPECT_GE(fonts.size(), 8u);
    for (const fs::path& font : fonts) {
        SCOPED_TRACE(font.filename().string());
        const std::vector<unsigned char> bytes = readBytes(font);
        ASSERT_EQ(trueTypeProblem(bytes), "");
        std::string problem;
        std::shared_ptr<FontAtlas> atlas = bakeAtlas(bytes, bytes, problem);
        ASSERT_TRUE(atlas) << problem;
        EXPECT_EQ(atlasProblem(*atlas), "");
        EXPECT_GT(atlas->regular.glyphs.count('A') + atlas->regular.glyphs.count('S'), 0u);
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
    std::shared_ptr<FontAtlas> kept = readAtlas(file, 42).atlas;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, baked->width);
    EXPECT_EQ(kept->height, baked->height);
    EXPECT_EQ(kept->spread, baked->spread);
    EXPECT_TRUE(kept->pixels == baked->pixels);
    expectSameFace(kept->regular, baked->regular);
    expectSameFace(kept->bold, baked->bold);

    // Another key or no file is a plain miss; a damaged file says so.
    EXPECT_EQ(readAtlas(file, 43).problem, "");
    EXPECT_FALSE(readAtlas(file, 43).atlas);
    EXPECT_EQ(readAtlas(dir / "missing.bin", 42).problem, "");
    EXPECT_FALSE(readAtlas(dir / "missing.bin", 42).atlas);
    const std::vector<unsigned char> whole = readBytes(file);
    auto damaged = [&](std::vector<unsigned char> bytes) {
        const fs::path bad = dir / "bad.bin";
        std::ofstream(bad, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        KeptAtlas read = readAtlas(bad, 42);
        EXPECT_NE(read.problem, "");
        return read.atlas;
    };
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{16}, std::size_t{29},
                            whole.size() / 2, whole.size() - 1}) {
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

// An atlas kept under the right key but tampered with (mirrored, moved, resized, its heights or
// advances broken) is never drawn from: with the fonts there it is baked again over, without them (the
// web page) it is one clear line.
TEST(FontLoad, ATamperedKeptAtlasIsBakedAgainOrReportedNeverDrawn) {
    const fs::path dir = fs::temp_directory_path() / ("saltwind-tampered-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Each load below sees the family through a folder of its own, as the process keeps every atlas it
    // loaded by the folder it came from.
    int folders = 0;
    auto fontFolder = [&] {
        const fs::path folder = dir / ("fonts-" + std::to_string(folders++));
        fs::create_directories(folder);
        for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            fs::create_symlink(kFonts / name, folder / name);
        }
        return folder;
    };
    const fs::path first = dir / "first.bin";
    std::shared_ptr<const FontAtlas> baked = loadFont({fontFolder()}, first).atlas;
    ASSERT_TRUE(baked);
    const std::vector<unsigned char> firstBytes = readBytes(first);
    ASSERT_GT(firstBytes.size(), 16u);
    std::uint64_t key = 0;
    std::memcpy(&key, firstBytes.data() + 8, sizeof key);

    auto glyph = [](FontFace& face, std::uint32_t cp) -> GlyphBox& { return face.glyphs.at(cp); };
    struct Case {
        const char* name;
        std::function<void(FontAtlas&)> tamper;
    };
    const std::vector<Case> cases = {
        {"a glyph mirrored across",
         [&](FontAtlas& a) { std::swap(glyph(a.regular, 'A').u0, glyph(a.regular, 'A').u1); }},
        {"a glyph upside down",
         [&](FontAtlas& a) { std::swap(glyph(a.bold, 'g').v0, glyph(a.bold, 'g').v1); }},
        {"a box mirrored",
         [&](FontAtlas& a) { std::swap(glyph(a.regular, 'R').x0, glyph(a.regular, 'R').x1); }},
        {"no height", [](FontAtlas& a) { a.regular.bakedHeight = 0; }},
        {"a negative height", [](FontAtlas& a) { a.bold.bakedHeight = -44; }},
        {"descent above ascent", [](FontAtlas& a) { std::swap(a.regular.ascent, a.regular.descent); }},
        {"a glyph below the atlas",
         [&](FontAtlas& a) {
             glyph(a.bold, 'W').v0 += static_cast<float>(a.height);
             glyph(a.bold, 'W').v1 += static_cast<float>(a.height);
         }},
        {"a glyph drawn larger than it is kept", [&](FontAtlas& a) { glyph(a.regular, 'e').x1 += 40; }},
        {"a glyph drawn far from the pen",
         [&](FontAtlas& a) {
             glyph(a.regular, 'o').y0 -= 5000;
             glyph(a.regular, 'o').y1 -= 5000;
         }},
        {"an advance backwards", [&](FontAtlas& a) { glyph(a.regular, ' ').advance = -30; }},
        {"an advance off the screen", [&](FontAtlas& a) { glyph(a.bold, 'm').advance = 1e6f; }},
        {"kerning by pages", [](FontAtlas& a) { a.regular.kerning.begin()->second = 5000; }},
        {"no replacement glyph", [](FontAtlas& a) { a.bold.glyphs.erase(0xFFFDu); }},
        {"no distance spread", [](FontAtlas& a) { a.spread = 0; }},
    };
    const fs::path noFonts = dir / "no-fonts";
    fs::create_directories(noFonts);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontAtlas tampered = *baked;
        c.tamper(tampered);
        const fs::path file = dir / ("tampered-" + std::to_string(index++) + ".bin");
        ASSERT_TRUE(writeAtlas(file, key, tampered));
        KeptAtlas read = readAtlas(file, key);
        EXPECT_FALSE(read.atlas);
        EXPECT_NE(read.problem, "");

        FontLoad web = loadFont({noFonts}, file);
        EXPECT_FALSE(web.atlas);
        EXPECT_NE(web.error.find(file.string()), std::string::npos) << web.error;
        EXPECT_NE(web.error.find(read.problem), std::string::npos) << web.error;
        EXPECT_EQ(web.error.find('\n'), std::string::npos) << web.error;

        FontLoad desktop = loadFont({fontFolder()}, file);
        ASSERT_TRUE(desktop.atlas) << desktop.error;
        EXPECT_TRUE(desktop.atlas->pixels == baked->pixels);
        expectSameFace(desktop.atlas->regular, baked->regular);
        expectSameFace(desktop.atlas->bold, baked->bold);
        EXPECT_TRUE(readAtlas(file, key).atlas) << "the tampered atlas was not baked over";
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace sw

#endif
