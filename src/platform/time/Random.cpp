/*
 * Produces random numbers from two 64-bit state words: seeding fills them, next() advances them,
 * and both range() calls draw from next(). The same seed and order of calls therefore give the
 * same sequence.
 */
#include "platform/Random.h"

#include <chrono>

namespace sw {

namespace {

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

Random::Random() {
    seed_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void Random::seed_(std::uint64_t s) {
    // splitmix advances s by reference, so the two words come from different inputs. As its mixing
    // is one-to-one, they cannot both be zero, a state next() would never leave.
    state_[0] = splitmix(s);
    state_[1] = splitmix(s);
}

// xoroshiro128+
std::uint64_t Random::next() {
    std::uint64_t s0 = state_[0];
    std::uint64_t s1 = state_[1];
    std::uint64_t result = s0 + s1;
    s1 ^= s0;
    state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    state_[1] = (s1 << 37) | (s1 >> 27);
    return result;
}

float Random::range(float min, float max) {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 are reachable.
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    float t = static_cast<float>(next() >> 40 & kSteps) / static_cast<float>(kSteps);
    float v = min + (max - min) * t;
    // Rounding can lift the sum just past max.
    return v > max ? max : v;
}

// The upper bound is exclusive: range(3, 7) has span 4 and gives 3 to 6. An empty range returns
// min without drawing a number.
int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened to 64 bits first, because max - min can exceed what an int holds.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(next() % span));
}

} // namespace sw
