// The profile reaches the disk at the end of every frame that changed it, in every scene, so that a
// purchase or a sale is kept however the program ends; and, as before, at the three ways out of a scene:
// Restart and the main-menu button of the pause panel, and the shipwright's back button.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
        // Written in the scene being left, as a sale or a purchase writes.
        h.runtime().prefs().setInt(keys::kKillStats, 7);
        c.leave(h);
        ASSERT_EQ(h.runtime().scenes().activeName(), c.arrivesIn);
        EXPECT_EQ(onDisk(h, keys::kKillStats), 7);

        // Written once the next scene runs.
        h.runtime().prefs().setInt(keys::kChestStats, 3);
        h.step();
        EXPECT_EQ(onDisk(h, keys::kChestStats), 3);
    }
}

// A purchase is on disk while the player is still in the shipwright, and so is every later change.
TEST(SavePointsTest, EveryFrameThatChangesTheProfileCommitsIt) {
    test::Harness h;
    test::usePlayFixture(h);
    h.runtime().prefs().setInt(keys::kCoin, 500);
    h.load("Menu");
    h.step();
    EXPECT_EQ(onDisk(h, keys::kCoin), 500);
    h.press("Canvas/Main/StoreButton");
    h.step();
    h.press("Canvas/Sails/Items/Blue/Button");
    EXPECT_EQ(onDisk(h, keys::kCoin), 350);
    EXPECT_EQ(onDisk(h, keys::kBluesails), 1);
    h.press("Canvas/Sails/Items/Blue/Button");
    {
        Prefs disk;
        disk.open(h.profilePath(), nullptr);
        EXPECT_EQ(disk.getString(keys::kSail, "none"), "Blue");
    }

    h.press("Canvas/BackButton");
    h.press("Canvas/Main/PlayButton");
    h.tapKey(Key::Escape);
    h.press("Canvas/PausePanel/Panel/ResumeButton");
    h.runtime().prefs().setInt(keys::kCoin, 360);
    h.step();
    EXPECT_EQ(onDisk(h, keys::kCoin), 360);
}

// A commit replaces the file: the same file there means no save was made.
ino_t profileInode(const test::Harness& h) {
    struct stat info {};
    EXPECT_EQ(::stat(h.profilePath().c_str(), &info), 0);
    return info.st_ino;
}

// Frames that write nothing new, in play, in the menu and in the shipwright, never touch the disk, even
// where a rule writes again the value already held (choosing the sail already chosen).
TEST(SavePointsTest, FramesThatChangeNothingSaveNothing) {
    test::Harness h;
    h.runtime().prefs().setInt(keys::kCoin, 500);
    h.runtime().prefs().setString(keys::kSail, "White");
    h.load("Game");
    h.step();
    const ino_t saved = profileInode(h);
    h.advance(5);
    h.runtime().prefs().setInt(keys::kCoin, 500);
    h.step();
    EXPECT_EQ(profileInode(h), saved);

    h.load("Store");
    h.advance(2);
    h.press("Canvas/Sails/Items/White/Button");
    h.step(10);
    EXPECT_EQ(profileInode(h), saved);
    EXPECT_FALSE(h.runtime().prefs().unsaved());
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
