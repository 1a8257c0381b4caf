#pragma once
// Sound: clips, sources, the two buses and the audio backend.
//
// A clip is made when it is first needed, never while a scene is built: without a sound device no clip
// is ever made, and with one the backend makes them on a thread of its own. An AudioSource plays clips at
// its object's position; one-shot clips overlap (a few voices a clip), loops play one voice. Every source
// keeps a record of what it played, so tests can check sounds without a device. The headless backend
// plays nothing but keeps the bus settings and the music; the window build swaps in a mixer that plays
// through OpenAL (silent, with one log line, when there is no device).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

// A seed for one generated sound stream (the sea, the music): different for every call and every run,
// and never drawn from the game's random source, so that sound leaves seeded replays alone. Any thread.
std::uint32_t soundStreamSeed();

// An endless sound made while it plays (the sea, the music). Every voice that plays an endless clip opens
// a stream of its own; render() runs on the mixer's thread.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Writes `frames` frames of interleaved samples in [-1, 1], as many per frame as the clip's channels.
    virtual void render(float* out, std::size_t frames) = 0;
};

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    using Synth = std::function<std::vector<float>()>;
    using Open = std::function<std::unique_ptr<SoundStream>(int sampleRate)>;

    // Samples are kept in 16 bits, the depth the mix goes out at: half the memory of floats. A stored
    // sample s stands for s / kSampleScale.
    static constexpr float kSampleScale = 32767.0f;

    // A clip whose interleaved samples `synth` makes (in [-1, 1]; past it they are clamped) the first
    // time they are asked for.
    static AudioClipRef make(std::string name, int sampleRate, int channels, Synth synth);
    // A clip of samples made already (tests, and sounds cut from others).
    static AudioClipRef fromSamples(std::string name, int sampleRate, std::vector<float> samples,
                                    int channels = 1);
    // An endless clip: `open` starts a stream at the mixer's rate.
    static AudioClipRef endless(std::string name, int channels, Open open);

    AudioClip(std::string name, int sampleRate, int channels, Synth synth, Open open);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    bool isEndless() const { return bool(open_); }
    // The interleaved samples (empty for an endless clip), in units of 1 / kSampleScale. The first call
    // on any thread makes them; calls meanwhile wait for that one.
    const std::vector<std::int16_t>& samples() const;
    // The samples have been made (always true for an endless clip); never waits.
    bool ready() const { return isEndless() || ready_.load(std::memory_order_acquire); }
    float seconds() const;
    std::unique_ptr<SoundStream> open(int sampleRate) const { return open_ ? open_(sampleRate) : nullptr; }

    // Calls of samples() in this process, for tests that check that nothing asks for sound it cannot play.
    static long sampleRequests() { return requests_.load(); }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    Synth synth_;
    Open open_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{false};
    mutable std::vector<std::int16_t> samples_;
    static inline std::atomic<long> requests_{0};
};

// Sound effects (everything a source plays unless told otherwise) and the music bed.
enum class Bus { Effects, Music };
inline constexpr std::size_t kBusCount = 2;

class AudioSource;

class Audio {
public:
    // What a bus starts with: full volume, not muted.
    static constexpr float kDefaultBusVolume = 1;

    virtual ~Audio() = default;

    // Starts `clip` on `source`. A one-shot clip starts a new voice beside those still sounding (a source
    // keeps a few of one clip; a new one fades out the oldest); a loop or an endless clip restarts.
    virtual void play(AudioSource& source, const AudioClipRef& clip) { (void)source, (void)clip; }
    // Fades out every voice of `source`.
    virtual void stop(AudioSource& source) { (void)source; }
    // The source's object is gone: its loops fade out, its one-shots ring on where it was.
    virtual void sourceGone(AudioSource& source) { (void)source; }
    // Once per rendered frame: move the listener and the sources.
    virtual void update(Vec3 listenerPosition, Quat listenerRotation) {
        (void)listenerPosition, (void)listenerRotation;
    }
    virtual bool hasDevice() const { return false; }
    virtual bool isPlaying(const AudioSource& source) const {
        (void)source;
        return false;
    }
    // Makes the clip's samples in the background so that its first play starts at once. Without a device
    // it does nothing.
    virtual void prepare(const AudioClipRef& clip) { (void)clip; }

    // Volume of a bus from 0 to 1 (clamped), as a settings slider shows it; the mixer applies its square
    // (a fader's taper: half-way sounds about half as loud).
    void setBusVolume(Bus bus, float volume);
    float busVolume(Bus bus) const { return buses_[index(bus)].volume; }
    void setBusMuted(Bus bus, bool muted);
    bool busMuted(Bus bus) const { return buses_[index(bus)].muted; }
    // The gain the mixer applies to everything on the bus.
    float busGain(Bus bus) const;

    // The music bed: one endless clip heard the same everywhere, on the music bus, that goes on across
    // scene loads. Playing the clip that plays already changes nothing; another one cross-fades; null
    // fades the music out.
    void playMusic(const AudioClipRef& clip);
    const AudioClipRef& music() const { return music_; }

    // Takes over the bus settings and the music of the backend this one replaces.
    void takeOver(const Audio& previous);

protected:
    // Called after a bus's gain or the music has changed.
    virtual void busChanged(Bus bus) { (void)bus; }
    virtual void musicChanged() {}

private:
    static std::size_t index(Bus bus) { return static_cast<std::size_t>(bus); }
    struct BusState {
        float volume = kDefaultBusVolume;
        bool muted = false;
    };
    std::array<BusState, kBusCount> buses_{};
    AudioClipRef music_;
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipRef clip, bool loop = false, float volume = 1)
        : clip_(std::move(clip)), loop_(loop), volume_(volume) {}

    const AudioClipRef& clip() const { return clip_; }
    void setClip(AudioClipRef clip) { clip_ = std::move(clip); }
    // Plays the current clip from its start.
    void play();
    void stop();
    bool isPlaying() const;
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = v; }
    // 0 = heard the same everywhere, 1 = fades with distance from the listener.
    float spatialBlend() const { return spatial_; }
    void setSpatialBlend(float s) { spatial_ = s; }
    bool playOnStart() const { return playOnStart_; }
    void setPlayOnStart(bool on) { playOnStart_ = on; }
    Bus bus() const { return bus_; }
    void setBus(Bus bus) { bus_ = bus; }

    // Names of the clips played, oldest first.
    const std::vector<std::string>& played() const { return played_; }

    // Asks the backend to make the clip ready, then plays it if asked to.
    void onStart() override;

protected:
    void onDetach() override;

private:
    AudioClipRef clip_;
    bool loop_ = false;
    float volume_ = 1;
    float spatial_ = 0;
    bool playOnStart_ = false;
    Bus bus_ = Bus::Effects;
    std::vector<std::string> played_;
};

} // namespace sw
