// The sun's shadow map as a player sees it: a caster darkens the sea where its shadow falls and
// leaves every other pixel (the caster's own lit faces included) as it is without shadows; a kind
// fixed on the command line wins over the player's.
#ifdef SALTWIND_WINDOW

#include <gtest/gtest.h>

#include <cmath>

#include "platform/RenderSettings.h"
#include "support/Offscreen.h"
#include "support/RenderFixture.h"

namespace sw {
namespace {

float brightness(Color c) {
    return c.r + c.g + c.b;
}

TEST(ShadowMap, ACasterDarkensTheSeaUnderItsShadowAndNothingElse) {
    test::Offscreen screen;
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.loadFixture(test::buildShadowFixture, "ShadowFixture");
    screen.runtime().renderSettings().shadows = ShadowKind::Off;
    const Pixels off = screen.frames(2);
    // The same frame again, with the map.
    screen.runtime().renderSettings().shadows = ShadowKind::Map;
    screen.window->render(screen.runtime());
    const Pixels map = screen.window->readPixels();
    ASSERT_EQ(map.width, off.width);

    // The camera looks straight down from 12 m with a 60 degree field of view; the shadow lies in the
    // middle, 2 m along x (across the screen) and 1 m along z.
    const float perMetre = static_cast<float>(off.height) / 2 / (12 * std::tan(30 * kDegToRad));
    int shaded = 0, core = 0, changedElsewhere = 0;
    for (int y = 0; y < off.height; ++y) {
        for (int x = 0; x < off.width; ++x) {
            float across = std::fabs(static_cast<float>(x - off.width / 2)) / perMetre;
            float along = std::fabs(static_cast<float>(y - off.height / 2)) / perMetre;
            Color a = off.at(x, y), b = map.at(x, y);
            if (across < 0.8f && along < 0.3f) {
                ++core;
                shaded += brightness(b) < brightness(a) * 0.8f ? 1 : 0;
            } else if (across > 1.3f || along > 0.8f) {
                float most = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
                changedElsewhere += most > 2.5f / 255 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(core, 500);
    EXPECT_EQ(shaded, core) << "the water in the shadow's core is at least a fifth darker";
    EXPECT_EQ(changedElsewhere, 0) << "no other pixel changes: no acne on the caster, no stray shadow";

    // A kind the command line fixed wins over the player's.
    test::Offscreen fixed(0, 640, 360, 0, ShadowKind::Off);
    ASSERT_TRUE(fixed.window) << fixed.error;
    fixed.harness.loadFixture(test::buildShadowFixture, "ShadowFixture");
    fixed.runtime().renderSettings().shadows = ShadowKind::Map;
    EXPECT_EQ(fixed.frames(2).rgba, off.rgba);
}

} // namespace
} // namespace sw

#endif
