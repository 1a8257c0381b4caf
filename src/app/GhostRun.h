#pragma once
// --ghost FILE and --record-ghost FILE: a ghost ship sailing a saved track in every play scene of the
// run, and the player's own track in the longest play scene of the run (the first of equals) written
// out when the run ends: an autopilot that sinks or visits the shipwright loads the play scene again,
// and a run may end just after that.

#include <memory>
#include <optional>
#include <string>

#include "core/GhostTrack.h"

namespace sw {

class Runtime;
struct Options;

class GhostRun {
public:
    // Before the first scene loads: reads the --ghost track and hooks the play scene. The error that
    // stops the run (a track that cannot be read), or "" (also when neither option is given).
    std::string begin(Runtime& runtime, const Options& options);
    // After the run: writes the recorded track to --record-ghost's file; the error, or "".
    std::string finish() const;
    // The track of the longest play scene so far (nullptr before one was played or without recording).
    std::shared_ptr<const GhostTrack> recorded() const;

private:
    // The track being recorded and the longest of those before it; shared with the play scene's
    // builder, which outlives begin().
    struct Tracks {
        std::shared_ptr<const GhostTrack> current, longest;
    };
    std::optional<GhostTrack> ghost_;
    std::string recordTo_;
    std::shared_ptr<Tracks> tracks_ = std::make_shared<Tracks>();
};

} // namespace sw
