#pragma once
// What every cannon shot shows and sounds like, the player's and the enemies' alike: the ball and the
// smoke start, and one of the shot sounds, picked at random, plays.

#include <vector>

#include "platform/Audio.h"
#include "platform/Effects.h"

namespace sw {

class Random;

void playCannonShot(const Ref<ParticleSystem>& ball, const Ref<ParticleSystem>& smoke, const Ref<AudioSource>& audio,
                    const std::vector<AudioClipRef>& clips, Random& random);

} // namespace sw
