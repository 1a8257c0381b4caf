#pragma once
// The game's own mixer: every voice, the two buses, the music bed and the limiter, in software, so the
// mix sounds the same on every output and can be heard by tests without a device. An output (OpenAL on
// the desktop) pulls finished stereo from render() on a thread of its own; the game's calls arrive on the
// main thread. Clips are made by a worker thread of the mixer's, never by either of those.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/Audio.h"
#include "platform/audio/Limiter.h"

namespace sw {

class Mixer : public Audio {
public:
    // Voices of one clip that one source keeps sounding at once; another one fades out the oldest.
    static constexpr int kVoicesPerClip = 3;
    // Everything summed is turned down by this before the limiter, so that it seldom has work to do.
    static constexpr float kHeadroom = 0.7f;

    explicit Mixer(int sampleRate);
    ~Mixer() override;

    void play(AudioSource& source, const AudioClipRef& clip) override;
    void stop(AudioSource& source) override;
    void sourceGone(AudioSource& source) override;
    void update(Vec3 listenerPosition, Quat listenerRotation) override;
    bool isPlaying(const AudioSource& source) const override;
    void prepare(const AudioClipRef& clip) override;

    // Mixes the next `frames` frames of interleaved stereo into `out` (any thread, one at a time).
    void render(float* out, std::size_t frames);
    int sampleRate() const { return rate_; }
    // Voices sounding or waiting for their clip, the music's included.
    std::size_t voiceCount() const;

protected:
    void busChanged(Bus bus) override;
    void musicChanged() override;

private:
    struct Voice;
    struct Gains {
        float left = 0, right = 0;
    };
    Gains gainsFor(const AudioSource& source) const;
    void fadeOut(Voice& v, float seconds);
    void mixVoice(Voice& v, std::size_t frames);
    void makeClips();

    const int rate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::uint64_t nextOrder_ = 0;
    std::array<float, kBusCount> busTarget_{};
    std::array<float, kBusCount> busGain_{};
    std::array<std::vector<float>, kBusCount> busMix_;
    std::vector<float> scratch_;
    Limiter limiter_;
    Vec3 listener_{};
    Quat listenerRotation_{};

    // The clip maker: a queue of clips to make and the thread that makes them.
    std::mutex makeMutex_;
    std::condition_variable makeWake_;
    std::deque<AudioClipRef> toMake_;
    bool stopMaking_ = false;
    std::thread maker_;
};

} // namespace sw
