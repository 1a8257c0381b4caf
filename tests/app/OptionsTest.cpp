// The command line: every option, and what a bad one says.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace sw {
namespace {

// Feeds argument lists straight to parseOptions and checks what comes back, without starting a
// process. A good list gives an empty error and filled-in options; a bad one gives an error whose
// text must name the problem. The first test covers accepted values and the upper limits, the
// second the ways to write a seed, the third the refusals. A limit that moves therefore has to
// move in two places: where it is accepted and where it is refused.
TEST(OptionsTest, GoodCommandLinesParse) {
    ParseResult r =
        parseOptions({"--headless", "--frames",  "300",         "--scene",    "Game",           "--seed",
                      "3",          "--profile", "/tmp/p.json", "--size",     "2400x1080",      "--autopilot",
                      "--minutes",  "1.5",       "--quality",   "low",        "--render-scale", "0.5",
                      "--shadows",  "map",       "--ghost",     "best.ghost", "--record-ghost", "run.ghost"});
    // An ASSERT, because frames, seed and renderScale are dereferenced below: if the list were
    // refused they could be empty, so the test has to stop here first.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.frames, 300);
    EXPECT_EQ(r.options.scene, "Game");
    EXPECT_EQ(*r.options.seed, 3u);
    EXPECT_EQ(r.options.profile, "/tmp/p.json");
    EXPECT_EQ(r.options.width, 2400);
    EXPECT_EQ(r.options.height, 1080);
    EXPECT_TRUE(r.options.autopilot);
    EXPECT_DOUBLE_EQ(r.options.minutes, 1.5);
    EXPECT_EQ(r.options.quality, QualityLevel::Low);
    EXPECT_FLOAT_EQ(*r.options.renderScale, 0.5f);
    EXPECT_EQ(r.options.shadows, ShadowKind::Map);
    EXPECT_EQ(r.options.ghost, "best.ghost");
    EXPECT_EQ(r.options.recordGhost, "run.ghost");
    // "off" is a choice and is stored as one, unlike the empty value checked below for a command
    // line that does not mention shadows.
    EXPECT_EQ(parseOptions({"--shadows", "off"}).options.shadows, ShadowKind::Off);
    EXPECT_EQ(parseOptions({"--shadows", "blob"}).options.shadows, ShadowKind::Blob);
    EXPECT_FALSE(parseOptions({}).options.shadows) << "the player's setting";
    // Both limits are inclusive: 8192 and 10000 pass here, while 8193 and 10000.5 are refused in
    // the table of bad command lines.
    ParseResult largest = parseOptions({"--size", "8192x8192", "--minutes", "10000"});
    EXPECT_EQ(largest.error, "");
    EXPECT_EQ(largest.options.width, 8192);
    EXPECT_DOUBLE_EQ(largest.options.minutes, 10000);
}

TEST(OptionsTest, ASeedIsANumberOrASeasCode) {
    EXPECT_EQ(parseOptions({"--seed", "coral-anchor-gull"}).options.seed, 262149u);
    EXPECT_EQ(parseOptions({"--seed", "Coral_Anchor_Gull"}).options.seed, 262149u);
    EXPECT_EQ(parseOptions({"--seed", "123"}).options.seed, 123u);
    // 2^64 - 1, the largest seed: reading it through a signed 64-bit number or a double would lose
    // it.
    EXPECT_EQ(parseOptions({"--seed", "18446744073709551615"}).options.seed, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_NE(parseOptions({"--seed", "coral-anchor"}).error.find("three words"), std::string::npos);
    EXPECT_TRUE(parseOptions({"--daily"}).options.daily);
    EXPECT_FALSE(parseOptions({}).options.daily);
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // Only a fragment of the message, so the rest can be reworded without breaking the row.
        const char* says;
    };
    // 1e309 is past the largest double, about 1.8e308, and nan makes every ordered comparison
    // false, so a check for "zero or less" alone would let it through.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "whole number of frames"},
        {{"--frames", "-1"}, "whole number of frames"},
        {{"--seed", "x"}, "whole number"},
        {{"--size", "1280"}, "WIDTHxHEIGHT"},
        {{"--size", "0x720"}, "WIDTHxHEIGHT"},
        {{"--minutes", "0"}, "positive number"},
        // Sizes no screen has, which a screenshot would spend gigabytes on, and runs that never end.
        {{"--size", "8193x720"}, "at most 8192 a side"},
        {{"--size", "1280x16384"}, "at most 8192 a side"},
        {{"--minutes", "inf"}, "positive number up to 10000"},
        {{"--minutes", "-inf"}, "positive number up to 10000"},
        {{"--minutes", "nan"}, "positive number up to 10000"},
        {{"--minutes", "1e309"}, "positive number up to 10000"},
        {{"--minutes", "10000.5"}, "positive number up to 10000"},
        {{"--profile", ""}, "wants a path"},
        {{"--quality", "ultra"}, "low, medium or high"},
        {{"--render-scale", "2"}, "from 0.25 to 1"},
        {{"--render-scale", "0.5x"}, "from 0.25 to 1"},
        {{"--shadows", "soft"}, "blob, map or off"},
        {{"--shadows"}, "needs a value"},
        {{"--screenshot", ""}, "wants a file name"},
        {{"--ghost", ""}, "--ghost wants a file name"},
        {{"--record-ghost", "--headless"}, "needs a value, not the option"},
        {{"--headless", "--screenshot", "shot.png"}, "cannot take a --screenshot"},
        {{"--screenshot", "shot.png", "--frames", "9", "--headless"}, "cannot take a --screenshot"},
        // A value that is itself an option means the value was forgotten.
        {{"--profile", "--headless"}, "needs a value, not the option \"--headless\""},
        {{"--screenshot", "--frames", "9"}, "needs a value, not the option \"--frames\""},
        {{"--scene", "--seed", "3"}, "needs a value, not the option \"--seed\""},
    };
    for (const Case& c : cases) {
        ParseResult r = parseOptions(c.args);
        // args[0] names the failing row, so a row needs at least one argument. EXPECT lets the
        // remaining rows run after a failure.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.args[0] << ": " << r.error;
    }
    EXPECT_NE(usage().find("--screenshot FILE"), std::string::npos);
    // Values that only look like options are still values.
    ParseResult dashes =
        parseOptions({"--profile", "./--headless", "--scene", "-", "--screenshot", "-x.png"});
    // One leading dash does not make an option, so "-" and "-x.png" pass; a path that starts with
    // two dashes can be given with "./" in front.
    EXPECT_EQ(dashes.error, "");
    EXPECT_EQ(dashes.options.profile, "./--headless");
    EXPECT_EQ(dashes.options.screenshot, "-x.png");
}

} // namespace
} // namespace sw
