// A ghost sailed from a recorded run: the same seed and the same inputs sail the same run with the
// ghost beside it, the ghost on the player's very path, and play comes out exactly as it did alone.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Autopilot.h"
#include "app/GhostRun.h"
#include "app/Options.h"
#include "scenes/presentation/GhostShip.h"
#include "support/Harness.h"

namespace sw {
namespace {

struct Sailed {
    std::string summary;
    // Frames of each play scene of the run (a ship that sinks sails a fresh one).
    std::vector<int> plays;
    // In the play scene watched, while the ghost still had track to sail: the farthest and the mean the
    // ghost was from the player, and the most their headings differed.
    float apart = 0, meanApart = 0, turned = 0;
    int framesWithGhost = 0;
};

// 45 game seconds of the autopilot from the menu on seed 3, watching the ghost in play scene `watch`.
Sailed sail(const Options& options, std::size_t watch = 0) {
    test::Harness h({.seed = 3});
    GhostRun ghosts;
    EXPECT_EQ(ghosts.begin(h.runtime(), options), "");
    h.load("Menu");
    Autopilot bot(h.runtime());
    Sailed out;
    Ref<GameObject> ship;
    while (h.runtime().time().time() < 45) {
        bot.beforeFrame();
        h.step();
        GameObject* player = h.runtime().scenes().activeName() == "Game" ? h.scene().find("Player") : nullptr;
        if (!player) {
            continue;
        }
        if (ship.get() != player) {
            ship = player;
            out.plays.push_back(0);
        }
        ++out.plays.back();
        GameObject* ghost = h.scene().find("Ghost");
        const GhostShip* sailing = ghost ? ghost->getComponent<GhostShip>() : nullptr;
        if (!sailing || out.plays.size() != watch + 1 || sailing->elapsed() > sailing->track().duration()) {
            continue;
        }
        ++out.framesWithGhost;
        float apart = flatDistance(ghost->transform().position(), player->transform().position());
        out.apart = std::max(out.apart, apart);
        out.meanApart += apart;
        float turn = std::fmod(
            std::fabs(ghost->transform().rotation().yaw() - player->transform().rotation().yaw()), 360.0f);
        out.turned = std::max(out.turned, std::min(turn, 360 - turn));
    }
    out.meanApart /= static_cast<float>(std::max(out.framesWithGhost, 1));
    EXPECT_EQ(ghosts.finish(), "");
    EXPECT_EQ(h.runtime().programmerErrors(), 0);
    out.summary = bot.summaryText();
    return out;
}

TEST(GhostRunTest, AGhostOfARunSailsBesideItsReplayAndChangesNothingOfPlay) {
    std::filesystem::path dir = test::freshTempDir("ghost-run");
    Options recording;
    recording.recordGhost = (dir / "run.ghost").string();
    Sailed alone = sail(recording);
    GhostRead read = GhostTrack::load(recording.recordGhost);
    ASSERT_TRUE(read.track) << read.error;
    EXPECT_GT(read.track->duration(), 20) << "the run's play scene, sailed for most of the run";

    // The track is the longest play scene's: watch the ghost there.
    std::size_t longest = std::max_element(alone.plays.begin(), alone.plays.end()) - alone.plays.begin();
    Options withGhost;
    withGhost.ghost = recording.recordGhost;
    Sailed beside = sail(withGhost, longest);
    EXPECT_EQ(beside.plays, alone.plays);
    EXPECT_EQ(beside.summary, alone.summary);
    EXPECT_GT(beside.framesWithGhost, 20 * 60);
    // On the player's path: the samples' rounding and the straight line between them, more where the
    // ship swings hard or shudders against a shore faster than ten samples a second can follow. A ghost
    // a frame behind would be some 6 cm off all along.
    EXPECT_LT(beside.meanApart, 0.02f);
    EXPECT_LT(beside.apart, 0.4f);
    EXPECT_LT(beside.turned, 5.0f);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace sw
