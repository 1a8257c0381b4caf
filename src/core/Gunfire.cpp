/*
 * Starts the two particle effects and the sound independently, so an empty reference skips only
 * its own part.
 */
#include "core/Gunfire.h"

#include "platform/Random.h"

namespace sw {

void playCannonShot(const Ref<ParticleSystem>& ball, const Ref<ParticleSystem>& smoke, const Ref<AudioSource>& audio,
                    const std::vector<AudioClipRef>& clips, Random& random) {
    if (ParticleSystem* p = ball.get()) {
        p->play();
    }
    if (ParticleSystem* p = smoke.get()) {
        p->play();
    }
    if (AudioSource* source = audio.get(); source && !clips.empty()) {
        // The clip list is known to hold something here, so there is always an index to draw.
        source->setClip(clips[static_cast<std::size_t>(random.range(0, static_cast<int>(clips.size())))]);
        source->play();
    }
}

} // namespace sw
