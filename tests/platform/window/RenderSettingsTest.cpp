// The player's render scale reaches the window's 3D view from the runtime's render settings, unless the
// command line chose one for the run.
#ifdef SALTWIND_WINDOW

#include <gtest/gtest.h>

#include "platform/RenderSettings.h"
#include "support/Offscreen.h"
#include "support/RenderFixture.h"

namespace sw {
namespace {

// The fixture drawn with a command-line render scale (0: none) and the player's.
std::vector<std::uint8_t> draw(float commandLine, float player) {
    test::Offscreen screen(0, 640, 360, commandLine);
    EXPECT_TRUE(screen.window) << screen.error;
    if (!screen.window) {
        return {};
    }
    screen.harness.loadFixture(test::buildRenderFixture, "RenderFixture");
    screen.runtime().renderSettings().renderScale = player;
    return screen.frames(2).rgba;
}

TEST(RenderSettings, ThePlayersRenderScaleReachesTheViewAndTheCommandLineWins) {
    const auto quarter = draw(0.25f, 0);
    const auto full = draw(1, 0);
    ASSERT_NE(quarter, full) << "a quarter scale draws coarser";
    EXPECT_EQ(draw(0, 0.25f), quarter) << "the player's scale is drawn";
    EXPECT_EQ(draw(1, 0.25f), full) << "--render-scale wins for the run";
    EXPECT_EQ(draw(0, 0), full) << "automatic is full scale for a small window on this driver";
}

} // namespace
} // namespace sw

#endif
