#pragma once
// Sound: clips, sources and the audio backend.
//
// An AudioSource plays one clip at a time at its object's position. Every source keeps a record of what
// it played, so tests can check sounds without a device. The headless backend plays nothing; the window
// build swaps in OpenAL (silent, with one log line, when there is no device).

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    // Mono samples in [-1, 1].
    std::vector<float> samples;
    float seconds() const { return samples.empty() ? 0 : static_cast<float>(samples.size()) / sampleRate; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource;

class Audio {
public:
    virtual ~Audio() = default;
    // Starts `clip` on `source` (replacing what it played).
    virtual void play(AudioSource& source, const AudioClipRef& clip) { (void)source, (void)clip; }
    virtual void stop(AudioSource& source) { (void)source; }
    virtual void sourceGone(AudioSource& source) { (void)source; }
    // Once per rendered frame: move the listener and the sources.
    virtual void update(Vec3 listenerPosition, Quat listenerRotation) { (void)listenerPosition, (void)listenerRotation; }
    virtual bool hasDevice() const { return false; }
    virtual bool isPlaying(const AudioSource& source) const { (void)source; return false; }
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

    // Names of the clips played, oldest first.
    const std::vector<std::string>& played() const { return played_; }

    void onStart() override;
    void* backendData = nullptr;

protected:
    void onDetach() override;

private:
    AudioClipRef clip_;
    bool loop_ = false;
    float volume_ = 1;
    float spatial_ = 0;
    bool playOnStart_ = false;
    std::vector<std::string> played_;
};

} // namespace sw
