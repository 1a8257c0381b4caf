// Sound through OpenAL Soft: every AudioSource that plays gets an OpenAL source; clips become buffers
// the first time they play and stay for the session (the game's clips are few and made at start).
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/SoundDevice.h"

namespace sw {

namespace {

// Distances in world units over which spatial sounds fade: full loudness up to the reference distance.
constexpr float kReferenceDistance = 6;
constexpr float kMaxDistance = 90;

class OpenAlAudio final : public Audio {
public:
    OpenAlAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(0);
        // The listener stays at the origin; sources are placed relative to it in update().
        alListener3f(AL_POSITION, 0, 0, 0);
        const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    ~OpenAlAudio() override {
        for (auto& [source, voice] : voices_) {
            alDeleteSources(1, &voice.id);
        }
        for (auto& [clip, buffer] : buffers_) {
            alDeleteBuffers(1, &buffer.id);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void play(AudioSource& source, const AudioClipRef& clip) override {
        if (!clip || clip->samples.empty()) {
            return;
        }
        Voice& v = voice(source);
        alSourceStop(v.id);
        alSourcei(v.id, AL_BUFFER, static_cast<ALint>(buffer(clip)));
        place(source, v);
        alSourcePlay(v.id);
    }

    void stop(AudioSource& source) override {
        if (auto it = voices_.find(&source); it != voices_.end()) {
            alSourceStop(it->second.id);
        }
    }

    void sourceGone(AudioSource& source) override {
        if (auto it = voices_.find(&source); it != voices_.end()) {
            alSourceStop(it->second.id);
            alDeleteSources(1, &it->second.id);
            voices_.erase(it);
        }
    }

    void update(Vec3 listenerPosition, Quat listenerRotation) override {
        listener_ = listenerPosition;
        listenerRotation_ = listenerRotation;
        for (auto& [source, v] : voices_) {
            place(*source, v);
        }
    }

    bool hasDevice() const override { return true; }

    bool isPlaying(const AudioSource& source) const override {
        auto it = voices_.find(const_cast<AudioSource*>(&source));
        if (it == voices_.end()) {
            return false;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.id, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

private:
    struct Voice {
        ALuint id = 0;
    };
    struct Buffer {
        ALuint id = 0;
        // Held so that the clip's address cannot come back for another clip.
        AudioClipRef clip;
    };

    Voice& voice(AudioSource& source) {
        auto it = voices_.find(&source);
        if (it != voices_.end()) {
            return it->second;
        }
        Voice v;
        alGenSources(1, &v.id);
        alSourcei(v.id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v.id, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(v.id, AL_MAX_DISTANCE, kMaxDistance);
        alSourcef(v.id, AL_ROLLOFF_FACTOR, 1);
        return voices_.emplace(&source, v).first->second;
    }

    ALuint buffer(const AudioClipRef& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) {
            return it->second.id;
        }
        std::vector<std::int16_t> pcm(clip->samples.size());
        std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
            return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        Buffer b;
        b.clip = clip;
        alGenBuffers(1, &b.id);
        alBufferData(b.id, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate);
        return buffers_.emplace(clip.get(), b).first->second.id;
    }

    // Puts the source where its object is, as the listener hears it. The spatial blend pulls it
    // towards the listener: 0 sounds the same everywhere, 1 fades and pans with distance.
    void place(AudioSource& source, const Voice& v) {
        Vec3 offset = listenerRotation_.conjugate() * (source.transform().position() - listener_);
        offset *= std::clamp(source.spatialBlend(), 0.0f, 1.0f);
        // OpenAL looks down -z; the game's forward is +z.
        alSource3f(v.id, AL_POSITION, offset.x, offset.y, -offset.z);
        alSourcef(v.id, AL_GAIN, std::max(source.volume(), 0.0f));
        alSourcei(v.id, AL_LOOPING, source.loop() ? AL_TRUE : AL_FALSE);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<AudioSource*, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    Vec3 listener_{};
    Quat listenerRotation_{};
};

} // namespace

SoundOpen openSound() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        return {nullptr, "no sound device: the game runs silent"};
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return {nullptr, "the sound device would not start: the game runs silent"};
    }
    return {std::make_unique<OpenAlAudio>(device, context), {}};
}

} // namespace sw
