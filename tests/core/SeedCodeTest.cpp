// Seed codes: every seed of the code space has one code and reads back from it, in any case and with any
// of the separators a player types; anything else is refused.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/SeedCode.h"

namespace sw {
namespace {

TEST(SeedCodeTest, CodesReadBackAsTheirSeedsAndSeedsPastTheCodesShowAsNumbers) {
    struct Case {
        std::uint64_t seed;
        const char* shown;
    };
    const Case cases[] = {
        {0, "anchor-anchor-anchor"},
        {(4u << 16) | 5u, "coral-anchor-gull"},
        {kSeedCodeSpace - 1, "lure-lure-lure"},
        {kSeedCodeSpace, "16777216"},
        {0xFFFFFFFFFFFFFFFFull, "18446744073709551615"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seedText(c.seed), c.shown);
        EXPECT_EQ(parseSeed(c.shown), c.seed) << c.shown;
    }
    EXPECT_FALSE(seedCode(kSeedCodeSpace));
    // Each word in each place: a word listed twice, or one a separator could split, fails here.
    ASSERT_EQ(seedWords().size(), 256u);
    for (std::uint64_t w = 0; w < 256; ++w) {
        for (std::uint64_t seed : {w << 16, w << 8 | 7, w, w << 16 | w << 8 | w}) {
            std::optional<std::string> code = seedCode(seed);
            ASSERT_TRUE(code);
            EXPECT_EQ(parseSeed(*code), seed) << *code;
        }
    }
}

TEST(SeedCodeTest, TheWordsAreShortLowerCaseAndDistinct) {
    std::set<std::string_view> seen;
    for (std::string_view w : seedWords()) {
        EXPECT_TRUE(seen.insert(w).second) << w;
        EXPECT_GE(w.size(), 3u) << w;
        EXPECT_LE(w.size(), 7u) << w;
        for (char c : w) {
            EXPECT_TRUE(c >= 'a' && c <= 'z') << w;
        }
    }
}

TEST(SeedCodeTest, ParsingTakesAnyCaseAndSeparatorAndRefusesTheRest) {
    const std::uint64_t coral = (4u << 16) | 5u;
    for (const char* typed : {"Coral-Anchor-Gull", "coral anchor gull", "CORAL_ANCHOR_GULL",
                              "coral anchor-gull", "  coral-anchor-gull  ", "262149", "0262149"}) {
        EXPECT_EQ(parseSeed(typed), coral) << typed;
    }
    EXPECT_EQ(parseSeed("18446744073709551615"), 0xFFFFFFFFFFFFFFFFull);
    for (const char* bad :
         {"", "   ", "coral-anchor", "coral-anchor-gull-reef", "coral--anchor-gull", "coral-anchor-gull-",
          "-coral-anchor-gull", "coral-anchor-gulls", "coral-anchor-g", "coral\tanchor\tgull", "-1", "+5",
          "12abc", "1 2", "18446744073709551616", "coral-4-gull"}) {
        EXPECT_FALSE(parseSeed(bad)) << "\"" << bad << "\"";
    }
}

} // namespace
} // namespace sw
