#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// Long enough that the gain ramps down over a few milliseconds, short enough to be unheard as delay.
constexpr float kLookSeconds = 0.002f;
constexpr float kReleaseSeconds = 0.25f;

} // namespace

Limiter::Limiter(int sampleRate, float ceiling)
    : ceiling_(ceiling), look_(std::max<std::size_t>(
                             2, static_cast<std::size_t>(kLookSeconds * static_cast<float>(sampleRate)))),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))),
      delay_(look_ * 2, 0.0f), need_(look_, 1.0f), held_(look_, 1.0f), heldSum_(static_cast<double>(look_)) {
}

void Limiter::process(float* stereo, std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = stereo + 2 * f;
        float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        need_[pos_] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // The frame leaving now is the oldest in the window; every gain the window asks for applies to it.
        float lowest = *std::min_element(need_.begin(), need_.end());
        envelope_ = std::min(lowest, envelope_ + (1.0f - envelope_) * release_);
        heldSum_ += static_cast<double>(envelope_) - held_[pos_];
        held_[pos_] = envelope_;
        // Averaging over the window turns the step down into a ramp that is complete when the peak leaves.
        float gain = static_cast<float>(heldSum_ / static_cast<double>(look_));
        std::size_t oldest = (pos_ + 1) % look_;
        float outL = delay_[2 * oldest] * gain;
        float outR = delay_[2 * oldest + 1] * gain;
        delay_[2 * pos_] = frame[0];
        delay_[2 * pos_ + 1] = frame[1];
        // Rounding in the running sum may not lift a peak over the ceiling.
        frame[0] = std::clamp(outL, -ceiling_, ceiling_);
        frame[1] = std::clamp(outR, -ceiling_, ceiling_);
        pos_ = oldest;
    }
}

} // namespace sw
