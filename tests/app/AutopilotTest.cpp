// The autopilot plays the whole game through the player's inputs: a few game minutes of it, across
// scene changes, must leave a sound profile and real play behind.
#include <gtest/gtest.h>

#include <set>

#include "app/Autopilot.h"
#include "app/PlaySummary.h"
#include "core/ProfileKeys.h"
#include "platform/Prefs.h"
#include "support/Harness.h"

namespace sw {
namespace {

TEST(AutopilotTest, AFewGameMinutesOfPlayFromTheMenuLeaveAReadableProfile) {
    for (std::uint64_t seed : {1, 3}) {
        SCOPED_TRACE(seed);
        test::Harness h({.seed = seed});
        h.load("Menu");
        Autopilot bot(h.runtime());
        PlaySummary summary(h.runtime());
        std::set<std::string> scenes;
        std::string last = "Menu";
        int checkedSaves = 0;
        while (h.runtime().time().time() < 4 * 60 && summary.counts().frames < 100000) {
            summary.beforeFrame();
            bot.beforeFrame();
            h.step();
            const std::string& now = h.runtime().scenes().activeName();
            scenes.insert(now);
            if (now != last) {
                // Every scene change from the pause panel, the sunk panel or the shipwright saved the
                // profile: it must read back whole at once.
                last = now;
                Log log;
                Prefs reader;
                ProfileOpen opened = reader.open(h.profilePath(), &log);
                EXPECT_TRUE(opened == ProfileOpen::Loaded || (opened == ProfileOpen::Fresh && now == "Game"));
                checkedSaves += opened == ProfileOpen::Loaded;
            }
        }
        EXPECT_GT(checkedSaves, 0);
        PlaySummary::Counts s = summary.counts();
        EXPECT_GE(s.gameMinutes, 4.0);
        EXPECT_TRUE(scenes.count("Game"));
        EXPECT_GT(s.chests + s.kills, 0) << summary.text();
        EXPECT_EQ(h.runtime().programmerErrors(), 0);
        EXPECT_EQ(h.runtime().log().errorCount(), 0);

        // Whatever the bot did, what was saved reads back whole in a new store.
        h.runtime().prefs().save();
        Log log;
        Prefs again;
        EXPECT_EQ(again.open(h.profilePath(), &log), ProfileOpen::Loaded);
        EXPECT_EQ(again.getInt(keys::kCoin, -1), h.runtime().prefs().getInt(keys::kCoin, -1));
        EXPECT_EQ(log.errorCount(), 0);
    }
}

} // namespace
} // namespace sw
