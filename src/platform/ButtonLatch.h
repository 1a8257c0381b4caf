#pragma once
// Buttons (keys, pad buttons) latched once a frame: whether each is held in this frame and whether it
// went down or up since the previous one. Backends set the state as events arrive; latch() runs in
// frame step 1. A press that went down and up between two frames still counts as held for one frame.

#include <array>
#include <cstddef>
#include <cstdint>

namespace sw {

template <std::size_t N> class ButtonLatch {
public:
    bool held(std::size_t i) const { return held_[i]; }
    bool down(std::size_t i) const { return down_[i]; }
    bool up(std::size_t i) const { return up_[i]; }

    // Backend side: the button's state as of the latest event.
    void set(std::size_t i, bool pressed) {
        if (pressed && !raw_[i]) {
            pressedSince_[i] = true;
        } else if (!pressed && raw_[i]) {
            releasedSince_[i] = true;
        }
        raw_[i] = pressed;
    }

    // The button's state as of the latest event (what set() last said).
    bool raw(std::size_t i) const { return raw_[i]; }

    // Everything the latch holds about one button, packed in a byte (replay snapshots).
    std::uint8_t bits(std::size_t i) const {
        return static_cast<std::uint8_t>(held_[i] | down_[i] << 1 | up_[i] << 2 | raw_[i] << 3 |
                                         pressedSince_[i] << 4 | releasedSince_[i] << 5);
    }
    void setBits(std::size_t i, std::uint8_t b) {
        held_[i] = b & 1;
        down_[i] = b & 2;
        up_[i] = b & 4;
        raw_[i] = b & 8;
        pressedSince_[i] = b & 16;
        releasedSince_[i] = b & 32;
    }

    void latch() {
        for (std::size_t i = 0; i < N; ++i) {
            down_[i] = pressedSince_[i];
            up_[i] = releasedSince_[i];
            held_[i] = raw_[i] || pressedSince_[i];
            pressedSince_[i] = false;
            releasedSince_[i] = false;
        }
    }

private:
    std::array<bool, N> held_{};
    std::array<bool, N> down_{};
    std::array<bool, N> up_{};
    std::array<bool, N> raw_{};
    std::array<bool, N> pressedSince_{};
    std::array<bool, N> releasedSince_{};
};

} // namespace sw
