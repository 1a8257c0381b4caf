// libFuzzer target for the profile loader. Whatever the bytes, parseProfile() must return either values
// or a one-line reason with no values (and never crash, hang, leak or trip a sanitizer); a key the game
// knows that it left out for holding the wrong kind is absent from the values; whatever loads must be
// written back by writeProfile() and load again to exactly the same values, with nothing left out.
//
//   scripts/fuzz [SECONDS]        builds the "fuzz" preset and runs this target on the seed corpus
#include "platform/prefs/ProfileFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "profile fuzz: %s\n", what);
    std::abort();
}

// A few keys of each kind, named as in fuzz/profile.dict and the seed corpus.
constexpr sw::KnownKey kKnown[] = {
    {"Coin", sw::KnownKey::Type::Integer},
    {"KillStats", sw::KnownKey::Type::Integer},
    {"Sail", sw::KnownKey::Type::Text},
    {"Hull", sw::KnownKey::Type::Text},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sw::ProfileValues values;
    std::vector<std::string> misfits;
    if (std::optional<std::string> problem = sw::parseProfile(text, values, kKnown, &misfits)) {
        if (!values.empty() || !misfits.empty()) {
            fail("a refused profile left values behind");
        }
        if (problem->empty() || problem->find('\n') != std::string::npos) {
            fail("the reason is not one line");
        }
        return 0;
    }
    for (const std::string& misfit : misfits) {
        if (misfit.empty() || misfit.find('\n') != std::string::npos) {
            fail("a key left out is not named in one line");
        }
    }
    if (misfits.size() > std::size(kKnown)) {
        fail("more keys left out than the game knows");
    }
    for (const sw::KnownKey& key : kKnown) {
        auto found = values.find(key.name);
        if (found != values.end() &&
            std::holds_alternative<std::string>(found->second) != (key.type == sw::KnownKey::Type::Text)) {
            fail("a known key loaded with the wrong kind");
        }
    }
    // The parser accepts only valid UTF-8, so every text it loaded writes back unchanged.
    sw::ProfileValues again;
    std::vector<std::string> leftOut;
    const std::string written = sw::writeProfile(values);
    if (written.size() > sw::kMaxProfileBytes) {
        fail("a profile the game loaded is written larger than it loads");
    }
    if (sw::parseProfile(written, again, kKnown, &leftOut)) {
        fail("a profile the game wrote does not load");
    }
    if (again != values || !leftOut.empty()) {
        fail("a profile written and loaded again holds other values");
    }
    return 0;
}
