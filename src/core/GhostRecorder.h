#pragma once
// Records the ship it sits on into a ghost's track: its place on the water and its heading at
// GhostTrack::kSamplesPerSecond in game time, from its first frame until stopped or the track is full.
// It only reads its own transform: play never knows it is there.

#include <memory>

#include "core/GhostTrack.h"
#include "platform/Component.h"

namespace sw {

class Scene;

class GhostRecorder : public Component {
public:
    // The first sample: where the ship is before play moves it.
    void onStart() override;
    // Game time only: at time scale 0 the track waits with the game.
    void onFrame() override;

    // The track so far; it stays whole after the recorder and its scene are gone.
    std::shared_ptr<const GhostTrack> track() const { return track_; }
    // Ends the recording (the run is over): the track keeps what it holds.
    void stop() { recording_ = false; }
    bool recording() const { return recording_ && !track_->full(); }

private:
    GhostPose pose() const;
    std::shared_ptr<GhostTrack> track_ = std::make_shared<GhostTrack>();
    bool recording_ = true;
    // Game seconds since the first sample, and the pose at the end of the last frame.
    double elapsed_ = 0;
    GhostPose last_;
};

// Starts recording the ship tagged "Player" in `scene` (a Game scene, built or being built); nullptr
// when it has none.
GhostRecorder* recordGhost(Scene& scene);

} // namespace sw
