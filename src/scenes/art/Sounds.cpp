/*
 * Builds the game's short sounds as float buffers from noise, swept sines and decaying envelopes,
 * and opens two endless streams for sea and music. Each public function keeps a static shared clip
 * holding a synth callback; when that callback runs, it fills a buffer, mixes further layers into
 * it with +=, and ends with finish(), which sets the level. The layers can therefore sum past 1
 * along the way, but nothing may be added after finish(). The noise seeds are fixed, so a clip
 * comes out the same on each run. Within a clip, layers often share one noise source: an extra
 * draw or a longer loop changes what later layers receive.
 */
#include "scenes/art/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "scenes/art/SoundSynth.h"

namespace sw::art {

namespace {

// Samples per second of the one-shot clips; the endless streams at the end are given their rate
// instead. It is an int, so sample counts such as kRate / 200 round down (to 220), while times
// need a float operand.
constexpr int kRate = 44100;

using namespace synth;

// Scales to `peak`, and fades the very ends so that no clip starts or stops with a click.
void finish(std::vector<float>& s, float peak) {
    // A clip that is silent throughout keeps max at 0 and skips the scaling, which would otherwise
    // divide by zero.
    float max = 0;
    for (float v : s) {
        max = std::max(max, std::fabs(v));
    }
    if (max > 0) {
        for (float& v : s) {
            v *= peak / max;
        }
    }
    // The closing ramp lasts at most 220 samples, about 5 ms, and no more than a quarter of a very
    // short clip. With fewer than four samples it is empty, so the division by fade is never
    // reached.
    std::size_t fade = std::min<std::size_t>(s.size() / 4, kRate / 200);
    for (std::size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        // Counts backwards from the end: i = 0 multiplies the last sample by 0, and the gain
        // climbs towards 1 further in.
        s[s.size() - 1 - i] *= g;
    }
    // Only the first sample is zeroed, with no ramp, so a sharp attack stays sharp. The buffer
    // must not be empty here.
    s.front() = 0;
}

// A mono clip made the first time it is played.
AudioClipRef lazyClip(const char* name, int rate, AudioClip::Synth synth) {
    // The callback is moved into the clip, which keeps it until the samples are wanted.
    return AudioClip::make(name, rate, 1, std::move(synth));
}

// The recipe for one cannon shot. cannonShot() fills it by position, so a new or moved field means
// changing each of its initializer lists too.
struct Gun {
    // The boom's pitch falls from boomFrom to boomTo, in Hz; the decays here and below are time
    // constants in seconds, the time to drop to about 37%.
    float boomFrom, boomTo, boomDecay;
    // Added to a fixed 90 Hz floor, so 420 means a cutoff that starts at 510 Hz and sinks towards
    // 90.
    float rumbleCutoff, rumbleDecay;
    float crack;
    float seconds;
    // Echoes off the water: delay in seconds and loudness.
    std::array<std::pair<float, float>, 2> echoes;
    std::uint32_t seed;
};

// Sums three layers, a high-passed crack, a falling sine boom and a low-passed rumble, then drives
// them through tanh and lays the echoes on top. Crack and rumble filter the same white sample, so
// they come from one burst.
std::vector<float> synthGun(const Gun& g) {
    Noise noise(g.seed);
    OnePole crackFilter, rumbleFilter, rumbleFilter2;
    std::size_t n = static_cast<std::size_t>(g.seconds * kRate);
    std::vector<float> out(n);
    float phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float white = noise.next();
        float crack = crackFilter.highpass(white, 1800, kRate) * std::exp(-t / 0.014f) * g.crack;
        // For the first gun, 95 to 38 Hz, the pitch is 38 + 57 * 0.37, about 59 Hz, after 0.09 s.
        float freq = g.boomTo + (g.boomFrom - g.boomTo) * std::exp(-t / 0.09f);
        // The phase is summed step by step because the frequency changes; sin(kTau * freq * t)
        // would bend the pitch wrongly, as each change of freq would also rescale the time already
        // passed.
        phase += kTau * freq / kRate;
        float boom = std::sin(phase) * std::exp(-t / g.boomDecay) * attack(t, 0.003f);
        float cutoff = 90 + g.rumbleCutoff * std::exp(-t / 0.35f);
        float rumble =
            rumbleFilter2.lowpass(rumbleFilter.lowpass(white, cutoff, kRate), cutoff * 1.5f, kRate);
        rumble *= 6.0f * std::exp(-t / g.rumbleDecay) * attack(t, 0.006f);
        // A little drive: a gun is louder than a sine.
        out[i] = std::tanh(1.9f * (boom * 0.95f + rumble + crack));
    }
    // Echoes read this untouched copy. Reading from `out` while adding to it would let each echo
    // feed on itself and on the one before.
    std::vector<float> dry = out;
    for (const auto& [delay, gain] : g.echoes) {
        OnePole echoFilter;
        // A delay of 0.21 s is about 9261 samples. Starting i at d below keeps i - d from wrapping
        // under zero.
        std::size_t d = static_cast<std::size_t>(delay * kRate);
        // Unused echo slots are {0, 0}, and their zero gain skips them here; without that test a
        // gun with no echo would still pass through the filter loop.
        if (gain <= 0 || d >= n) {
            continue;
        }
        for (std::size_t i = d; i < n; ++i) {
            // Low-passing at 900 Hz makes the echo duller than the shot. Each echo has a filter of
            // its own, so none starts with another's leftover state.
            out[i] += gain * echoFilter.lowpass(dry[i - d], 900, kRate);
        }
    }
    finish(out, 0.9f);
    return out;
}

} // namespace

AudioClipRef cannonShot(int variant) {
    static const std::array<AudioClipRef, 3> shots = {
        lazyClip("cannon1", kRate,
                 [] {
                     return synthGun({95, 38, 0.42f, 420, 0.9f, 0.55f, 1.8f, {{{0, 0}, {0, 0}}}, 11});
                 }),
        lazyClip("cannon2", kRate,
                 [] {
                     return synthGun({140, 58, 0.24f, 900, 0.55f, 0.9f, 1.2f, {{{0.09f, 0.2f}, {0, 0}}}, 23});
                 }),
        lazyClip("cannon3", kRate,
                 [] {
                     return synthGun(
                         {78, 32, 0.55f, 260, 1.2f, 0.22f, 2.2f, {{{0.21f, 0.38f}, {0.43f, 0.18f}}}, 37});
                 }),
    };
    // In C++ the remainder of a negative number is negative, hence the second step: -1 gives -1,
    // then 2, then index 2; 4 gives 1, then 4, then index 1.
    return shots[static_cast<std::size_t>(((variant % 3) + 3) % 3)];
}

AudioClipRef splash() {
    static const AudioClipRef clip = lazyClip("splash", kRate, [] {
        Noise noise(5);
        BandPass body;
        OnePole hiss;
        std::size_t n = static_cast<std::size_t>(1.2f * kRate);
        std::vector<float> s(n);
        for (std::size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            float white = noise.next();
            // The hit: a burst whose pitch falls as the water closes.
            float centre = 550 + 2400 * std::exp(-t / 0.16f);
            // Two decays in one envelope: a fast one for the slap and a quieter, slower one that
            // leaves a tail of wash.
            float env = attack(t, 0.006f) * (std::exp(-t / 0.22f) + 0.22f * std::exp(-t / 0.7f));
            float v = body.process(white, centre, 0.8f, kRate) * env * 2.2f;
            v += hiss.highpass(white, 4000, kRate) * 0.12f * std::exp(-t / 0.12f);
            v += std::sin(kTau * 85 * t) * std::exp(-t / 0.05f) * attack(t, 0.002f) * 0.7f;
            s[i] = v;
        }
        // Drops falling back, each a short rising blip.
        for (int d = 0; d < 7; ++d) {
            float start = noise.range(0.14f, 0.75f);
            float f0 = noise.range(700, 1300);
            // Later drops are softer: one at 0.64 s has about 37% of the loudness it would have at
            // 0.14 s.
            float amp = noise.range(0.08f, 0.2f) * std::exp(-(start - 0.14f) / 0.5f);
            float phase = 0;
            // i walks the clip while k counts from the drop's own start, so each blip has its own
            // clock. It stops after 1764 samples (40 ms), when its envelope is down to about 4%.
            for (std::size_t i = static_cast<std::size_t>(start * kRate), k = 0; i < n && k < kRate / 25;
                 ++i, ++k) {
                float t = static_cast<float>(k) / kRate;
                // The pitch climbs by 14 times f0 per second: a 1000 Hz drop reaches about 1560 Hz
                // by the end of its 40 ms.
                phase += kTau * (f0 * (1 + 14 * t)) / kRate;
                s[i] += std::sin(phase) * amp * std::exp(-t / 0.012f) * attack(t, 0.001f);
            }
        }
        finish(s, 0.85f);
        return s;
    });
    return clip;
}

AudioClipRef coinChime() {
    static const AudioClipRef clip = lazyClip("coin", kRate, [] {
        std::size_t n = static_cast<std::size_t>(1.0f * kRate);
        std::vector<float> s(n);
        struct Note {
            float start, freq, gain;
        };
        // E6, then B6 a fifth above. Each note rings on to the end of the clip, so the second
        // sounds over the first.
        const Note notes[] = {{0.0f, 1318.5f, 0.8f}, {0.085f, 1975.5f, 1.0f}};
        // The three tables are read by the same index, and the loop below counts four entries. The
        // upper partials sit off whole multiples, which gives a metallic ring, and die sooner than
        // the lower ones.
        const float partials[] = {1.0f, 2.0f, 3.01f, 4.23f};
        const float amps[] = {1.0f, 0.32f, 0.16f, 0.07f};
        const float decays[] = {0.38f, 0.22f, 0.14f, 0.08f};
        for (const Note& note : notes) {
            for (std::size_t i = static_cast<std::size_t>(note.start * kRate); i < n; ++i) {
                float t = static_cast<float>(i) / kRate - note.start;
                float v = 0;
                for (int p = 0; p < 4; ++p) {
                    float f = note.freq * partials[p];
                    // A slightly detuned twin makes the ring shimmer.
                    v += amps[p] * std::exp(-t / decays[p]) *
                         (std::sin(kTau * f * t) + 0.5f * std::sin(kTau * f * 1.004f * t));
                }
                s[i] += v * note.gain * attack(t, 0.0015f);
            }
        }
        finish(s, 0.7f);
        return s;
    });
    return clip;
}

// A noise tick of under 2 ms over two quick sines. Its peak of 0.5 is the lowest in this file,
// which keeps the button quieter than the game's events.
AudioClipRef buttonClick() {
    static const AudioClipRef clip = lazyClip("click", kRate, [] {
        Noise noise(9);
        OnePole tick;
        std::size_t n = static_cast<std::size_t>(0.08f * kRate);
        std::vector<float> s(n);
        for (std::size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            float v = tick.highpass(noise.next(), 2500, kRate) * std::exp(-t / 0.0016f) * 0.8f;
            v += std::sin(kTau * 1650 * t) * std::exp(-t / 0.011f) * 0.6f;
            v += std::sin(kTau * 830 * t) * std::exp(-t / 0.02f) * 0.3f;
            s[i] = v * attack(t, 0.0004f);
        }
        finish(s, 0.5f);
        return s;
    });
    return clip;
}

namespace {

// A zeroed buffer for the add functions below to mix into; its length must leave room for the
// tails, since they stop at its end.
std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate));
}

// A brass note: a sawtooth built from its harmonics, whose upper ones bloom at the attack and settle,
// with a little vibrato once it is held.
void addHorn(std::vector<float>& s, float start, float length, float freq, float gain) {
    const std::size_t from = static_cast<std::size_t>(start * kRate);
    // The extra 0.25 s is for the release, which has faded to about 3% by then. A note starting
    // past the end of the buffer gives n below `from`, and the loop does nothing.
    const std::size_t n = std::min(s.size(), from + static_cast<std::size_t>((length + 0.25f) * kRate));
    float phase = 0;
    for (std::size_t i = from; i < n; ++i) {
        float t = static_cast<float>(i - from) / kRate;
        float env = attack(t, 0.025f) * (t < length ? 1.0f : std::exp(-(t - length) / 0.07f));
        float bright = 0.45f + 0.55f * std::exp(-t / 0.12f);
        // Vibrato waits 0.25 s and grows to its full depth of 0.3% a third of a second later, so
        // short notes stay plain.
        float vibrato =
            1 + 0.003f * std::sin(kTau * 5.2f * t) * std::min(1.0f, std::max(0.0f, t - 0.25f) * 3);
        // One phase drives all nine harmonics, so they stay locked together through the vibrato.
        // The ninth must stay below half of kRate, which limits freq to about 2450 Hz.
        phase += kTau * freq * vibrato / kRate;
        float v = 0;
        for (int h = 1; h <= 9; ++h) {
            float hf = static_cast<float>(h);
            // 1/h is the sawtooth's own slope; the exponential dims the upper harmonics further.
            // For h = 9 it is about 0.26 at the attack, when bright is 1, and about 0.09 once
            // bright settles at 0.45.
            v += std::sin(phase * hf) / hf * std::exp(-(hf - 1) / (1 + 5 * bright));
        }
        s[i] += v * env * gain;
    }
}

// A struck bell or glass: a few inharmonic partials, each dying at its own pace.
void addBell(std::vector<float>& s, float start, float freq, float gain, float decay) {
    const float partials[] = {1.0f, 2.01f, 3.98f};
    const float amps[] = {1.0f, 0.3f, 0.12f};
    for (std::size_t i = static_cast<std::size_t>(start * kRate); i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate - start;
        float v = 0;
        for (int p = 0; p < 3; ++p) {
            float f = freq * partials[p];
            // Partial p fades p + 1 times as fast: a decay of 0.42 s gives 0.42, 0.21 and 0.14 s.
            // The ring is cut only by the end of the buffer.
            v += amps[p] * std::exp(-t * static_cast<float>(p + 1) / decay) *
                 (std::sin(kTau * f * t) + 0.4f * std::sin(kTau * f * 1.003f * t));
        }
        s[i] += v * gain * attack(t, 0.001f);
    }
}

// A knock on wood: a low body and a brighter ring, both short.
void addKnock(std::vector<float>& s, float start, float body, float gain, Noise& noise) {
    // The filter is new for each knock, but the noise belongs to the caller and runs on, so two
    // knocks in a row get different clicks.
    OnePole click;
    for (std::size_t i = static_cast<std::size_t>(start * kRate), k = 0; i < s.size() && k < kRate / 6;
         ++i, ++k) {
        float t = static_cast<float>(k) / kRate;
        float v = std::sin(kTau * body * t) * std::exp(-t / 0.035f) +
                  0.5f * std::sin(kTau * body * 2.37f * t) * std::exp(-t / 0.018f);
        v += click.highpass(noise.next(), 2000, kRate) * std::exp(-t / 0.003f) * 0.6f;
        s[i] += v * gain * attack(t, 0.0008f);
    }
}

// Bubbles rising: short sine chirps whose pitch climbs as each bubble opens.
void addBubbles(std::vector<float>& s, Noise& noise, int count, float from, float to, float gain) {
    for (int b = 0; b < count; ++b) {
        // More of them early, thinning out.
        float u = noise.range(0, 1);
        // Squaring u crowds the starts towards `from`: the half of the bubbles with u below 0.5
        // fall in the first quarter of the span, before 1.05 s when it runs from 0.4 to 3.0.
        float start = from + (to - from) * u * u;
        float f0 = noise.range(260, 900);
        float life = noise.range(0.025f, 0.07f);
        float amp = gain * noise.range(0.3f, 1.0f) * (1 - 0.6f * u);
        float phase = 0;
        for (std::size_t i = static_cast<std::size_t>(start * kRate), k = 0;
             i < s.size() && k < static_cast<std::size_t>(life * 3 * kRate); ++i, ++k) {
            float t = static_cast<float>(k) / kRate;
            // The pitch reaches 3.5 times f0 after one life and 8.5 times after three, where the
            // loop stops with about 5% of the loudness left.
            phase += kTau * f0 * (1 + 2.5f * t / life) / kRate;
            s[i] += std::sin(phase) * amp * std::exp(-t / life) * attack(t, 0.002f);
        }
    }
}

} // namespace

AudioClipRef hullHit() {
    static const AudioClipRef clip = lazyClip("hit", kRate, [] {
        Noise noise(41);
        BandPass crunch;
        OnePole crackle;
        std::vector<float> s = silence(0.9f);
        float phase = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float white = noise.next();
            // The thud drops from 120 Hz to 45 Hz, most of it within the first tenth of a second.
            phase += kTau * (45 + 75 * std::exp(-t / 0.05f)) / kRate;
            float thud = std::sin(phase) * std::exp(-t / 0.16f) * attack(t, 0.002f);
            float wood = crunch.process(white, 700 + 1400 * std::exp(-t / 0.08f), 0.9f, kRate) *
                         std::exp(-t / 0.07f) * 2.4f;
            s[i] = thud + wood * attack(t, 0.001f);
        }
        // Splinters: cracks scattered over the first third of a second, each with a short woody ring.
        for (int c = 0; c < 16; ++c) {
            float start = noise.range(0.005f, 0.38f);
            float amp = noise.range(0.2f, 0.7f) * std::exp(-start / 0.2f);
            float ring = noise.range(450, 1300);
            for (std::size_t i = static_cast<std::size_t>(start * kRate), k = 0;
                 i < s.size() && k < kRate / 30; ++i, ++k) {
                float t = static_cast<float>(k) / kRate;
                s[i] += (crackle.highpass(noise.next(), 3000, kRate) * std::exp(-t / 0.002f) +
                         0.6f * std::sin(kTau * ring * t) * std::exp(-t / 0.012f)) *
                        amp;
            }
        }
        for (float& v : s) {
            // Rounds off peaks where splinters pile up on the thud, so that one spike doesn't make
            // finish() turn the whole clip down. The effect depends on level, so it has to come
            // before finish().
            v = std::tanh(1.6f * v);
        }
        finish(s, 0.9f);
        return s;
    });
    return clip;
}

AudioClipRef shipSinking() {
    static const AudioClipRef clip = lazyClip("sinking", kRate, [] {
        Noise noise(53);
        BandPass creakLow, creakHigh, rush;
        OnePole deep1, deep2;
        std::vector<float> s = silence(3.4f);
        float pulse = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float white = noise.next();
            // Timbers groaning: a slowing train of friction clicks through the hull's resonances, in two
            // swells.
            float rate = 30 - 14 * std::min(1.0f, t / 2.0f) + 4 * std::sin(kTau * 0.9f * t);
            // Gathers fractions of a click: at 30 per second, one falls due about every 1470
            // samples.
            pulse += rate / kRate;
            float impulse = 0;
            if (pulse >= 1) {
                // Taking away 1 rather than resetting to 0 keeps the remainder, so rounding to
                // whole samples doesn't slow the train.
                pulse -= 1;
                impulse = noise.range(0.6f, 1.0f);
            }
            // Two bell-shaped swells, centred on 0.5 s and 1.7 s, the second at 70%.
            float groanEnv = std::exp(-std::pow((t - 0.5f) / 0.45f, 2.0f)) +
                             0.7f * std::exp(-std::pow((t - 1.7f) / 0.5f, 2.0f));
            // Each click is a single nonzero sample; the narrow filters turn it into a short ring
            // at 420 and 930 Hz.
            float groan = (creakLow.process(impulse, 420, 5, kRate) +
                           0.6f * creakHigh.process(impulse, 930, 6, kRate)) *
                          groanEnv * 5;
            // Water rushing in, low and swelling, then settling.
            float rumble = deep2.lowpass(deep1.lowpass(white, 260, kRate), 400, kRate) * 5 *
                           attack(t, 0.35f) * std::exp(-t / 1.3f);
            float wash = rush.process(white, 500 + 700 * std::exp(-t / 0.6f), 0.7f, kRate) * 0.9f *
                         std::exp(-t / 0.5f) * attack(t, 0.01f);
            s[i] = groan + rumble + wash;
        }
        addBubbles(s, noise, 48, 0.4f, 3.0f, 0.35f);
        finish(s, 0.85f);
        return s;
    });
    return clip;
}

AudioClipRef sunkSting() {
    static const AudioClipRef clip = lazyClip("sunkSting", kRate, [] {
        Noise noise(71);
        OnePole skin;
        std::vector<float> s = silence(2.8f);
        // A low drum: a falling thump with the rattle of its skin.
        float phase = 0;
        // The drum fills exactly the first second, without checking the buffer's size, so the clip
        // must be at least that long.
        for (std::size_t i = 0; i < kRate; ++i) {
            float t = static_cast<float>(i) / kRate;
            phase += kTau * (62 + 40 * std::exp(-t / 0.04f)) / kRate;
            float drum = std::sin(phase) * std::exp(-t / 0.45f) * attack(t, 0.003f);
            drum += skin.lowpass(noise.next(), 600, kRate) * 1.6f * std::exp(-t / 0.08f);
            s[i] += drum * 0.9f;
        }
        // A, F, then D held under a D minor chord: the call falls as the ship does.
        addHorn(s, 0.05f, 0.3f, 220.0f, 0.6f);
        addHorn(s, 0.42f, 0.3f, 174.61f, 0.6f);
        addHorn(s, 0.8f, 1.45f, 146.83f, 0.65f);
        addHorn(s, 0.8f, 1.45f, 73.42f, 0.35f);
        // F and A join 0.15 s after the D but are that much shorter, so the whole chord is
        // released together at 2.25 s.
        addHorn(s, 0.95f, 1.3f, 174.61f, 0.22f);
        addHorn(s, 0.95f, 1.3f, 220.0f, 0.18f);
        // The last swell of the held chord fades rather than stops.
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            // The fade starts from exactly 1 at 1.6 s, so there is no step in level, and is down
            // to about 7% at the end of the clip.
            s[i] *= t < 1.6f ? 1.0f : std::exp(-(t - 1.6f) / 0.45f);
        }
        finish(s, 0.8f);
        return s;
    });
    return clip;
}

AudioClipRef landBump() {
    static const AudioClipRef clip = lazyClip("landBump", kRate, [] {
        Noise noise(83);
        BandPass grit;
        OnePole wash1, wash2;
        std::vector<float> s = silence(0.8f);
        float phase = 0;
        float grain = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float white = noise.next();
            // The hull's timbers take the blow: a low, dull knock.
            phase += kTau * (48 + 50 * std::exp(-t / 0.03f)) / kRate;
            float thud = std::sin(phase) * std::exp(-t / 0.14f) * attack(t, 0.002f);
            thud += 0.4f * std::sin(kTau * 150 * t) * std::exp(-t / 0.05f) * attack(t, 0.001f);
            // Sand grinding under the keel: band-passed noise broken into grains.
            if (noise.chance(0.004f)) {
                // At a chance of 0.004 per sample, roughly 176 grains a second. A new grain
                // replaces the old level instead of adding to it, so it never exceeds 1.
                grain = noise.range(0.4f, 1.0f);
            }
            // Shrinks the grain to about 37% in some 1430 samples, or 32 ms.
            grain *= 0.9993f;
            float scrape = grit.process(white, 1300 + 500 * std::exp(-t / 0.2f), 1.2f, kRate) *
                           (0.5f + grain) * attack(t, 0.02f) * std::exp(-t / 0.22f) * 2.2f;
            // Water thrown up against the bow.
            float wash = wash2.lowpass(wash1.lowpass(white, 900, kRate), 1400, kRate) * 2.4f *
                         attack(t, 0.06f) * std::exp(-t / 0.28f);
            s[i] = thud + scrape + wash;
        }
        // Heard through the hull and the water: dull, no hiss.
        OnePole dull;
        for (float& v : s) {
            // The filter follows tanh because the drive creates new overtones; filtering first
            // would let them through.
            v = dull.lowpass(std::tanh(1.4f * v), 3200, kRate);
        }
        finish(s, 0.85f);
        return s;
    });
    return clip;
}

AudioClipRef chestFound() {
    static const AudioClipRef clip = lazyClip("chest", kRate, [] {
        Noise noise(61);
        std::vector<float> s = silence(1.4f);
        addKnock(s, 0.0f, 190, 0.9f, noise);
        addKnock(s, 0.075f, 170, 0.7f, noise);
        // C6 E6 G6 C7 E7, quick and rising.
        const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f, 2637.0f};
        for (int k = 0; k < 5; ++k) {
            // The bells start 65 ms apart, from 0.14 s to 0.40 s, each a little softer than the
            // last (0.32 down to 0.20), so the high ones don't stick out.
            addBell(s, 0.14f + 0.065f * static_cast<float>(k), notes[k],
                    0.32f - 0.03f * static_cast<float>(k), 0.42f);
        }
        finish(s, 0.75f);
        return s;
    });
    return clip;
}

AudioClipRef voyageAccepted() {
    static const AudioClipRef clip = lazyClip("voyageAccepted", kRate, [] {
        std::vector<float> s = silence(1.5f);
        // G4 then a held C5, doubled an octave down for body.
        addHorn(s, 0.0f, 0.28f, 392.0f, 0.8f);
        // Starts 0.02 s after the G is let go, so it overlaps that note's release and the call
        // sounds joined.
        addHorn(s, 0.3f, 0.85f, 523.25f, 0.8f);
        addHorn(s, 0.3f, 0.85f, 261.63f, 0.35f);
        finish(s, 0.75f);
        return s;
    });
    return clip;
}

AudioClipRef voyageComplete() {
    static const AudioClipRef clip = lazyClip("voyageComplete", kRate, [] {
        // The held chord ends at 2.0 s and its release by 2.25 s; the rest is for the bell to ring
        // out.
        std::vector<float> s = silence(2.6f);
        // C5 E5 G5 up to a held C major chord, with a bell on top.
        const float run[] = {523.25f, 659.25f, 783.99f};
        for (int k = 0; k < 3; ++k) {
            addHorn(s, 0.15f * static_cast<float>(k), 0.12f, run[k], 0.7f);
        }
        for (float f : {523.25f, 659.25f, 783.99f, 1046.5f}) {
            addHorn(s, 0.45f, 1.55f, f, 0.45f);
        }
        addHorn(s, 0.45f, 1.55f, 261.63f, 0.3f);
        addBell(s, 0.45f, 2093.0f, 0.25f, 0.9f);
        finish(s, 0.8f);
        return s;
    });
    return clip;
}

AudioClipRef seaAmbience() {
    // The seed is drawn when the stream is opened, not when this clip is made, and the stream
    // renders at the rate it is handed, not at kRate.
    static const AudioClipRef clip =
        AudioClip::endless("sea", 2, [](int rate) { return openSea(rate, soundStreamSeed()); });
    return clip;
}

AudioClipRef musicBed() {
    static const AudioClipRef clip =
        AudioClip::endless("music", 2, [](int rate) { return openMusic(rate, soundStreamSeed()); });
    return clip;
}

} // namespace sw::art
