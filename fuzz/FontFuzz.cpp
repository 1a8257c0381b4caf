// libFuzzer target for the UI font's check and bake. Whatever the bytes, trueTypeProblem() must return
// either "" or a one-line reason; a font it passes must bake, as both faces (as where there is no bold
// font), into an atlas atlasProblem() finds sound. No input may crash, hang, leak or trip a sanitizer or
// an assertion, inside the font reader included: the target compiles stb_truetype from its header, with
// its assertions on as in Debian's libstb.
//
//   scripts/fuzz [SECONDS] [JOBS] font        builds the "fuzz" preset and runs this target on
//   fuzz/corpus/font
#include "platform/render/gl/FontBake.h"
#include "platform/render/gl/FontCache.h"
#include "platform/render/gl/FontCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void fail(const std::string& what) {
    std::fprintf(stderr, "font fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> ttf(data, data + size);
    const std::string problem = sw::trueTypeProblem(ttf);
    if (!problem.empty()) {
        if (problem.find('\n') != std::string::npos) {
            fail("the reason is not one line");
        }
        return 0;
    }
    std::string bakeProblem;
    std::shared_ptr<sw::FontAtlas> atlas = sw::bakeAtlas(ttf, ttf, bakeProblem);
    if (!atlas) {
        fail("a font the check passed does not bake: " + bakeProblem);
    }
    if (std::string implausible = sw::atlasProblem(*atlas); !implausible.empty()) {
        fail("a font the check passed bakes into an atlas that does not hold up: " + implausible);
    }
    return 0;
}
