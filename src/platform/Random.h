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

    // The generator's whole state: a source set to a state another one had draws what that one drew
    // from then on (replays start from it).
    struct State {
        std::uint64_t a = 0, b = 0;
        bool operator==(const State&) const = default;
    };
    State state() const { return {state_[0], state_[1]}; }
    void setState(State s) {
        state_[0] = s.a;
        state_[1] = s.b;
    }

private:
    void seed_(std::uint64_t s);
    std::uint64_t next();
    std::uint64_t state_[2];
};

} // namespace sw
