#pragma once
// The small pieces the game's sounds are made of: a noise source that is the same on every run,
// one-pole and band-pass filters, envelopes. Local to the sound makers in src/scenes/art/.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"

namespace sw::art::synth {

inline constexpr float kTau = 2 * kPi;

// Xorshift: the sounds' own random numbers, never the game's.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    // White noise in [-1, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }
    // An integer in [lo, hi).
    int below(int lo, int hi) {
        return std::min(hi - 1, lo + static_cast<int>(range(0, static_cast<float>(hi - lo))));
    }
    bool chance(float p) { return range(0, 1) < p; }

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
    // With a coefficient worked out once (see coefficient()).
    float lowpassBy(float x, float a) {
        y_ += a * (x - y_);
        return y_;
    }
    float highpass(float x, float cutoff, int rate) { return x - lowpass(x, cutoff, rate); }
    static float coefficient(float cutoff, int rate) {
        return 1.0f - std::exp(-kTau * cutoff / static_cast<float>(rate));
    }

private:
    float y_ = 0;
};

// A band-pass biquad whose centre may move from sample to sample.
class BandPass {
public:
    float process(float x, float centre, float q, int rate) {
        tune(centre, q, rate);
        return run(x);
    }
    // Sets the centre; run() then filters with it (for streams that retune every few samples).
    void tune(float centre, float q, int rate) {
        float w = kTau * std::min(centre, 0.45f * static_cast<float>(rate)) / static_cast<float>(rate);
        float alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    float run(float x) {
        float y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

inline float attack(float t, float seconds) {
    return 1.0f - std::exp(-t / seconds);
}

// A value that glides between random targets, each held for a random while (slow, unpatterned swells).
class Drift {
public:
    Drift(float lo, float hi, float minSeconds, float maxSeconds)
        : lo_(lo), hi_(hi), minSeconds_(minSeconds), maxSeconds_(maxSeconds), from_(lo), to_(lo) {}
    float next(Noise& noise, float dt) {
        t_ += dt;
        if (t_ >= span_) {
            t_ = 0;
            from_ = to_;
            to_ = noise.range(lo_, hi_);
            span_ = noise.range(minSeconds_, maxSeconds_);
        }
        float u = t_ / span_;
        return from_ + (to_ - from_) * (0.5f - 0.5f * std::cos(kPi * u));
    }

private:
    float lo_, hi_, minSeconds_, maxSeconds_;
    float from_, to_;
    float t_ = 0, span_ = 0;
};

inline float midiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

} // namespace sw::art::synth
