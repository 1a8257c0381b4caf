#pragma once
// One report of an input backend (a key, a pointer, a pad, the screen), as replays record and play it.

#include <cstdint>

namespace sw {

struct InputEvent {
    enum class Kind : std::uint8_t {
        Key,
        Pointer,
        PadConnect,
        PadDisconnect,
        PadButton,
        PadAxis,
        ScreenSize,
        SafeInsets,
        Count
    };
    Kind kind = Kind::Key;
    // The key, the pointer event's kind, the pad's button or axis.
    std::uint8_t code = 0;
    bool down = false;
    // The pointer's or the pad's id.
    std::int64_t id = 0;
    // The pointer's position and the screen's size in x and y; an axis's value in x; the safe insets
    // as left, top, right, bottom in x, y, z, w.
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const InputEvent&) const = default;
};

// Whatever takes an Input's reports as they arrive: a replay's recorder, or the stand-in that keeps
// the live devices' state while a replay drives the game.
class InputSink {
public:
    virtual ~InputSink() = default;
    // A report that changed the input's state, in the order it came.
    virtual void report(const InputEvent& e) = 0;
    // Frame step 1, before the frame's events are latched: everything reported since the last call
    // belongs to this frame, which lasted `realSeconds` (what Runtime::frame was given).
    virtual void frame(double realSeconds) { (void)realSeconds; }
};

} // namespace sw
