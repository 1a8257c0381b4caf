#include "core/GhostRecorder.h"

#include <algorithm>

#include "core/Names.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace sw {

namespace {

constexpr double kSampleSlack = 1e-4;

} // namespace

GhostPose GhostRecorder::pose() const {
    Vec3 at = transform().position();
    return {at.x, at.z, transform().rotation().yaw()};
}

void GhostRecorder::onStart() {
    last_ = pose();
    if (recording_) {
        track_->add(last_);
    }
}

void GhostRecorder::onFrame() {
    double dt = time().deltaTime();
    if (!recording() || dt <= 0) {
        return;
    }
    GhostPose now = pose();
    double from = elapsed_;
    elapsed_ += dt;
    // Every sample time this frame passed gets the pose between the last frame's and this one's, so a
    // ghost sails where the ship was at that moment whatever the frame rate. Frame times are floats: a
    // frame that ends a hair before a sample's moment (25 frames of 0.04 s) still takes it.
    for (double due = static_cast<double>(track_->size()) / GhostTrack::kSamplesPerSecond;
         due <= elapsed_ + kSampleSlack && !track_->full();
         due = static_cast<double>(track_->size()) / GhostTrack::kSamplesPerSecond) {
        track_->add(blend(last_, now, static_cast<float>(std::clamp((due - from) / dt, 0.0, 1.0))));
    }
    last_ = now;
}

GhostRecorder* recordGhost(Scene& scene) {
    GameObject* ship = scene.findWithTag(names::kPlayer);
    return ship ? &ship->addComponent<GhostRecorder>() : nullptr;
}

} // namespace sw
