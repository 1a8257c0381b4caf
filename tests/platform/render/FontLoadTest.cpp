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

} // namespace
} // namespace sw

#endif
