// The main menu and its statistics panel, through their real buttons.
#include <gtest/gtest.h>

#include <string>

#include "core/PlaySceneFixture.h"
#include "core/ProfileKeys.h"
#include "support/Harness.h"

namespace sw {
namespace {

// Everything the tests touch on the statistics panel lies under this root, so hiding the root
// hides the counters and the close mark too.
constexpr const char* kStats = "Canvas/Statistics";
constexpr const char* kKills = "Canvas/Statistics/Panel/KillStats/Text";
constexpr const char* kChests = "Canvas/Statistics/Panel/ChestStats/Text";
constexpr const char* kVoyages = "Canvas/Statistics/Panel/VoyageStats/Text";

class MenuTest : public ::testing::Test {
protected:
    // Registered before any load, so that the play button leads to the small play scene, whose
    // pause panel the way back to the menu needs.
    void SetUp() override { test::usePlayFixture(h); }

    void openMenu() {
        h.load("Menu");
        h.step();
    }
    void openStats() { h.press("Canvas/Main/StatsButton"); }

    test::Harness h;
};

TEST_F(MenuTest, PlayAndShipwrightButtonsLoadTheirScenes) {
    struct Case {
        const char* button;
        const char* scene;
    };
    // Both rows share one harness. The first ends in the play scene, so each row loads the menu
    // again before it presses its button.
    for (const Case& c : {Case{"Canvas/Main/PlayButton", "Game"}, Case{"Canvas/Main/StoreButton", "Store"}}) {
        SCOPED_TRACE(c.button);
        openMenu();
        h.press(c.button);
        EXPECT_EQ(h.runtime().scenes().activeName(), c.scene);
    }
}

TEST_F(MenuTest, StatisticsOfAFirstRunShowThreeZeros) {
    openMenu();
    // The panel starts hidden and opens only through its button.
    EXPECT_FALSE(h.object(kStats).activeSelf());
    openStats();
    ASSERT_TRUE(h.object(kStats).activeInHierarchy());
    EXPECT_EQ(h.text(kKills), "Enemy Ships Sunk: 0");
    EXPECT_EQ(h.text(kChests), "Chests Found: 0");
    EXPECT_EQ(h.text(kVoyages), "Voyages Completed: 0");
}

TEST_F(MenuTest, StatisticsAreReadOncePerLoadOfTheMenu) {
    Prefs& prefs = h.runtime().prefs();
    prefs.setInt(keys::kKillStats, 3);
    prefs.setInt(keys::kChestStats, 12);
    prefs.setInt(keys::kVoyageStats, 1);
    // The counts are in the profile before the menu loads, because a value set later would not
    // show until the next load.
    openMenu();
    openStats();
    EXPECT_EQ(h.text(kKills), "Enemy Ships Sunk: 3");
    EXPECT_EQ(h.text(kChests), "Chests Found: 12");
    EXPECT_EQ(h.text(kVoyages), "Voyages Completed: 1");

    // Counted meanwhile, closed and opened again: the panel keeps what it read.
    prefs.setInt(keys::kKillStats, 2024);
    h.press("Canvas/Statistics/Panel/Close");
    EXPECT_FALSE(h.object(kStats).activeSelf());
    openStats();
    EXPECT_EQ(h.text(kKills), "Enemy Ships Sunk: 3");

    // The next visit to the menu reads the profile again, without a save in between.
    h.press("Canvas/Statistics/Panel/Close");
    // The panel was closed first, since an open one would take this press and the menu would stay.
    h.press("Canvas/Main/PlayButton");
    ASSERT_EQ(h.runtime().scenes().activeName(), "Game");
    // The menu button sits on the pause panel, so play has to be paused before it can be pressed.
    h.tapKey(Key::Escape);
    h.press("Canvas/PausePanel/Panel/MenuButton");
    ASSERT_EQ(h.runtime().scenes().activeName(), "Menu");
    openStats();
    EXPECT_EQ(h.text(kKills), "Enemy Ships Sunk: 2024");
}

TEST_F(MenuTest, OpenStatisticsPanelTakesTheTouchesMeantForTheMenuUnderIt) {
    openMenu();
    openStats();
    // The press is aimed at the play button, but the panel lies over it. The scene stays the menu
    // and the panel stays open, so the touch neither passes through nor closes it.
    h.press("Canvas/Main/PlayButton");
    EXPECT_EQ(h.runtime().scenes().activeName(), "Menu");
    EXPECT_TRUE(h.object(kStats).activeSelf());
}

} // namespace
} // namespace sw
