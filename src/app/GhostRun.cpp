/*
 * Reads the ghost's track and hooks a callback into the building of the play scene that adds the
 * ghost ship, starts a recorder, or does both. The callback and finish() meet in the shared
 * Tracks: each new recorder retires the track before it, and finish() saves the longer of what is
 * left.
 */
#include "app/GhostRun.h"

#include "app/Options.h"
#include "core/GhostRecorder.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "scenes/presentation/GhostShip.h"

namespace sw {

namespace {

// On equal sizes a wins, so callers pass the earlier track first. A null b never displaces a
// track; the result is null only if both are.
std::shared_ptr<const GhostTrack> longer(std::shared_ptr<const GhostTrack> a,
                                         std::shared_ptr<const GhostTrack> b) {
    return !a || (b && b->size() > a->size()) ? b : a;
}

} // namespace

std::string GhostRun::begin(Runtime& runtime, const Options& options) {
    if (!options.ghost.empty()) {
        GhostRead read = GhostTrack::load(options.ghost);
        if (!read.track) {
            return read.error;
        }
        ghost_ = std::move(read.track);
    }
    recordTo_ = options.recordGhost;
    if (!ghost_ && recordTo_.empty()) {
        return "";
    }
    // Captures copies and the shared Tracks rather than this, since scenes are built long after
    // begin() has returned.
    auto extra = [ghost = ghost_, record = !recordTo_.empty(), tracks = tracks_](Scene& scene) {
        if (ghost) {
            addGhostShip(scene, *ghost);
        }
        if (GhostRecorder* recorder = record ? recordGhost(scene) : nullptr) {
            // The track before this one is finished: keep it if it is the longest yet.
            tracks->longest = longer(tracks->longest, tracks->current);
            tracks->current = recorder->track();
        }
    };
    extendGameScene(runtime.scenes(), std::move(extra));
    return "";
}

std::string GhostRun::finish() const {
    if (recordTo_.empty()) {
        return "";
    }
    std::shared_ptr<const GhostTrack> track = recorded();
    if (!track) {
        return "no play scene was sailed, so there is no track to write to " + recordTo_;
    }
    return track->save(recordTo_);
}

std::shared_ptr<const GhostTrack> GhostRun::recorded() const {
    return longer(tracks_->longest, tracks_->current);
}

} // namespace sw
