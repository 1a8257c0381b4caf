#pragma once
// The ship running into land, felt: a knock of timber and sand, a short shake of the follow camera and
// spray thrown up where the hull meets the shore, as strong as the ship was fast. Sits on the ship's own
// object to hear its contacts. Presentation only: it reads how the ship moves and whom it touches, and
// changes nothing but its own effects, sound and the camera's shake; its spray scatters with a seed of
// its own, never the game's random draws.

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class FollowCamera;
class ParticleSystem;
class AudioSource;

class LandBump : public Component {
public:
    Ref<FollowCamera> follow;
    // Slower than this into land is a touch, not a bump (units per second); at `fullSpeed` it is as hard
    // as it gets.
    float softestSpeed = 0.6f;
    float fullSpeed = 4;
    // The least time between two bumps (game seconds), so a hull grinding along a shore does not rattle.
    float quietSeconds = 0.5f;
    // The hull's half beam and half length, where the spray rises.
    Vec2 halfHull{0.55f, 1.2f};

    // Makes the spray and the sound.
    void onStart() override;
    // Keeps how fast the ship went before this frame's contacts.
    void onFrame() override;
    void onCollisionEnter(GameObject& other) override;

    int bumps() const { return bumps_; }
    // The last bump's strength, 0 to 1.
    float lastStrength() const { return lastStrength_; }

private:
    Ref<GameObject> spray_;
    Ref<AudioSource> sound_;
    Vec3 lastAt_{};
    float speed_ = 0;
    float sinceBump_ = 1e9f;
    int bumps_ = 0;
    float lastStrength_ = 0;
};

} // namespace sw
