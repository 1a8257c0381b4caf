// build/web/bake-font-atlas.js: run by node while the web build packs the page's files. Bakes the UI
// font atlas from the fonts in FOLDER into FILE, which the page carries in place of the fonts, so that a
// phone reads the atlas at start instead of baking its distance fields (a quarter of a second or more).
#include <cstdio>
#include <filesystem>

#include "platform/ui/Font.h"
#include "platform/render/gl/FontCache.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake-font-atlas FOLDER FILE\n");
        return 2;
    }
    std::filesystem::path file = argv[2];
    std::error_code ec;
    std::filesystem::remove(file, ec);
    sw::FontLoad font = sw::loadFont({argv[1]}, file);
    if (!font.atlas) {
        std::fprintf(stderr, "bake-font-atlas: %s\n", font.error.c_str());
        return 1;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::fprintf(stderr, "bake-font-atlas: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
