/*
 * Mixes the voices of sources and music into stereo, with work split between the game's calls, the
 * output's render() and a clip-making thread. play() and musicChanged() add voices, and render()
 * advances them, sums them into their buses, drops those that are done and runs the limiter.
 * mutex_ guards the voices and the bus gains, while makeMutex_ guards the clip queue, so a slow
 * synth does not hold up the mix. The game's calls change targets and fades, and render() glides
 * towards them, because a sudden jump in level would click.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Threads.h"

namespace sw {

namespace {

// Distances in world units over which spatial sounds fade: full loudness up to the reference distance,
// then falling as reference / distance, no further beyond the last one.
constexpr float kReferenceDistance = 6;
constexpr float kMaxDistance = 90;
// A spatial sound is never panned wholly to one side, nor much at all when close.
constexpr float kPanWidth = 0.8f;
constexpr float kStopSeconds = 0.012f;
constexpr float kStealSeconds = 0.02f;
constexpr float kLoopGoneSeconds = 0.08f;
constexpr float kMusicFadeSeconds = 2.5f;
// Voices of every source together; past it the oldest one-shot makes way.
constexpr std::size_t kMaxVoices = 48;
// The mix is done in pieces of at most this many frames, and gain changes are spread over one
// piece.
constexpr std::size_t kBlock = 256;
constexpr float kFromPcm = 1.0f / AudioClip::kSampleScale;

} // namespace

// One sound in the mix. position counts clip frames with a fraction, and step is how far it moves
// per output frame. gain glides to target as the source moves, while fade is a separate factor for
// starting and ending.
struct Mixer::Voice {
    AudioClipRef clip;
    // Set on the mixer's thread once the clip is ready.
    const std::vector<std::int16_t>* samples = nullptr;
    std::unique_ptr<SoundStream> stream;
    // Identity only: never followed on the mixer's thread; cleared when the source goes.
    const AudioSource* owner = nullptr;
    Bus bus = Bus::Effects;
    bool loop = false;
    double position = 0;
    double step = 1;
    Gains gain, target;
    float fade = 1, fadeStep = 0;
    bool done = false;
    std::uint64_t order = 0;

    bool fadingOut() const { return fadeStep < 0; }
};

Mixer::Mixer(int sampleRate) : rate_(std::max(sampleRate, 8000)), limiter_(rate_) {
    for (std::size_t b = 0; b < kBusCount; ++b) {
        // Gains start at their targets, so the first block does not ramp up from zero.
        busTarget_[b] = busGain_[b] = busGain(static_cast<Bus>(b));
        busMix_[b].resize(2 * kBlock);
    }
    scratch_.resize(2 * kBlock);
}

Mixer::~Mixer() {
    {
        std::lock_guard lock(makeMutex_);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep. The join waits for a clip being made, but clips still queued are left
        // unmade.
        stopMaking_ = true;
    }
    makeWake_.notify_all();
    if (maker_.joinable()) {
        maker_.join();
    }
}

// Clips --------------------------------------------------------------------------------------------------

void Mixer::prepare(const AudioClipRef& clip) {
    if (!clip || clip->ready()) {
        return;
    }
    if constexpr (!kHasThreads) {
        // The clip is made here, the first time it is wanted.
        clip->samples();
        return;
    }
    std::lock_guard lock(makeMutex_);
    // The worker leaves a clip at the front of the queue while making it, so this also catches the
    // one in progress.
    if (std::find(toMake_.begin(), toMake_.end(), clip) != toMake_.end()) {
        return;
    }
    toMake_.push_back(clip);
    if (!maker_.joinable()) {
        maker_ = std::thread([this] { makeClips(); });
    }
    makeWake_.notify_one();
}

void Mixer::makeClips() {
    std::unique_lock lock(makeMutex_);
    for (;;) {
        makeWake_.wait(lock, [this] { return stopMaking_ || !toMake_.empty(); });
        if (stopMaking_) {
            return;
        }
        AudioClipRef clip = toMake_.front();
        // Unlocked while the synth runs, so prepare() can queue more clips without waiting. New
        // clips go to the back, so the front is still this one when it is popped.
        lock.unlock();
        clip->samples();
        lock.lock();
        toMake_.pop_front();
    }
}

// The game's calls -----------------------------------------------------------------------------------------

Mixer::Gains Mixer::gainsFor(const AudioSource& source) const {
    float volume = std::max(source.volume(), 0.0f);
    // Turns the offset into the listener's own frame. The blend then shortens it: at 0 the sound
    // sits on the listener, at full loudness and centred, and at 0.5 it counts as half as far
    // away.
    Vec3 offset = listenerRotation_.conjugate() * (source.transform().position() - listener_);
    offset *= std::clamp(source.spatialBlend(), 0.0f, 1.0f);
    float d = offset.length();
    // At 12 units the loudness is 6 / 12 = 0.5, and from 90 units on it stays at about 0.07.
    float loudness = d <= kReferenceDistance ? 1.0f : kReferenceDistance / std::min(d, kMaxDistance);
    // The game's right is +x as the listener sees it.
    float pan =
        d > 1e-4f ? std::clamp(offset.x / d, -1.0f, 1.0f) * kPanWidth * std::min(1.0f, d / kReferenceDistance)
                  : 0.0f;
    // Equal power, with the middle at full level on both sides.
    float angle = (pan + 1) * kPi / 4;
    float g = volume * loudness;
    // In the middle both sides come to 1. Far to the right, pan is 0.8 and the gains are about
    // 0.22 left and 1 right, the cap holding the right side at full level.
    return {g * std::min(1.0f, std::sqrt(2.0f) * std::cos(angle)),
            g * std::min(1.0f, std::sqrt(2.0f) * std::sin(angle))};
}

void Mixer::fadeOut(Voice& v, float seconds) {
    // A fade already running out keeps its pace. The step is per output frame: 0.012 s at 48000 Hz
    // is 576 frames, so 1/576 each. It starts from the present fade, so a voice only half faded in
    // is gone in half the time.
    if (!v.fadingOut()) {
        v.fadeStep = -1.0f / (seconds * static_cast<float>(rate_));
    }
}

void Mixer::play(AudioSource& source, const AudioClipRef& clip) {
    // A clip known to be empty gets no voice. One not made yet does, and waits in mixVoice() until
    // it is ready.
    if (!clip || (!clip->isEndless() && clip->ready() && clip->samples().empty())) {
        return;
    }
    prepare(clip);
    Voice v;
    v.clip = clip;
    v.owner = &source;
    v.bus = source.bus();
    v.loop = source.loop() || clip->isEndless();
    v.stream = clip->open(rate_);
    // A 22050 Hz clip on a 44100 Hz output moves half a clip frame per output frame. Endless
    // streams are opened at the output's rate, so they need no resampling.
    v.step = clip->isEndless() ? 1.0 : static_cast<double>(clip->sampleRate()) / rate_;
    v.gain = v.target = gainsFor(source);
    std::lock_guard lock(mutex_);
    // A loop has one voice; shots overlap, a few of a kind, the oldest making way.
    std::vector<Voice*> same;
    for (Voice& other : voices_) {
        if (other.owner != &source || other.fadingOut()) {
            continue;
        }
        // If either the new or the old voice loops, the old one gives way, whatever its clip.
        if (v.loop || other.loop) {
            fadeOut(other, kStealSeconds);
        } else if (other.clip == clip) {
            same.push_back(&other);
        }
    }
    std::sort(same.begin(), same.end(), [](const Voice* a, const Voice* b) { return a->order < b->order; });
    // Leaves room for the new voice: with three of the clip sounding, the oldest fades, and with
    // two, none does.
    for (std::size_t i = 0; i + kVoicesPerClip <= same.size(); ++i) {
        fadeOut(*same[i], kStealSeconds);
    }
    if (voices_.size() >= kMaxVoices) {
        auto oldest = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            // False sorts before true, so one-shots still sounding are picked first, oldest first,
            // and loops or fading voices only when there is nothing else. The chosen voice stays
            // in the list until its fade ends, so the count can pass the limit for a while.
            return std::make_pair(a.loop || a.fadingOut(), a.order) <
                   std::make_pair(b.loop || b.fadingOut(), b.order);
        });
        fadeOut(*oldest, kStealSeconds);
    }
    v.order = nextOrder_++;
    voices_.push_back(std::move(v));
}

void Mixer::stop(AudioSource& source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.owner == &source) {
            fadeOut(v, kStopSeconds);
        }
    }
}

void Mixer::sourceGone(AudioSource& source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.owner == &source) {
            // Cleared so that update() no longer follows the pointer. A one-shot plays out with
            // its last gains, but a loop would go on for good and is faded.
            v.owner = nullptr;
            if (v.loop) {
                fadeOut(v, kLoopGoneSeconds);
            }
        }
    }
}

void Mixer::update(Vec3 listenerPosition, Quat listenerRotation) {
    std::lock_guard lock(mutex_);
    listener_ = listenerPosition;
    listenerRotation_ = listenerRotation;
    for (Voice& v : voices_) {
        if (v.owner) {
            // Only the target moves here, and mixVoice() glides to it over its next block. Music
            // has no owner and keeps its gains of 1.
            v.target = gainsFor(*v.owner);
        }
    }
}

bool Mixer::isPlaying(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    // A voice still waiting for its clip counts as playing, and one that is fading out does not.
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.owner == &source && !v.done && !v.fadingOut(); });
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::busChanged(Bus bus) {
    std::lock_guard lock(mutex_);
    busTarget_[static_cast<std::size_t>(bus)] = busGain(bus);
}

void Mixer::musicChanged() {
    const AudioClipRef& clip = music();
    // Called before mutex_ is taken, since without threads it makes the clip on the spot.
    prepare(clip);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // The music voice is known by having no owner on the music bus. The old one fades out
        // while the new one fades in, so the two cross.
        if (!v.owner && v.bus == Bus::Music) {
            fadeOut(v, kMusicFadeSeconds);
        }
    }
    if (!clip) {
        return;
    }
    Voice v;
    v.clip = clip;
    v.bus = Bus::Music;
    v.loop = true;
    v.stream = clip->open(rate_);
    v.step = clip->isEndless() ? 1.0 : static_cast<double>(clip->sampleRate()) / rate_;
    v.gain = v.target = {1, 1};
    // Fades in from silence.
    v.fade = 0;
    v.fadeStep = 1.0f / (kMusicFadeSeconds * static_cast<float>(rate_));
    v.order = nextOrder_++;
    voices_.push_back(std::move(v));
}

// The mixer's thread ---------------------------------------------------------------------------------------

void Mixer::mixVoice(Voice& v, std::size_t frames) {
    // Adds the voice to its bus's buffer, from a stream or from clip samples. Mono goes to both
    // sides, and channels past the second are not heard.
    const int channels = v.clip->channels();
    float* bus = busMix_[static_cast<std::size_t>(v.bus)].data();
    const float* stream = nullptr;
    if (v.stream) {
        if (scratch_.size() < frames * static_cast<std::size_t>(channels)) {
            scratch_.resize(frames * static_cast<std::size_t>(channels));
        }
        v.stream->render(scratch_.data(), frames);
        stream = scratch_.data();
    } else if (!v.samples) {
        if (!v.clip->ready()) {
            // Position and fade stay put, so the voice starts from its first frame once the clip
            // is made.
            return;
        }
        // The voice's own reference to the clip keeps this pointer valid.
        v.samples = &v.clip->samples();
    }
    const std::size_t length = v.samples ? v.samples->size() / static_cast<std::size_t>(channels) : 0;
    // Gains glide over the block so that a moving source never clicks.
    const float inv = 1.0f / static_cast<float>(frames);
    const float dl = (v.target.left - v.gain.left) * inv, dr = (v.target.right - v.gain.right) * inv;
    float gl = v.gain.left, gr = v.gain.right;
    for (std::size_t f = 0; f < frames; ++f) {
        float left, right;
        if (stream) {
            left = stream[f * static_cast<std::size_t>(channels)];
            right = channels > 1 ? stream[f * static_cast<std::size_t>(channels) + 1] : left;
        } else {
            if (v.position >= static_cast<double>(length)) {
                // A one-shot ends here. So does an empty loop, which would otherwise take the
                // remainder by zero.
                if (!v.loop || length == 0) {
                    v.done = true;
                    break;
                }
                // Keeps the overshoot, so the loop's timing does not drift: position 100.5 in a
                // clip of 100 frames becomes 0.5.
                v.position = std::fmod(v.position, static_cast<double>(length));
            }
            std::size_t i = static_cast<std::size_t>(v.position);
            float t = static_cast<float>(v.position - static_cast<double>(i));
            // The frame to blend with: after the last one, a loop blends into its first frame and
            // a one-shot holds its last. Position 2.25 gives three quarters of frame 2 and one
            // quarter of frame 3.
            std::size_t j = i + 1 < length ? i + 1 : (v.loop ? 0 : i);
            const std::int16_t* s = v.samples->data();
            const std::size_t c = static_cast<std::size_t>(channels);
            auto at = [&](std::size_t k) { return static_cast<float>(s[k]) * kFromPcm; };
            left = at(i * c) + (at(j * c) - at(i * c)) * t;
            right = channels > 1 ? at(i * c + 1) + (at(j * c + 1) - at(i * c + 1)) * t : left;
            v.position += v.step;
        }
        if (v.fadeStep != 0) {
            v.fade = std::clamp(v.fade + v.fadeStep, 0.0f, 1.0f);
            // A fade-in has already added its step by now, so its start at zero is not taken for
            // an end.
            if (v.fade <= 0) {
                v.done = true;
                break;
            }
            if (v.fade >= 1) {
                v.fadeStep = 0;
            }
        }
        gl += dl;
        gr += dr;
        bus[2 * f] += left * gl * v.fade;
        bus[2 * f + 1] += right * gr * v.fade;
    }
    // Set exactly, so rounding in the glide does not build up from block to block.
    v.gain = v.target;
}

void Mixer::render(float* out, std::size_t frames) {
    // Held for the whole call, so the game's calls that touch the voices wait until the mix is
    // done.
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        std::size_t n = std::min(frames, kBlock);
        for (auto& bus : busMix_) {
            std::fill(bus.begin(), bus.begin() + static_cast<std::ptrdiff_t>(2 * n), 0.0f);
        }
        for (Voice& v : voices_) {
            mixVoice(v, n);
        }
        // Voices leave the list here and nowhere else, after their last frames are in the bus
        // buffers.
        std::erase_if(voices_, [](const Voice& v) { return v.done; });
        std::fill(out, out + 2 * n, 0.0f);
        for (std::size_t b = 0; b < kBusCount; ++b) {
            float g = busGain_[b];
            const float dg = (busTarget_[b] - g) / static_cast<float>(n);
            const float* bus = busMix_[b].data();
            for (std::size_t f = 0; f < n; ++f) {
                // Stepped before use, so the bus reaches its target on the block's last frame.
                // Muting from a gain of 1 over 256 frames takes off 1/256 per frame.
                g += dg;
                out[2 * f] += bus[2 * f] * g * kHeadroom;
                out[2 * f + 1] += bus[2 * f + 1] * g * kHeadroom;
            }
            busGain_[b] = busTarget_[b];
        }
        // Runs on the sum of the buses. The limiter keeps its delay and gain between calls, so
        // blocks have to pass through it in order.
        limiter_.process(out, n);
        out += 2 * n;
        frames -= n;
    }
}

} // namespace sw
