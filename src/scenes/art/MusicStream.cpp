// The music bed: a slow, quiet piece made while it plays. Soft pad chords move through a progression
// chosen a chord at a time; a low bass marks each chord; now and then a mallet phrase of a few notes
// wanders over it, and a bell answers. Every few chords the section changes how busy it is, and now and
// then the key moves, so an hour at sea never hears the same minute twice. Stereo, with echo and a
// small room around it.
#include <array>
#include <memory>
#include <vector>

#include "scenes/art/SoundSynth.h"
#include "scenes/art/Sounds.h"

namespace sw::art {

namespace {

using namespace synth;

constexpr double kBeatSeconds = 60.0 / 66.0;
// Semitones above the root for each step of the major scale.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
// Chord to chord on the scale's degrees I, ii, iii, IV, V, vi: weights of the next one.
constexpr std::array<std::array<float, 6>, 6> kNextChord = {{
    {0.00f, 0.15f, 0.10f, 0.30f, 0.20f, 0.25f},
    {0.15f, 0.00f, 0.00f, 0.20f, 0.50f, 0.15f},
    {0.00f, 0.10f, 0.00f, 0.40f, 0.00f, 0.50f},
    {0.35f, 0.15f, 0.00f, 0.00f, 0.30f, 0.20f},
    {0.50f, 0.00f, 0.00f, 0.20f, 0.00f, 0.30f},
    {0.00f, 0.25f, 0.15f, 0.40f, 0.20f, 0.00f},
}};
// Chances that a melody phrase starts when tick() offers it the opening; 0 gives a section without
// a tune.
constexpr std::array<float, 4> kDensities = {0.0f, 0.3f, 0.55f, 0.85f};

enum class Kind { Pad, Bass, Mallet, Bell };

// One sounding note in a fixed pool. Phases are in radians, t and releaseT in seconds since the
// note began; phase2 is used only by Pad and Bell.
struct Tone {
    Kind kind = Kind::Pad;
    float freq = 0;
    float phase = 0, phase2 = 0;
    float t = 0;
    float level = 0;
    float pan = 0;
    bool released = false;
    float releaseT = 0;
    bool active = false;
};

// A delay line that feeds back a low-passed copy of its output, so the treble dies before the
// bass. The length must not be zero, because the index wraps by it, and the feedback must stay
// below 1 for the ring to fade.
class Comb {
public:
    explicit Comb(std::size_t length) : buf_(length, 0.0f) {}
    float run(float x, float feedback, float damp) {
        float y = buf_[i_];
        low_ += (y - low_) * damp;
        buf_[i_] = x + low_ * feedback;
        i_ = (i_ + 1) % buf_.size();
        return y;
    }

private:
    std::vector<float> buf_;
    std::size_t i_ = 0;
    float low_ = 0;
};

// Smears a click into a train of echoes: minus half at once, then the full click one delay later,
// then half as much on each further pass.
class AllPass {
public:
    explicit AllPass(std::size_t length) : buf_(length, 0.0f) {}
    float run(float x) {
        float y = buf_[i_];
        buf_[i_] = x + y * 0.5f;
        i_ = (i_ + 1) % buf_.size();
        return y - x * 0.5f;
    }

private:
    std::vector<float> buf_;
    std::size_t i_ = 0;
};

// One side of the room: four damped combs into two all-passes.
class Room {
public:
    // spread lengthens the delays by a few samples so that the two sides ring differently and the
    // room sounds wide. At 44100 Hz the first comb is 1309 samples with no spread and 1332 with
    // 23.
    Room(int rate, std::size_t spread) {
        const float ms[] = {29.7f, 37.1f, 41.1f, 43.7f};
        for (float m : ms) {
            combs_.emplace_back(static_cast<std::size_t>(m * 0.001f * static_cast<float>(rate)) + spread);
        }
        passes_.emplace_back(static_cast<std::size_t>(0.005f * static_cast<float>(rate)) + spread);
        passes_.emplace_back(static_cast<std::size_t>(0.0017f * static_cast<float>(rate)) + spread / 2);
    }
    float run(float x) {
        float sum = 0;
        for (Comb& c : combs_) {
            sum += c.run(x, 0.8f, 0.35f);
        }
        for (AllPass& a : passes_) {
            sum = a.run(sum);
        }
        return sum * 0.25f;
    }

private:
    std::vector<Comb> combs_;
    std::vector<AllPass> passes_;
};

class MusicStream final : public SoundStream {
public:
    // Both echo lines must have the same length, since one index, wrapped by the left line's size,
    // serves both. Three quarters of a beat is 30068 samples at 44100 Hz.
    MusicStream(int rate, std::uint32_t seed)
        : rate_(rate), dt_(1.0f / static_cast<float>(rate)), rng_(seed), roomL_(rate, 0), roomR_(rate, 23),
          echoL_(static_cast<std::size_t>(0.75 * kBeatSeconds * rate), 0.0f),
          echoR_(static_cast<std::size_t>(0.75 * kBeatSeconds * rate), 0.0f) {
        // A root from 50 to 56, set before newSection() because that may move it.
        root_ = 50 + rng_.below(0, 7);
        newSection();
        // The first section always has a tune, so the music is heard to be music from its start.
        density_ = std::max(density_, kDensities[1]);
    }

    void render(float* out, std::size_t frames) override {
        for (std::size_t f = 0; f < frames; ++f) {
            // nextTick_ starts at 0, so the first frame already sounds a chord. It keeps fractions
            // of a sample (a tick is 20045.45 samples at 44100 Hz), so rounding does not pull the
            // tempo off.
            if (static_cast<double>(sample_) >= nextTick_) {
                tick();
                nextTick_ += kBeatSeconds / 2 * rate_;
            }
            ++sample_;
            float dryL = 0, dryR = 0, sendL = 0, sendR = 0;
            for (Tone& tone : tones_) {
                if (!tone.active) {
                    continue;
                }
                float s = sound(tone);
                // Linear panning: 0 gives both sides the full signal, and 0.35 gives 0.65 left and
                // 1.35 right.
                float l = s * (1 - tone.pan), r = s * (1 + tone.pan);
                dryL += l;
                dryR += r;
                // Only the melody voices echo; repeats of the long pads and the bass would blur
                // the chords.
                if (tone.kind == Kind::Mallet || tone.kind == Kind::Bell) {
                    sendL += l;
                    sendR += r;
                }
            }
            // Ping-pong echo of the melody, a room around everything.
            float el = echoL_[echoAt_], er = echoR_[echoAt_];
            // Both old samples are read before either is overwritten, which gives the full delay.
            // Each side takes a third of the other's echo, so a repeat hops across and fades: 1,
            // 0.33, 0.11.
            echoL_[echoAt_] = sendL + er * 0.33f;
            echoR_[echoAt_] = sendR + el * 0.33f;
            echoAt_ = (echoAt_ + 1) % echoL_.size();
            float wetL = roomL_.run(dryL + el * 0.5f), wetR = roomR_.run(dryR + er * 0.5f);
            // A bed under the sea and the guns: about 8 dB under the sea's level.
            out[2 * f] = std::tanh((dryL + 0.45f * el + 0.5f * wetL) * 0.55f);
            // tanh bends the peaks, so however many tones pile up the output stays within [-1, 1].
            out[2 * f + 1] = std::tanh((dryR + 0.45f * er + 0.5f * wetR) * 0.55f);
        }
    }

private:
    int midiOf(int scaleIndex) const {
        // Rounds down for negative indices too, where plain division would round towards zero.
        // Index -1 gives octave -1 and step 6, so root_ - 12 + 11, one semitone under the root;
        // index 9 gives root_ + 16.
        int octave = scaleIndex >= 0 ? scaleIndex / 7 : (scaleIndex - 6) / 7;
        return root_ + 12 * octave + kMajor[static_cast<std::size_t>(scaleIndex - 7 * octave)];
    }

    // Returns the tone's next sample and moves it on by one, so it must run exactly once per frame
    // for each active tone.
    float sound(Tone& tone) {
        const float t = tone.t;
        float amp = 0, s = 0;
        auto advance = [&](float& phase, float freq) {
            phase += kTau * freq * dt_;
            // Wrapping keeps the phase small, where a float still resolves fine steps. One
            // subtraction is enough while the frequency stays below the sample rate.
            if (phase > kTau) {
                phase -= kTau;
            }
        };
        switch (tone.kind) {
        case Kind::Pad: {
            float rise = std::min(1.0f, t / 1.8f);
            amp = rise * rise * (3 - 2 * rise);
            if (tone.released) {
                // Multiplies the rise instead of replacing it. The factor is 1 at the moment of
                // release, so a pad let go early fades from where it was, without a jump.
                amp *= std::exp(-(t - tone.releaseT) / 0.9f);
            }
            // Two voices tuned slightly apart beat slowly against each other: at 220 Hz about once
            // in two seconds.
            advance(tone.phase, tone.freq * 1.0012f);
            advance(tone.phase2, tone.freq * 0.9988f);
            auto voice = [](float p) {
                // Whole-number harmonics, so wrapping the phase by a full turn leaves no step in
                // the wave.
                return std::sin(p) + 0.28f * std::sin(2 * p) + 0.1f * std::sin(3 * p);
            };
            s = 0.5f * (voice(tone.phase) + voice(tone.phase2));
            break;
        }
        case Kind::Bass:
            amp = attack(t, 0.012f) * std::exp(-t / 1.7f);
            advance(tone.phase, tone.freq);
            s = std::sin(tone.phase) + 0.3f * std::sin(2 * tone.phase) * std::exp(-t / 0.4f);
            break;
        case Kind::Mallet:
            amp = attack(t, 0.003f) * std::exp(-t / 0.9f);
            advance(tone.phase, tone.freq);
            s = std::sin(tone.phase) + 0.22f * std::sin(2 * tone.phase) * std::exp(-t / 0.25f) +
                0.12f * std::sin(5.4f * tone.phase) * std::exp(-t / 0.04f);
            break;
        case Kind::Bell:
            amp = attack(t, 0.002f) * std::exp(-t / 2.4f);
            advance(tone.phase, tone.freq);
            // This partial is not a whole multiple of the first, so it needs a phase of its own to
            // wrap cleanly.
            advance(tone.phase2, tone.freq * 2.76f);
            s = std::sin(tone.phase) + 0.35f * std::sin(tone.phase2) * std::exp(-t / 0.6f);
            break;
        }
        tone.t += dt_;
        // Frees the slot once the tone is inaudible. The envelope also starts at 0, so without the
        // 0.05 s guard a note would be freed on its first sample. A held pad stays until
        // nextChord() releases it.
        if ((tone.released || tone.kind != Kind::Pad) && t > 0.05f && amp < 1e-4f) {
            tone.active = false;
        }
        return s * amp * tone.level;
    }

    // Takes the first idle slot; with all of them busy the note is dropped. Building a new Tone
    // clears the old release state, and phase 0 starts the main sine at zero, while phase2 is
    // random so that paired voices don't start in step.
    void start(Kind kind, int midi, float level, float pan) {
        for (Tone& tone : tones_) {
            if (!tone.active) {
                tone = Tone{kind, midiToHz(static_cast<float>(midi)), 0, rng_.range(0, kTau), 0, level, pan};
                tone.active = true;
                return;
            }
        }
    }

    // Every half beat: chords on the bar lines, the bass, the melody's next note.
    void tick() {
        // The chord comes first, so that the bass and melody below choose their notes from the new
        // degree_.
        if (eighth_ == 0) {
            nextChord();
        }
        // Now and then a second bass note halfway through the chord: its root, or its fifth four
        // scale steps up.
        if (bass_ && eighth_ == chordEighths_ / 2 && rng_.chance(0.35f)) {
            start(Kind::Bass, bassNote(rng_.chance(0.5f) ? 4 : 0), 0.16f, 0);
        }
        // True only at tick 8 of a 16-tick chord, so a short chord never opens a phrase. A new one
        // waits until the last has run out.
        if (notesLeft_ == 0 && eighth_ % 8 == 0 && eighth_ > 0 && rng_.chance(density_)) {
            notesLeft_ = rng_.below(3, 8);
            wait_ = 0;
            melody_ = chordTone(12 + rng_.below(0, 4));
        }
        // wait_ counts down only during a phrase. A length of 2 is stored as 1: the next tick
        // lowers it to 0 and the one after plays.
        if (notesLeft_ > 0 && wait_-- <= 0) {
            playMelodyNote();
        }
        // Drawn on each tick, so a bell sounds about every 38 seconds on average.
        if (rng_.chance(0.012f)) {
            start(Kind::Bell, midiOf(chordTone(19 + rng_.below(0, 3))), 0.05f, rng_.range(-0.7f, 0.7f));
        }
        eighth_ = (eighth_ + 1) % chordEighths_;
    }

    void nextChord() {
        if (--chordsLeft_ <= 0) {
            newSection();
        }
        const auto& weights = kNextChord[static_cast<std::size_t>(degree_)];
        // Walks the running sum until it passes the pick. From I, a pick of 0.5 passes 0, 0.15 and
        // 0.25 and stops at 0.55, which is IV. The weight test keeps a pick of exactly 0 off a
        // chord with no chance.
        float pick = rng_.range(0, 1), sum = 0;
        int next = degree_;
        for (std::size_t d = 0; d < weights.size(); ++d) {
            sum += weights[d];
            if (pick <= sum && weights[d] > 0) {
                next = static_cast<int>(d);
                break;
            }
        }
        // No chord follows itself, so next equals degree_ only if rounding left the sum short of
        // the pick; then it jumps three degrees instead.
        degree_ = next == degree_ ? (degree_ + 3) % 6 : next;
        chordEighths_ = rng_.chance(0.2f) ? 8 : 16;
        // The old pads fade while the new ones rise, so the chords overlap. They must be released
        // before the new pads start, or those would be released too.
        for (Tone& tone : tones_) {
            if (tone.active && tone.kind == Kind::Pad && !tone.released) {
                tone.released = true;
                tone.releaseT = tone.t;
            }
        }
        // Close voicing in one octave, turned so the pad stays in the same place as the chords move.
        for (int k = 0; k < 3; ++k) {
            int midi = midiOf(degree_ + 2 * k);
            while (midi < 55 + padShift_) {
                midi += 12;
            }
            while (midi >= 67 + padShift_) {
                midi -= 12;
            }
            start(Kind::Pad, midi, 0.05f, (static_cast<float>(k) - 1) * 0.35f);
        }
        if (bass_) {
            start(Kind::Bass, bassNote(0), 0.17f, 0);
        }
    }

    int bassNote(int above) const {
        int midi = midiOf(degree_ + above);
        // Folds by octaves into 38 to 50. The span is wider than an octave, so a note lowered by
        // the first loop is never raised again by the second.
        while (midi > 50) {
            midi -= 12;
        }
        while (midi < 38) {
            midi += 12;
        }
        return midi;
    }

    // The scale index of the chord tone nearest to `near` (the lower one of two as near).
    int chordTone(int near) const {
        // Works on steps above the chord's root, with the remainder made positive for low indices.
        // On degree 0, index 12 is step 5, no chord tone; one lower, 11 is step 4, the fifth, and
        // is returned.
        for (int dist = 0; dist <= 3; ++dist) {
            for (int d : {near - dist, near + dist}) {
                int rel = ((d - degree_) % 7 + 7) % 7;
                if (rel == 0 || rel == 2 || rel == 4) {
                    return d;
                }
            }
        }
        return near;
    }

    void playMelodyNote() {
        float velocity = rng_.range(0.6f, 1.0f);
        start(Kind::Mallet, midiOf(melody_), 0.11f * velocity, rng_.range(-0.3f, 0.3f));
        --notesLeft_;
        const int steps[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3, -1, 1};
        // The steps add up to 0, so the tune has no pull up or down, and small moves are likelier
        // than leaps.
        melody_ += steps[rng_.below(0, 11)];
        melody_ = std::clamp(melody_, 10, 20);
        // One note remains, so it is moved to a chord tone and the phrase ends at rest.
        if (notesLeft_ == 1) {
            melody_ = chordTone(melody_);
        }
        const int lengths[] = {1, 2, 2, 2, 3, 4, 2};
        wait_ = lengths[rng_.below(0, 7)] - 1;
    }

    void newSection() {
        // Counts chords, 6 to 12. nextChord() lowers it before testing, so a section opened there
        // includes the chord about to sound.
        chordsLeft_ = rng_.below(6, 13);
        density_ = kDensities[static_cast<std::size_t>(rng_.below(0, 4))];
        bass_ = rng_.chance(0.7f);
        padShift_ = rng_.below(-2, 3);
        if (rng_.chance(0.3f)) {
            const int moves[] = {5, -5, 7, -7, 2, -2};
            // Fourths, fifths and whole tones lead to keys that share most of their notes. The
            // loops then fold the root back by octaves: 56 + 7 = 63 becomes 51.
            root_ += moves[rng_.below(0, 6)];
            while (root_ > 56) {
                root_ -= 12;
            }
            while (root_ < 48) {
                root_ += 12;
            }
        }
    }

    int rate_;
    float dt_;
    Noise rng_;
    // A fixed pool, so starting a note while rendering allocates no memory.
    std::array<Tone, 24> tones_{};
    Room roomL_, roomR_;
    std::vector<float> echoL_, echoR_;
    std::size_t echoAt_ = 0;
    std::uint64_t sample_ = 0;
    double nextTick_ = 0;
    int eighth_ = 0, chordEighths_ = 16;
    int root_ = 50, degree_ = 0, padShift_ = 0;
    int chordsLeft_ = 0;
    float density_ = 0;
    bool bass_ = true;
    // wait_ is in ticks; melody_ is a scale index for midiOf(), not a MIDI note.
    int notesLeft_ = 0, wait_ = 0, melody_ = 14;
};

} // namespace

std::unique_ptr<SoundStream> openMusic(int sampleRate, std::uint32_t seed) {
    return std::make_unique<MusicStream>(sampleRate, seed);
}

} // namespace sw::art
