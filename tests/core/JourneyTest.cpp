// The whole loop as a player meets it, in the game's real scenes and through their buttons: menu, play,
// pause, back to the menu, the shipwright, buy and choose, back, and play again in the new colours, in a
// new process that reads the profile from disk.
#include <gtest/gtest.h>

#include <string>

#include "core/PauseMenu.h"
#include "core/ProfileKeys.h"
#include "platform/Render.h"
#include "support/Harness.h"

namespace sw {
namespace {

Color worn(test::Harness& h, const char* part) {
    GameObject* o = h.scene().find(std::string("Player/Model/") + part);
    EXPECT_NE(o, nullptr) << part;
    return o ? o->getComponent<MeshRenderer>()->material().color : Color::clear();
}

TEST(JourneyTest, MenuPlayPauseShipwrightAndPlayAgainInTheNewColours) {
    test::Harness first;
    // Earnings of earlier voyages.
    first.runtime().prefs().setInt(keys::kCoin, 700);
    first.load("Menu");
    first.step();

    first.press("Canvas/Main/PlayButton");
    ASSERT_EQ(first.runtime().scenes().activeName(), "Game");
    first.step(5);
    first.press("Canvas/HUD/PauseButton");
    EXPECT_TRUE(PauseMenu::isPaused);
    EXPECT_EQ(first.runtime().time().timeScale(), 0);
    first.press("Canvas/PausePanel/Panel/MenuButton");
    ASSERT_EQ(first.runtime().scenes().activeName(), "Menu");
    EXPECT_EQ(first.runtime().time().timeScale(), 1);

    first.press("Canvas/Main/StoreButton");
    ASSERT_EQ(first.runtime().scenes().activeName(), "Store");
    first.step();
    EXPECT_EQ(first.text("Canvas/Purse/CoinText"), "700");
    for (int press = 0; press < 2; ++press) {
        first.press("Canvas/Sails/Items/Red/Button");
    }
    first.press("Canvas/Tabs/CannonsButton");
    for (int press = 0; press < 2; ++press) {
        first.press("Canvas/Cannons/Items/Gold/Button");
    }
    first.press("Canvas/Tabs/HullsButton");
    for (int press = 0; press < 2; ++press) {
        first.press("Canvas/Hulls/Items/Darkbrown/Button");
    }
    EXPECT_EQ(first.text("Canvas/Purse/CoinText"), "0");
    first.press("Canvas/BackButton");
    ASSERT_EQ(first.runtime().scenes().activeName(), "Menu");

    // A new process on the same profile file.
    test::Harness::Config again;
    again.profile = first.profilePath();
    test::Harness second(again);
    second.load("Menu");
    second.step();
    second.press("Canvas/Main/PlayButton");
    ASSERT_EQ(second.runtime().scenes().activeName(), "Game");
    second.step();
    EXPECT_EQ(worn(second, "MainSail"), Color::rgb8(231, 76, 60));
    EXPECT_EQ(worn(second, "Jib"), Color::rgb8(231, 76, 60));
    EXPECT_EQ(worn(second, "Cannon"), Color::rgb8(241, 196, 15));
    EXPECT_EQ(worn(second, "Hull"), Color::rgb8(139, 69, 19));
    EXPECT_EQ(second.runtime().time().timeScale(), 1);
    EXPECT_FALSE(second.object("Canvas/PausePanel").activeSelf());
    EXPECT_TRUE(second.object("Canvas/HUD").activeSelf());
}

} // namespace
} // namespace sw
