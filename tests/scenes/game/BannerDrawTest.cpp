// Banners draw over an open panel: the pixels where a banner's badge sits show the badge, not the
// chart under it.
#include <gtest/gtest.h>

#include "support/Offscreen.h"
#include "trade/Notifications.h"

namespace sw {
namespace {

TEST(BannerDrawTest, TheAcceptedBannerShowsOverTheOpenChart) {
    test::Offscreen screen(0, 1280, 720);
    ASSERT_TRUE(screen.window) << screen.error;
    screen.harness.load("Game");
    screen.frames(2);
    screen.harness.press("Canvas/HUD/MapButton");
    Notifications::displayVAN = true;
    Pixels p = screen.frames(3);
    ASSERT_TRUE(screen.harness.object("Canvas/MapPanel").activeInHierarchy());
    ASSERT_TRUE(screen.harness.object("Canvas/Banners/VoyageAccepted").activeInHierarchy());
    Vec2 badge = screen.harness.centreOf("Canvas/Banners/VoyageAccepted/Badge");
    // The badge's ring, right of its pictogram: the banner's blue, where the chart's panel lies under it.
    Color c = p.at(static_cast<int>(badge.x) + 20, static_cast<int>(badge.y));
    EXPECT_NEAR(c.r, 64 / 255.0f, 0.08f);
    EXPECT_NEAR(c.g, 150 / 255.0f, 0.08f);
    EXPECT_NEAR(c.b, 230 / 255.0f, 0.08f);
    // And the chart's close mark stays clear of every banner.
    Vec2 close = screen.harness.centreOf("Canvas/MapPanel/Close");
    EXPECT_GT(close.x, badge.x + 420) << "right of the banner";
}

} // namespace
} // namespace sw
