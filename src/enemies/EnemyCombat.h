#pragma once
// An enemy ship's gunnery and health: fires at the player's ship while the shared aiming flag is set,
// and takes the hits of the player's cannon. On the gentle difficulty its hits are softer and it reloads
// more slowly (core/Difficulty.h).

#include <vector>

#include "platform/Audio.h"
#include "platform/ClassWide.h"
#include "platform/Effects.h"

namespace sw {

class EnemyCombat : public Component {
public:
    // One flag shared by every enemy ship: an enemy's aiming ray meets the player's ship.
    SW_CLASS_WIDE(bool, aimingAtPlayer, false);

    float health = 100;
    bool shotCannonBall = false;
    Ref<ParticleSystem> cannonBall;
    Ref<ParticleSystem> cannonSmoke;
    Ref<GameObject> raycastObject;
    std::vector<AudioClipRef> cannonAudio;
    Ref<AudioSource> audio;
    bool lSunk = false;

    void onStart() override;
    void onFrame() override;
    void Reload();
    // Lowers the health; the hit that first takes it to zero or below counts the kill and sinks the
    // ship. Later hits lower the health and do nothing more.
    void TakeDamage(float amount);

    SW_METHODS(EnemyCombat, SW_METHOD(Reload))
};

} // namespace sw
