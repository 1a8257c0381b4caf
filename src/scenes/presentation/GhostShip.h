#pragma once
// A ghost ship: the player's ship drawn pale and translucent, sailing a recorded track by the game time
// since its first frame, and standing at the track's last sample once it has sailed it all. Presentation
// only: it has no collider, rigid body, blob shadow or tag, so no ray, contact or lookup of play ever
// finds it, and nothing of play changes for it.

#include "core/GhostTrack.h"
#include "platform/Component.h"

namespace sw {

class Scene;
class GameObject;

class GhostShip : public Component {
public:
    explicit GhostShip(GhostTrack track) : track_(std::move(track)) {}
    // At the track's first sample, already in the frame that builds the scene (which is drawn before
    // any component starts).
    void onCreate() override;
    // Game time: at time scale 0 the ghost waits with everything else.
    void onFrame() override;

    const GhostTrack& track() const { return track_; }
    // Game seconds since its first frame.
    double elapsed() const { return elapsed_; }

private:
    void place();
    GhostTrack track_;
    double elapsed_ = 0;
};

// How opaque a ghost ship is.
inline constexpr float kGhostOpacity = 0.4f;

// Puts a ghost of the player's ship sailing `track` into `scene` (a Game scene, while it is built or
// after): its root object, named "Ghost", untagged.
GameObject& addGhostShip(Scene& scene, GhostTrack track);

} // namespace sw
