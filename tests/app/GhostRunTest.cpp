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
    // In the first play scene, while the ghost still had track to sail: the farthest and the mean the
    // ghost was from the player, and the most their headings differed.
    float apart = 0, meanApart = 0, turned = 0;
    int framesWithGhost = 0;
};

Sailed sail(const Options& options) {
    test::Harness h({.seed = 3});
    GhostRun ghosts;
    EXPECT_EQ(ghosts.begin(h.runtime(), options), "");
    h.load("Menu");
    Autopilot bot(h.runtime());
    Sailed out;
    int gameLoads = 0;
    std::string last;
    while (h.runtime().time().time() < 45) {
        bot.beforeFrame();
        h.step();
        const std::string& now = h.runtime().scenes().activeName();
        gameLoads += now == "Game" && last != "Game";
        last = now;
        GameObject* ghost = now == "Game" ? h.scene().find("Ghost") : nullptr;
        if (!ghost || gameLoads != 1 ||
            ghost->getComponent<GhostShip>()->elapsed() >
                ghost->getComponent<GhostShip>()->track().duration()) {
            continue;
        }
        const Transform& player = h.object("Player").transform();
        ++out.framesWithGhost;
        float apart = flatDistance(ghost->transform().position(), player.position());
        out.apart = std::max(out.apart, apart);
        out.meanApart += apart;
        float turn =
            std::fmod(std::fabs(ghost->transform().rotation().yaw() - player.rotation().yaw()), 360.0f);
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

    Options withGhost;
    withGhost.ghost = recording.recordGhost;
    Sailed beside = sail(withGhost);
    EXPECT_EQ(beside.summary, alone.summary);
    EXPECT_GT(beside.framesWithGhost, 20 * 60);
    // On the player's path: the samples' rounding and the straight line between them, a little more
    // where the ship swings hard. A ghost a frame behind would be some 8 cm off all along.
    EXPECT_LT(beside.meanApart, 0.02f);
    EXPECT_LT(beside.apart, 0.2f);
    EXPECT_LT(beside.turned, 5.0f);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace sw
