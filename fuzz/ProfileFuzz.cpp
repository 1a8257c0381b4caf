// libFuzzer target for the profile loader. Whatever the bytes, parseProfile() must return either values
// or a one-line reason with no values (and never crash, hang, leak or trip a sanitizer); whatever loads
// must be written back by writeProfile() and load again to exactly the same values.
//
//   scripts/fuzz [SECONDS]        builds the "fuzz" preset and runs this target on the seed corpus
#include "platform/prefs/ProfileFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "profile fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sw::ProfileValues values;
    if (std::optional<std::string> problem = sw::parseProfile(text, values)) {
        if (!values.empty()) {
            fail("a refused profile left values behind");
        }
        if (problem->empty() || problem->find('\n') != std::string::npos) {
            fail("the reason is not one line");
        }
        return 0;
    }
    // The parser accepts only valid UTF-8, so every text it loaded writes back unchanged.
    sw::ProfileValues again;
    if (sw::parseProfile(sw::writeProfile(values), again)) {
        fail("a profile the game wrote does not load");
    }
    if (again != values) {
        fail("a profile written and loaded again holds other values");
    }
    return 0;
}
