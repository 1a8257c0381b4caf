/*
 * Makes clips, keeps bus and music settings, and passes a source's calls on to the audio backend.
 * A clip either carries a synth that is run the first time its samples are asked for, gets its
 * samples at creation, or opens an endless stream. Settings are stored first and then announced
 * through busChanged() and musicChanged(), so a backend can read the new values inside those
 * calls.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Runtime.h"

namespace sw {

// Moves the shared state on by one xorshift step and returns the new state, so successive streams
// get different seeds. The low bit set at the start keeps the state off zero, which xorshift could
// never leave.
std::uint32_t soundStreamSeed() {
    // A xorshift generator started from the clock, shared by every thread that opens a stream.
    static std::atomic<std::uint32_t> state{
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count() & 0xffffffffu) |
        1u};
    std::uint32_t x = state.load();
    std::uint32_t next;
    // A failed exchange reloads x with the other thread's value, so the step is worked out again
    // from there.
    do {
        next = x;
        next ^= next << 13;
        next ^= next >> 17;
        next ^= next << 5;
    } while (!state.compare_exchange_weak(x, next));
    return next;
}

// Clips ------------------------------------------------------------------------------------------------

namespace {

std::vector<std::int16_t> toPcm(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) {
        // A synth's stray NaN or infinity would otherwise become a full-scale click.
        v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        return static_cast<std::int16_t>(std::lround(v * AudioClip::kSampleScale));
    });
    return pcm;
}

} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, Synth synth, Open open)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(std::max(channels, 1)),
      synth_(std::move(synth)), open_(std::move(open)) {
}

AudioClipRef AudioClip::make(std::string name, int sampleRate, int channels, Synth synth) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(synth), nullptr);
}

AudioClipRef AudioClip::fromSamples(std::string name, int sampleRate, std::vector<float> samples,
                                    int channels) {
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, channels, nullptr, nullptr);
    // Spends made_ on the given samples, so a later samples() call finds the work done and does
    // not replace them with an empty result.
    std::call_once(clip->made_, [&] { clip->samples_ = toPcm(samples); });
    clip->ready_.store(true, std::memory_order_release);
    return clip;
}

AudioClipRef AudioClip::endless(std::string name, int channels, Open open) {
    return std::make_shared<AudioClip>(std::move(name), 0, channels, nullptr, std::move(open));
}

// The first caller runs the synth, and others arriving meanwhile wait in call_once until it is
// done. Without a synth the clip comes out empty. ready_ is set last, once samples_ is filled.
const std::vector<std::int16_t>& AudioClip::samples() const {
    ++requests_;
    std::call_once(made_, [this] {
        if (synth_) {
            samples_ = toPcm(synth_());
        }
        ready_.store(true, std::memory_order_release);
    });
    return samples_;
}

float AudioClip::seconds() const {
    if (isEndless() || sampleRate_ <= 0) {
        return 0;
    }
    // Asking for the length makes the clip if it is not made yet. 88200 stereo samples at 44100 Hz
    // are 44100 frames, so 1 second.
    return static_cast<float>(samples().size() / static_cast<std::size_t>(channels_)) /
           static_cast<float>(sampleRate_);
}

// The bus settings and the music, kept by every backend ------------------------------------------------

void Audio::setBusVolume(Bus bus, float volume) {
    buses_[index(bus)].volume = std::clamp(volume, 0.0f, 1.0f);
    busChanged(bus);
}

void Audio::setBusMuted(Bus bus, bool muted) {
    buses_[index(bus)].muted = muted;
    busChanged(bus);
}

float Audio::busGain(Bus bus) const {
    const BusState& b = buses_[index(bus)];
    // Squared so that the setting feels more even to the ear: 0.5 gives a gain of 0.25.
    return b.muted ? 0.0f : b.volume * b.volume;
}

void Audio::playMusic(const AudioClipRef& clip) {
    // Asking for the music already set leaves it running instead of starting it again.
    if (clip == music_) {
        return;
    }
    music_ = clip;
    musicChanged();
}

void Audio::takeOver(const Audio& previous) {
    for (std::size_t b = 0; b < kBusCount; ++b) {
        buses_[b] = previous.buses_[b];
        busChanged(static_cast<Bus>(b));
    }
    if (previous.music_ != music_) {
        music_ = previous.music_;
        musicChanged();
    }
}

// Sources ----------------------------------------------------------------------------------------------

void AudioSource::play() {
    if (!clip_) {
        return;
    }
    played_.push_back(clip_->name());
    audio().play(*this, clip_);
}

void AudioSource::stop() {
    audio().stop(*this);
}

bool AudioSource::isPlaying() const {
    return audio().isPlaying(*this);
}

void AudioSource::onStart() {
    if (clip_) {
        // Queued even when the source does not play at once, so that the clip may be ready by the
        // first play().
        audio().prepare(clip_);
    }
    if (playOnStart_) {
        play();
    }
}

void AudioSource::onDetach() {
    audio().sourceGone(*this);
}

} // namespace sw
