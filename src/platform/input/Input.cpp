#include "platform/Input.h"

namespace sw {

void Input::setKey(Key k, bool down) {
    std::size_t i = idx(k);
    if (down && !rawHeld_[i]) {
        pressedSince_[i] = true;
    } else if (!down && rawHeld_[i]) {
        releasedSince_[i] = true;
    }
    rawHeld_[i] = down;
}

std::vector<PointerEvent> Input::beginFrame() {
    for (std::size_t i = 0; i < kCount; ++i) {
        down_[i] = pressedSince_[i];
        up_[i] = releasedSince_[i];
        // A tap that went down and up between two frames still counts as held for this one frame.
        held_[i] = rawHeld_[i] || pressedSince_[i];
        pressedSince_[i] = false;
        releasedSince_[i] = false;
    }
    std::vector<PointerEvent> events;
    events.swap(pending_);
    return events;
}

} // namespace sw
