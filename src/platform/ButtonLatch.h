#pragma once
// Buttons (keys, pad buttons) latched once a frame: whether each is held in this frame and whether it
// went down or up since the previous one. Backends set the state as events arrive; latch() runs in
// frame step 1. A press that went down and up between two frames still counts as held for one frame.

#include <array>
#include <cstddef>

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
