// The profile reaches the disk at the three ways out of a scene: Restart and the main-menu button of
// the pause panel, and the shipwright's back button. Each commits the profile as it stood in the
// scene being left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/PlaySceneFixture.h"
#include "core/ProfileKeys.h"
#include "support/Harness.h"

namespace sw {
namespace {

// What a new process would read from the profile file.
int onDisk(const test::Harness& h, const char* key) {
    Prefs disk;
    disk.open(h.profilePath(), nullptr);
    return disk.getInt(key, -1);
}

TEST(SavePointsTest, EachWayOutCommitsTheSceneBeingLeft) {
    struct Case {
        const char* name;
        const char* scene;
        std::function<void(test::Harness&)> leave;
        const char* arrivesIn;
    };
    auto fromPausePanel = [](const char* button) {
        return [button](test::Harness& h) {
            h.tapKey(Key::Escape);
            h.press(std::string("Canvas/PausePanel/Panel/") + button);
        };
    };
    auto fromSunkPanel = [](const char* button) {
        return [button](test::Harness& h) {
            test::sinkShip(h);
            h.press(std::string("Canvas/SunkPanel/") + button);
        };
    };
    const Case cases[] = {
        {"Restart", "Game", fromPausePanel("RestartButton"), "Game"},
        {"Restart from the sunk panel", "Game", fromSunkPanel("RestartButton"), "Game"},
        {"MenuButton", "Game", fromPausePanel("MenuButton"), "Menu"},
        {"MenuButton from the sunk panel", "Game", fromSunkPanel("MenuButton"), "Menu"},
        {"BackButton", "Store", [](test::Harness& h) { h.press("Canvas/BackButton"); }, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        test::usePlayFixture(h);
        h.load(c.scene);
        h.step();
        // Written in the scene being left, as a sale or a purchase writes: not on disk until a save.
        h.runtime().prefs().setInt(keys::kKillStats, 7);
        h.step();
        EXPECT_EQ(onDisk(h, keys::kKillStats), -1);

        c.leave(h);
        ASSERT_EQ(h.runtime().scenes().activeName(), c.arrivesIn);
        EXPECT_EQ(onDisk(h, keys::kKillStats), 7);

        // Written once the next scene runs: waits for the next save.
        h.runtime().prefs().setInt(keys::kChestStats, 3);
        h.step(3);
        EXPECT_EQ(onDisk(h, keys::kChestStats), -1);
    }
}

TEST(SavePointsTest, NothingElseInTheMenuShipwrightOrPlayCommits) {
    test::Harness h;
    test::usePlayFixture(h);
    h.runtime().prefs().setInt(keys::kCoin, 500);
    h.load("Menu");
    h.step();
    h.press("Canvas/Main/StatsButton");
    h.press("Canvas/Statistics/Panel/Close");
    h.press("Canvas/Main/StoreButton");
    h.press("Canvas/Sails/Items/Blue/Button");
    h.press("Canvas/Sails/Items/Blue/Button");
    h.press("Canvas/Tabs/HullsButton");
    EXPECT_EQ(onDisk(h, keys::kCoin), -1);
    EXPECT_EQ(onDisk(h, keys::kBluesails), -1);

    h.press("Canvas/BackButton");
    EXPECT_EQ(onDisk(h, keys::kCoin), 350);
    EXPECT_EQ(onDisk(h, keys::kBluesails), 1);
    h.press("Canvas/Main/PlayButton");
    h.tapKey(Key::Escape);
    h.press("Canvas/PausePanel/Panel/HelpButton");
    h.press("Canvas/PausePanel/Help/Panel/Close");
    h.press("Canvas/PausePanel/Panel/ResumeButton");
    h.runtime().prefs().setInt(keys::kCoin, 360);
    h.step(10);
    EXPECT_EQ(onDisk(h, keys::kCoin), 350);
}

TEST(SavePointsTest, ClosingTheProgramInAnySceneKeepsTheProfile) {
    for (const char* scene : {"Menu", "Game", "Store"}) {
        SCOPED_TRACE(scene);
        test::Harness h;
        test::usePlayFixture(h);
        h.load(scene);
        h.step();
        h.runtime().prefs().setInt(keys::kVoyageStats, 2);
        h.runtime().shutdown();
        EXPECT_EQ(onDisk(h, keys::kVoyageStats), 2);
    }
}

} // namespace
} // namespace sw
