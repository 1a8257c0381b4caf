// Recording the player's track: a sample every tenth of a game second, where the ship was at that
// moment whatever the frame rate, none while play is paused, none after the recording stops.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GhostRecorder.h"
#include "support/Harness.h"

namespace sw {
namespace {

struct Moment {
    double at;
    GhostPose pose;
};

TEST(GhostRecorderTest, SamplesWhereTheShipWasAtEachTenthOfASecond) {
    for (double hz : {60.0, 144.0, 25.0}) {
        SCOPED_TRACE(hz);
        test::Harness h({.seed = 3});
        h.load("Game");
        GhostRecorder* recorder = recordGhost(h.scene());
        ASSERT_TRUE(recorder);
        GameObject& ship = h.object("Player");
        h.pushJoystick({0.6f, 1});
        std::vector<Moment> frames;
        double t = 0;
        float fastest = 0;
        auto pose = [&] {
            Vec3 p = ship.transform().position();
            return GhostPose{p.x, p.z, ship.transform().rotation().yaw()};
        };
        // The first sample is where the ship lies before its first frame moves it.
        frames.push_back({t, pose()});
        for (int i = 0; i < static_cast<int>(3 * hz); ++i) {
            h.step(1, 1 / hz);
            t += 1 / hz;
            frames.push_back({t, pose()});
            fastest = std::max(fastest, std::hypot(frames.back().pose.x - frames[frames.size() - 2].pose.x,
                                                   frames.back().pose.z - frames[frames.size() - 2].pose.z));
        }
        std::shared_ptr<const GhostTrack> track = recorder->track();
        EXPECT_EQ(track->size(), static_cast<std::size_t>(std::floor(t * 10 + 1e-6)) + 1);
        ASSERT_GT(fastest, 0.01f) << "the ship sailed";
        // Each sample lies within one frame's sailing of the frame nearest its moment.
        for (std::size_t k = 0; k < track->size(); ++k) {
            double due = static_cast<double>(k) / GhostTrack::kSamplesPerSecond;
            const Moment* nearest = &frames.front();
            for (const Moment& m : frames) {
                nearest = std::fabs(m.at - due) < std::fabs(nearest->at - due) ? &m : nearest;
            }
            GhostPose s = track->sample(k);
            EXPECT_LE(std::hypot(s.x - nearest->pose.x, s.z - nearest->pose.z), fastest * 0.5f + 0.011f) << k;
        }

        // Paused, the track waits; stopped, it keeps what it has even once the scene is gone.
        std::size_t held = track->size();
        h.runtime().time().setTimeScale(0);
        h.step(60, 1 / hz);
        EXPECT_EQ(track->size(), held);
        h.runtime().time().setTimeScale(1);
        h.step(static_cast<int>(hz), 1 / hz);
        EXPECT_GE(track->size(), held + 9);
        recorder->stop();
        held = track->size();
        h.step(static_cast<int>(hz), 1 / hz);
        EXPECT_EQ(track->size(), held);
        h.load("Menu");
        EXPECT_EQ(track->size(), held);
    }
}

} // namespace
} // namespace sw
