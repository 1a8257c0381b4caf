#pragma once
// The one random source of a runtime. The game never seeds it; --seed and the test harness do, so a
// run can be replayed.

#include <cstdint>

namespace sw {

class Random {
public:
    Random();
    explicit Random(std::uint64_t seed) { seed_(seed); }
    void seed(std::uint64_t s) { seed_(s); }

    // A real from the closed range [min, max]: both ends can come up.
    float range(float min, float max);
    // An integer from [min, max): the upper end is excluded. max <= min gives min.
    int range(int min, int max);
    // A real in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    void seed_(std::uint64_t s);
    std::uint64_t next();
    std::uint64_t state_[2];
};

} // namespace sw
