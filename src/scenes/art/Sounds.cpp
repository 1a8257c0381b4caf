#include "scenes/art/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/Math.h"

namespace sw::art {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 2 * kPi;

// The same noise on every run, so the sounds never change between sessions.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

private:
    std::uint32_t state_;
};

class OnePole {
public:
    float lowpass(float x, float cutoff, int rate) {
        float a = 1.0f - std::exp(-kTau * cutoff / static_cast<float>(rate));
        y_ += a * (x - y_);
        return y_;
    }
    float highpass(float x, float cutoff, int rate) { return x - lowpass(x, cutoff, rate); }

private:
    float y_ = 0;
};

// A band-pass biquad whose centre may move from sample to sample.
class BandPass {
public:
    float process(float x, float centre, float q, int rate) {
        float w = kTau * std::min(centre, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
        float alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        float b0 = alpha / a0, b2 = -alpha / a0;
        float a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
        float y = b0 * x + b2 * x2_ - a1 * y1_ - a2 * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

float attack(float t, float seconds) {
    return 1.0f - std::exp(-t / seconds);
}

// Scales to `peak`, and fades the very ends so that no clip starts or stops with a click.
void finish(std::vector<float>& s, float peak, bool fadeEnds = true) {
    float max = 0;
    for (float v : s) {
        max = std::max(max, std::fabs(v));
    }
    if (max > 0) {
        for (float& v : s) {
            v *= peak / max;
        }
    }
    if (fadeEnds) {
        std::size_t fade = std::min<std::size_t>(s.size() / 4, kRate / 200);
        for (std::size_t i = 0; i < fade; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(fade);
            s[s.size() - 1 - i] *= g;
        }
        s.front() = 0;
    }
}

AudioClipRef makeClip(const char* name, int rate, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

struct Gun {
    float boomFrom, boomTo, boomDecay;
    float rumbleCutoff, rumbleDecay;
    float crack;
    float seconds;
    // Echoes off the water: delay in seconds and loudness.
    std::array<std::pair<float, float>, 2> echoes;
    std::uint32_t seed;
};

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
        float freq = g.boomTo + (g.boomFrom - g.boomTo) * std::exp(-t / 0.09f);
        phase += kTau * freq / kRate;
        float boom = std::sin(phase) * std::exp(-t / g.boomDecay) * attack(t, 0.003f);
        float cutoff = 90 + g.rumbleCutoff * std::exp(-t / 0.35f);
        float rumble =
            rumbleFilter2.lowpass(rumbleFilter.lowpass(white, cutoff, kRate), cutoff * 1.5f, kRate);
        rumble *= 6.0f * std::exp(-t / g.rumbleDecay) * attack(t, 0.006f);
        // A little drive: a gun is louder than a sine.
        out[i] = std::tanh(1.9f * (boom * 0.95f + rumble + crack));
    }
    std::vector<float> dry = out;
    for (const auto& [delay, gain] : g.echoes) {
        OnePole echoFilter;
        std::size_t d = static_cast<std::size_t>(delay * kRate);
        if (gain <= 0 || d >= n) {
            continue;
        }
        for (std::size_t i = d; i < n; ++i) {
            out[i] += gain * echoFilter.lowpass(dry[i - d], 900, kRate);
        }
    }
    finish(out, 0.9f);
    return out;
}

} // namespace

AudioClipRef cannonShot(int variant) {
    static const std::array<AudioClipRef, 3> shots = {
        makeClip("cannon1", kRate, synthGun({95, 38, 0.42f, 420, 0.9f, 0.55f, 1.8f, {{{0, 0}, {0, 0}}}, 11})),
        makeClip("cannon2", kRate,
                 synthGun({140, 58, 0.24f, 900, 0.55f, 0.9f, 1.2f, {{{0.09f, 0.2f}, {0, 0}}}, 23})),
        makeClip("cannon3", kRate,
                 synthGun({78, 32, 0.55f, 260, 1.2f, 0.22f, 2.2f, {{{0.21f, 0.38f}, {0.43f, 0.18f}}}, 37})),
    };
    return shots[static_cast<std::size_t>(((variant % 3) + 3) % 3)];
}

AudioClipRef splash() {
    static const AudioClipRef clip = [] {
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
            float amp = noise.range(0.08f, 0.2f) * std::exp(-(start - 0.14f) / 0.5f);
            float phase = 0;
            for (std::size_t i = static_cast<std::size_t>(start * kRate), k = 0; i < n && k < kRate / 25;
                 ++i, ++k) {
                float t = static_cast<float>(k) / kRate;
                phase += kTau * (f0 * (1 + 14 * t)) / kRate;
                s[i] += std::sin(phase) * amp * std::exp(-t / 0.012f) * attack(t, 0.001f);
            }
        }
        finish(s, 0.85f);
        return makeClip("splash", kRate, std::move(s));
    }();
    return clip;
}

AudioClipRef coinChime() {
    static const AudioClipRef clip = [] {
        std::size_t n = static_cast<std::size_t>(1.0f * kRate);
        std::vector<float> s(n);
        struct Note {
            float start, freq, gain;
        };
        const Note notes[] = {{0.0f, 1318.5f, 0.8f}, {0.085f, 1975.5f, 1.0f}};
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
        return makeClip("coin", kRate, std::move(s));
    }();
    return clip;
}

AudioClipRef buttonClick() {
    static const AudioClipRef clip = [] {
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
        return makeClip("click", kRate, std::move(s));
    }();
    return clip;
}

AudioClipRef seaAmbience() {
    static const AudioClipRef clip = [] {
        constexpr int rate = 22050;
        constexpr float loopSeconds = 8;
        const std::size_t n = static_cast<std::size_t>(loopSeconds * rate);
        // Made a second longer, then the extra second is faded into the start.
        const std::size_t fade = static_cast<std::size_t>(rate);
        std::vector<float> x(n + fade);
        Noise noise(17);
        OnePole deep1, deep2, hiss;
        BandPass wash;
        for (std::size_t i = 0; i < x.size(); ++i) {
            float t = static_cast<float>(i) / rate;
            float white = noise.next();
            // Swells whose periods divide the loop, so they line up across the seam.
            float swell = 0.5f + 0.5f * std::sin(kTau * t / 4.0f);
            float swell2 = 0.5f + 0.5f * std::sin(kTau * t / (loopSeconds / 3) + 1.3f);
            float surge = swell * swell;
            float body =
                deep2.lowpass(deep1.lowpass(white, 320, rate), 480, rate) * 5.0f * (0.55f + 0.45f * swell2);
            float washing =
                wash.process(white, 700 + 500 * swell, 0.6f, rate) * (0.15f + 0.85f * surge) * 0.9f;
            float foam = hiss.highpass(white, 3500, rate) * 0.1f * surge * swell2;
            x[i] = body + washing + foam;
        }
        std::vector<float> s(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i < fade) {
                // Equal power, since the two noises do not correlate.
                float g = static_cast<float>(i) / static_cast<float>(fade);
                s[i] = x[i] * std::sqrt(g) + x[n + i] * std::sqrt(1 - g);
            } else {
                s[i] = x[i];
            }
        }
        finish(s, 0.55f, false);
        return makeClip("sea", rate, std::move(s));
    }();
    return clip;
}

} // namespace sw::art
