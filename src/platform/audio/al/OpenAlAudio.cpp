// Sound through OpenAL Soft: the game's mixer makes the finished stereo, and one streaming OpenAL source
// plays it. A feeder thread keeps a few short buffers queued, so the main thread never waits on sound and
// the latency stays near a tenth of a second; without threads the frame refills them.
#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "platform/SoundDevice.h"
#include "platform/Threads.h"
#include "platform/audio/Mixer.h"

namespace sw {

namespace {

// Without a feeder thread each frame refills the queue, so it holds enough to ride over a slow frame.
constexpr int kBuffers = kHasThreads ? 5 : 8;
constexpr std::size_t kBufferFrames = kHasThreads ? 512 : 1024;
constexpr auto kFeedPause = std::chrono::milliseconds(4);

class OpenAlAudio final : public Mixer {
public:
    OpenAlAudio(ALCdevice* device, ALCcontext* context, int rate)
        : Mixer(rate), device_(device), context_(context) {
        alGenSources(1, &source_);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0, 0, 0);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
        // The mix is finished stereo: OpenAL passes it through untouched where it can.
#ifdef AL_DIRECT_CHANNELS_SOFT
        if (alIsExtensionPresent("AL_SOFT_direct_channels")) {
            alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        }
#endif
        alGenBuffers(kBuffers, buffers_.data());
        for (ALuint b : buffers_) {
            fill(b);
        }
        alSourceQueueBuffers(source_, kBuffers, buffers_.data());
        alSourcePlay(source_);
        if constexpr (kHasThreads) {
            feeder_ = std::thread([this] {
                while (!stopping_.load()) {
                    feed();
                    std::this_thread::sleep_for(kFeedPause);
                }
            });
        }
    }

    ~OpenAlAudio() override {
        stopping_.store(true);
        if (feeder_.joinable()) {
            feeder_.join();
        }
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(kBuffers, buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool hasDevice() const override { return true; }

    void update(Vec3 listenerPosition, Quat listenerRotation) override {
        Mixer::update(listenerPosition, listenerRotation);
        if constexpr (!kHasThreads) {
            feed();
        }
    }

private:
    // Refills every buffer OpenAL has finished with, and restarts the source if it ran dry.
    void feed() {
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            fill(b);
            alSourceQueueBuffers(source_, 1, &b);
        }
        ALint state = AL_PLAYING;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            alSourcePlay(source_);
        }
    }

    void fill(ALuint buffer) {
        render(mix_.data(), kBufferFrames);
        std::transform(mix_.begin(), mix_.end(), pcm_.begin(), [](float s) {
            return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(),
                     static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)), sampleRate());
    }

    ALCdevice* device_;
    ALCcontext* context_;
    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    std::array<float, 2 * kBufferFrames> mix_{};
    std::array<std::int16_t, 2 * kBufferFrames> pcm_{};
    std::atomic<bool> stopping_{false};
    std::thread feeder_;
};

} // namespace

SoundOpen openSound() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        return {nullptr, "no sound device: the game runs silent"};
    }
    // The game mixes every sound itself and plays the finished stereo through one source: OpenAL's
    // own pool of voices and effect sends, sized for hundreds of sources, would only take memory.
#ifdef ALC_MAX_AUXILIARY_SENDS
    const ALCint attributes[] = {ALC_MONO_SOURCES, 0, ALC_STEREO_SOURCES, 1, ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
    const ALCint attributes[] = {ALC_MONO_SOURCES, 0, ALC_STEREO_SOURCES, 1, 0};
#endif
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return {nullptr, "the sound device would not start: the game runs silent"};
    }
    // Mixing at the device's own rate spares OpenAL a resampling.
    ALCint rate = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return {std::make_unique<OpenAlAudio>(device, context, rate > 0 ? rate : 44100), {}};
}

} // namespace sw
