#include "platform/Audio.h"

#include "platform/Runtime.h"

namespace sw {

void AudioSource::play() {
    if (!clip_) {
        return;
    }
    played_.push_back(clip_->name);
    audio().play(*this, clip_);
}

void AudioSource::stop() { audio().stop(*this); }

bool AudioSource::isPlaying() const { return audio().isPlaying(*this); }

void AudioSource::onStart() {
    if (playOnStart_) {
        play();
    }
}

void AudioSource::onDetach() { audio().sourceGone(*this); }

} // namespace sw
