#pragma once
// The last stage of the mix: a look-ahead peak limiter that keeps every output sample under its ceiling
// without clipping. It sees each peak a few milliseconds before it leaves, ramps the gain down to meet it
// and lets it back up slowly, so a pile of cannon shots is turned down rather than squared off.

#include <cstddef>
#include <vector>

namespace sw {

class Limiter {
public:
    // -1.5 dBFS: peaks stay under -1 dBFS once the device has rounded them.
    static constexpr float kCeiling = 0.8414f;

    explicit Limiter(int sampleRate, float ceiling = kCeiling);

    // Limits interleaved stereo in place. The output lags the input by latencyFrames().
    void process(float* stereo, std::size_t frames);
    std::size_t latencyFrames() const { return look_ - 1; }
    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    std::size_t look_;
    float release_;
    std::vector<float> delay_;
    std::vector<float> need_;
    std::vector<float> held_;
    double heldSum_ = 0;
    std::size_t pos_ = 0;
    float envelope_ = 1;
};

} // namespace sw
