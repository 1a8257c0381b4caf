// The daily voyage as a player meets it, in the game's real scenes and through their buttons: the menu's
// panel, a run timed from the play scene's start to the sale that completes its first voyage, the card
// with SHARE, the one ranked try a day, and an old profile that knows nothing of it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "chart/Map.h"
#include "core/DailyPanel.h"
#include "core/DailyRecord.h"
#include "core/DailyVoyage.h"
#include "core/GhostTrack.h"
#include "core/ProfileKeys.h"
#include "core/SeedCode.h"
#include "platform/Share.h"
#include "scenes/presentation/GhostShip.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "support/Sailing.h"
#include "trade/Item.h"
#include "trade/OutpostStore.h"
#include "trade/Voyage.h"

namespace sw {
namespace {

// The day, its sea and the code gull-alder-oar that the tests below spell out belong together:
// 351244 is the seed dailySeed gives for day 367. Changing the day means changing the seed, the
// code, the "Day 367" texts and the ghost file names with it.
constexpr int kDay = 367;
constexpr std::uint64_t kDaySea = 351244;
constexpr const char* kPanel = "Canvas/Daily/Panel";

// The menu with its daily panel open on day `day`.
void openPanel(test::Harness& h, int day) {
    // The menu is loaded only when another scene is active, so a test that came back through the
    // pause panel goes on with the menu it reached.
    if (h.runtime().scenes().activeName() != "Menu") {
        h.load("Menu");
    }
    h.step();
    // The clock is replaced before the press so that the panel opens on the wanted day and not on
    // today's. The lambda holds its own copy of the day, because the panel may ask again after
    // this function has returned.
    h.object("Canvas").getComponent<DailyPanel>()->clock = [day] { return day; };
    h.press("Canvas/DailyButton");
}

DailyVoyage& daily(test::Harness& h) {
    // Looked up afresh on each call, so no test keeps a reference across a restart or a change of
    // scene. It needs the Game scene to be loaded, since the pointer is not checked.
    return *h.object("DailyVoyage").getComponent<DailyVoyage>();
}

bool shown(test::Harness& h, const char* path) {
    // An object under a hidden parent counts as not shown, even if it is itself switched on.
    return h.object(path).activeInHierarchy();
}

TEST(DailyVoyageTest, ARunIsTimedFromTheStartToTheCompletingSaleAndItsCardShares) {
    // The harness gets a seed other than the day's, so the check of the world seed below can only
    // pass if the daily run chose the sea.
    test::Harness h({.seed = 5});
    openPanel(h, kDay);
    EXPECT_EQ(h.text("Canvas/DailyButton/Day"), "Day 367");
    EXPECT_EQ(h.text(std::string(kPanel) + "/Day"), "Day 367");
    EXPECT_EQ(h.text(std::string(kPanel) + "/Code"), "gull-alder-oar");
    EXPECT_EQ(h.text(std::string(kPanel) + "/Best/Text"), "No run sailed home yet today");

    // A ghost kept on an earlier day, which a new best of this day replaces.
    const std::filesystem::path folder = h.profilePath().parent_path();
    std::ofstream(folder / "daily-366.ghost") << "an older day's track";
    h.press(std::string(kPanel) + "/PracticeButton");
    ASSERT_EQ(h.runtime().scenes().activeName(), "Game");
    EXPECT_EQ(h.runtime().worldSeed(), kDaySea) << "the day's sea, not the harness's seed";
    EXPECT_EQ(h.scene().find("Ghost"), nullptr) << "no best yet, so no ghost";
    // Read before the scene's first step, so it marks the same start as the run's own clock; the
    // result is later held to within a millisecond of it.
    const double start = h.runtime().time().time();
    // With the spawner gone, the kill raised by hand below is the one the result should show.
    destroy(h.object("EnemySpawner"));
    h.step();
    ASSERT_TRUE(daily(h).sailing());
    EXPECT_FALSE(daily(h).ranked());
    // The run's clock, in whole seconds, while nothing it gives way to shows.
    auto clockReads = [&] {
        const int ms = static_cast<int>((h.runtime().time().time() - start) * 1000);
        const std::string text = h.text("Canvas/HUD/DailyClock/Time");
        // Either side of a turning second is accepted, as rounding may put the two clocks just
        // apart. At 3000 ms the text may be 0:02 (from 2995) or 0:03 (from 3005); at 2500 ms both
        // give 0:02.
        return text == dailyClock(ms - 5) || text == dailyClock(ms + 5);
    };
    EXPECT_TRUE(shown(h, "Canvas/HUD/DailyClock"));
    h.advance(2.5);
    EXPECT_TRUE(clockReads()) << h.text("Canvas/HUD/DailyClock/Time");
    // The purse before the voyage: the result must report what the run earned, not what the player
    // holds.
    const int coins = Player::coins;
    // A kill as the enemy gunnery counts one.
    raiseStat(h.runtime().prefs(), keys::kKillStats);

    GameObject& ship = h.object("Player");
    Map& chart = *h.object("Chart").getComponent<Map>();
    const int asked = h.object("Voyage").getComponent<Voyage>()->voyageChestAmount;
    h.press("Canvas/HUD/VoyageButton");
    EXPECT_FALSE(shown(h, "Canvas/HUD/DailyClock")) << "it gives way to the voyage's panel";
    h.press("Canvas/VoyagePanel/AcceptButton");
    h.press("Canvas/VoyagePanel/Close");
    h.step();
    ASSERT_TRUE(shown(h, "Canvas/Banners/VoyageAccepted"));
    EXPECT_FALSE(shown(h, "Canvas/HUD/DailyClock")) << "nor over the voyage's banner";
    // Long enough for the banner to go, after which the clock must be back with the right time,
    // having run on while hidden.
    h.advance(3.5);
    EXPECT_TRUE(shown(h, "Canvas/HUD/DailyClock"));
    EXPECT_TRUE(clockReads()) << h.text("Canvas/HUD/DailyClock/Time");
    for (int found = 0; found < asked; ++found) {
        h.advance(1.2);
        ASSERT_TRUE(chart.iMapWaypoint);
        Vec3 w = chart.iMapWaypoint->transform().localPosition();
        // The chart draws five units to one of the sea, and its y is the sea's z: a waypoint at
        // (50, -20) means an island at (10, 0, -4). The waypoint is read again for each chest, as
        // it moves on to the next island.
        Vec3 island{w.x / 5, 0, w.y / 5};
        ASSERT_TRUE(test::sailAlongPath(
            h, ship, [&] { return island; }, [&] { return Voyage::chestsCollected > found; }, 90));
    }
    Vec3 outpost = h.object("Outpost").transform().position();
    ASSERT_TRUE(test::sailAlongPath(
        h, ship, [&] { return outpost; }, [&] { return OutpostStore::nearStore; }, 120));
    h.step(2);
    EXPECT_TRUE(daily(h).sailing()) << "found, not yet sold";
    h.press("Canvas/HUD/InventoryButton");
    GameObject& hold = h.object("Canvas/InventoryPanel/ItemGrid");
    // The index moves only past items that are not chests. Pressing a chest takes it out of the
    // grid and the next item slides into its place: with chest, map, chest, the first press leaves
    // map, chest at index 0; the map is skipped, and the last chest is pressed at index 1.
    for (int k = 0; k < hold.transform().childCount();) {
        GameObject& item = hold.transform().child(k);
        if (!isChestItem(item)) {
            ++k;
            continue;
        }
        h.press(item.path());
    }
    h.press("Canvas/MarketPanel/SellButton");
    const double sailed = h.runtime().time().time() - start;

    ASSERT_TRUE(daily(h).result());
    // A copy, because the result is still compared after the Game scene has been left for the
    // menu.
    const DailyResult r = *daily(h).result();
    EXPECT_FALSE(daily(h).sailing());
    EXPECT_EQ(r.day, kDay);
    EXPECT_FALSE(r.ranked);
    EXPECT_NEAR(r.milliseconds, sailed * 1000, 1.0);
    EXPECT_GT(r.milliseconds, 10000);
    EXPECT_EQ(r.chests, asked);
    EXPECT_EQ(r.kills, 1);
    EXPECT_EQ(r.coins, Player::coins - coins);
    EXPECT_GT(r.coins, 0);
    DailyRecord kept = dailyRecord(h.runtime().prefs(), kDay);
    EXPECT_EQ(kept.bestMilliseconds, r.milliseconds);
    EXPECT_EQ(kept.bestKills, 1);
    EXPECT_FALSE(kept.rankedUsed) << "practice leaves the ranked try";
    // The run, sailed again by a ghost: the day's best track, beside the profile.
    h.step();
    // The file is looked for one step after the sale, not at once.
    GhostRead ghost = GhostTrack::load(folder / "daily-367.ghost");
    ASSERT_TRUE(ghost.track) << ghost.error;
    // Samples come every tenth of a second, so a track ends a little before the run does: 61.27
    // seconds sailed gives a last sample at 61.2.
    EXPECT_NEAR(ghost.track->duration(), sailed, 0.2);
    EXPECT_FALSE(std::filesystem::exists(folder / "daily-366.ghost"));

    // The card waits for the market, then for the sale's banner, and stays until closed; the clock
    // has stopped and gone.
    EXPECT_FALSE(shown(h, "Canvas/HUD/DailyCard"));
    EXPECT_FALSE(shown(h, "Canvas/HUD/DailyClock"));
    h.press("Canvas/InventoryPanel/Close");
    EXPECT_TRUE(shown(h, "Canvas/Banners/VoyageCompleted"));
    EXPECT_FALSE(shown(h, "Canvas/HUD/DailyCard"));
    h.advance(3.5);
    ASSERT_TRUE(shown(h, "Canvas/HUD/DailyCard"));
    EXPECT_EQ(h.text("Canvas/HUD/DailyCard/Heading"), "DAY 367 \u00b7 PRACTICE");
    EXPECT_EQ(h.text("Canvas/HUD/DailyCard/Time"), dailyClock(r.milliseconds));
    EXPECT_EQ(h.text("Canvas/HUD/DailyCard/Tally"), std::to_string(asked) + " chests \u00b7 1 kill");
    EXPECT_EQ(h.text("Canvas/HUD/DailyCard/Note"),
              "+" + std::to_string(r.coins) + " coins \u00b7 best today");
    EXPECT_EQ(h.runtime().time().timeScale(), 1) << "play goes on under the card";

    h.press("Canvas/HUD/DailyCard/ShareButton");
    EXPECT_EQ(h.runtime().share().last(), dailyShareText(r));
    EXPECT_EQ(h.text("Canvas/HUD/DailyCard/ShareButton/Caption"), "COPIED");
    h.press("Canvas/HUD/DailyCard/Close");
    // Time passes before the check, so a card that came back by itself would be caught.
    h.advance(2);
    EXPECT_FALSE(shown(h, "Canvas/HUD/DailyCard"));

    // Back on the menu the panel shows the day's best.
    h.press("Canvas/HUD/PauseButton");
    h.press("Canvas/PausePanel/Panel/MenuButton");
    openPanel(h, kDay);
    EXPECT_EQ(h.text(std::string(kPanel) + "/Best/Text"), "Best today: " + dailyClock(r.milliseconds) +
                                                              " \u00b7 1 kill \u00b7 " +
                                                              std::to_string(r.coins) + " coins");
}

TEST(DailyVoyageTest, TheRankedTryIsSpentWhenItStartsAndSailingAgainIsPracticeOnTheSameSea) {
    test::Harness h;
    openPanel(h, kDay);
    h.press(std::string(kPanel) + "/RankedButton");
    ASSERT_EQ(h.runtime().scenes().activeName(), "Game");
    // Checked before any step in the new scene: leaving at once must not give the try back.
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kDailyRanked, 0), 1) << "marked before the sea loads";
    h.step();
    EXPECT_TRUE(daily(h).ranked());
    EXPECT_EQ(h.text("Canvas/PausePanel/Panel/SeaCode"), "Sea: gull-alder-oar");

    h.press("Canvas/HUD/PauseButton");
    h.press("Canvas/PausePanel/Panel/RestartButton");
    h.step();
    EXPECT_EQ(h.runtime().worldSeed(), kDaySea);
    EXPECT_TRUE(daily(h).sailing());
    // A restart keeps the day's sea, but the try was spent at the first start, so this run is
    // practice.
    EXPECT_FALSE(daily(h).ranked());

    // The restart kept play paused; resumed, paused again, then off to the menu.
    h.tapKey(Key::Escape);
    h.press("Canvas/HUD/PauseButton");
    h.press("Canvas/PausePanel/Panel/MenuButton");
    ASSERT_EQ(h.runtime().scenes().activeName(), "Menu");
    openPanel(h, kDay);
    EXPECT_FALSE(shown(h, "Canvas/Daily/Panel/RankedButton"));
    EXPECT_TRUE(shown(h, "Canvas/Daily/Panel/RankedUsed"));
    // The try is used but has no time, which the panel words differently from a finished one.
    EXPECT_EQ(h.text(std::string(kPanel) + "/Ranked"), "Ranked try: set sail, not finished");
    // The button is hidden, so its handler is called directly: the handler itself must refuse a
    // second try.
    h.object("Canvas").getComponent<DailyPanel>()->RankedButton();
    h.step();
    EXPECT_EQ(h.runtime().scenes().activeName(), "Menu") << "no second ranked try";

    // PLAY from the menu is no daily run, on a fresh sea.
    h.press(std::string(kPanel) + "/Close");
    h.press("Canvas/Main/PlayButton");
    h.step();
    EXPECT_NE(h.runtime().worldSeed(), kDaySea);
    EXPECT_FALSE(daily(h).sailing());

    // The next day brings a new ranked try.
    openPanel(h, kDay + 1);
    // The record in the profile still holds day 367, so day 368 finds no used try.
    EXPECT_TRUE(shown(h, "Canvas/Daily/Panel/RankedButton"));
    EXPECT_EQ(h.text(std::string(kPanel) + "/Code"), seedText(dailySeed(kDay + 1)));
}

TEST(DailyVoyageTest, AProfileFromBeforeTheDailyVoyageLoadsAsItWas) {
    const std::filesystem::path dir = test::freshTempDir("saltwind-daily-old");
    const std::filesystem::path file = dir / "profile.json";
    std::ofstream(file) << R"({"version": 1, "values": {"Coin": 700, "KillStats": 4, "VoyageStats": 2,
                             "Sail": "Red", "Redsails": 1}})";
    test::Harness h({.profile = file});
    EXPECT_EQ(h.runtime().prefs().getInt(keys::kCoin, 0), 700);
    // An empty path means the old file was accepted as it stood, not replaced by a new profile.
    EXPECT_TRUE(h.runtime().prefs().movedAsideTo().empty()) << "nothing of it was put aside";
    openPanel(h, kDay);
    EXPECT_EQ(h.text(std::string(kPanel) + "/Best/Text"), "No run sailed home yet today");
    EXPECT_TRUE(shown(h, "Canvas/Daily/Panel/RankedButton"));
    h.press(std::string(kPanel) + "/RankedButton");
    h.runtime().prefs().save();

    // A second Prefs reads the file back from disk, so these checks see what was saved and not
    // what the harness holds in memory. The old values must stand beside the new daily ones.
    Prefs again;
    ASSERT_EQ(again.open(file, nullptr), ProfileOpen::Loaded);
    EXPECT_EQ(again.getInt(keys::kCoin, 0), 700);
    EXPECT_EQ(again.getInt(keys::kKillStats, 0), 4);
    EXPECT_EQ(again.getInt(keys::kVoyageStats, 0), 2);
    EXPECT_EQ(again.getString(keys::kSail, ""), "Red");
    EXPECT_EQ(again.getInt(keys::kRedsails, 0), 1);
    EXPECT_EQ(again.getInt(keys::kDailyDay, 0), kDay);
    EXPECT_EQ(again.getInt(keys::kDailyRanked, 0), 1);
}

} // namespace
} // namespace sw
