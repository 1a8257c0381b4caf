/*
 * Starts a frame's input and hands over the pending pointer events, leaving none.
 */
#include "platform/Input.h"

namespace sw {

std::vector<PointerEvent> Input::beginFrame() {
    keys_.latch();
    gamepad_.beginFrame();
    std::vector<PointerEvent> events;
    events.swap(pending_);
    return events;
}

} // namespace sw
