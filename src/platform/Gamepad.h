#pragma once
// Game controllers as the input backends report them: which are plugged in, their buttons, sticks and
// triggers. Backend-free: the desktop window feeds it from SDL's game-controller API; any other backend
// reports the same things through the same calls.
//
// The game reads every plugged-in pad merged into one: a button is held while any pad holds it, a stick
// reads the pad whose stick is pushed furthest. Buttons latch like keys (Input::beginFrame): down and up
// since the previous frame. Unplugging a pad lets go of everything it held, so nothing stays pressed.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ButtonLatch.h"
#include "platform/InputEvent.h"
#include "platform/Math.h"

namespace sw {

class ByteReader;
class ByteWriter;

// Named by where they sit, so that any maker's pad reads the same.
enum class PadButton : std::uint8_t {
    South, // A on most pads
    East,  // B
    West,  // X
    North, // Y
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    // The analogue triggers count as pressed past kTriggerPress, released under kTriggerRelease.
    LeftTrigger,
    RightTrigger,
    Count
};

// Sticks from -1 to 1, x right and y up; triggers from 0 (at rest) to 1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// How a backend numbers a pad's buttons and axes: its number for each of ours that it has. Every backend
// translates through such a table, so that the same press reads the same whoever reported it.
struct PadLayout {
    struct ButtonAt {
        int index;
        PadButton button;
    };
    struct AxisAt {
        int index;
        PadAxis axis;
    };
    std::span<const ButtonAt> buttons;
    std::span<const AxisAt> axes;

    // Ours for the backend's number; empty for one the game does not read.
    std::optional<PadButton> buttonOf(int index) const;
    std::optional<PadAxis> axisOf(int index) const;
};

class Gamepad {
public:
    Gamepad() = default;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    static constexpr float kTriggerPress = 0.5f;
    static constexpr float kTriggerRelease = 0.3f;
    // A stick within this fraction of its travel reads 0 (pads rest a little off centre); past it the
    // reading climbs from 0 to 1 again.
    static constexpr float kStickDeadZone = 0.2f;

    // Game side -----------------------------------------------------------------------------------
    bool connected() const { return !pads_.empty(); }
    int count() const { return static_cast<int>(pads_.size()); }
    // Whether the button is held in this frame; whether it went down (or up) since the previous one.
    bool button(PadButton b) const { return buttons_.held(idx(b)); }
    bool buttonDown(PadButton b) const { return buttons_.down(idx(b)); }
    bool buttonUp(PadButton b) const { return buttons_.up(idx(b)); }
    // The raw axis of the pad that reads furthest from rest (no dead zone).
    float axis(PadAxis a) const;
    // The sticks after the dead zone, at most 1 long.
    Vec2 leftStick() const { return stick(PadAxis::LeftX); }
    Vec2 rightStick() const { return stick(PadAxis::RightX); }

    // Backend side: `id` is the backend's own name for the pad. Reports from a pad that is not
    // connected (late events of one just unplugged) are ignored. A report that changes nothing (a
    // backend that reports every button each frame) is dropped at once; the rest go through the
    // Input that owns the pad, so that a replay records them in order with the keys and pointers.
    void connect(std::int64_t id);
    void disconnect(std::int64_t id);
    void setButton(std::int64_t id, PadButton b, bool down);
    // Clamped to the axis's range.
    void setAxis(std::int64_t id, PadAxis a, float value);
    // The same from a backend whose sticks read y growing downwards (SDL's and the browser's do).
    void setAxisYDown(std::int64_t id, PadAxis a, float value);

    // Frame step 1 (from Input::beginFrame): latches the buttons that went down or up.
    void beginFrame() { buttons_.latch(); }

    // Acts on a pad report at once (the Input that owns the pad, and replays); other kinds are ignored.
    void apply(const InputEvent& e);
    // Whether the report would change anything.
    bool changes(const InputEvent& e) const;
    // Every pad and the latch, for a replay's start snapshot; load() is false on a damaged one.
    void save(ByteWriter& out) const;
    bool load(ByteReader& in);

private:
    friend class Input;
    void report(const InputEvent& e);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
    static constexpr std::size_t kAxes = static_cast<std::size_t>(PadAxis::Count);
    static std::size_t idx(PadButton b) { return static_cast<std::size_t>(b); }
    struct Pad {
        std::int64_t id;
        std::array<bool, kButtons> held{};
        std::array<float, kAxes> axes{};
    };
    Pad* find(std::int64_t id);
    const Pad* find(std::int64_t id) const;
    Vec2 stick(PadAxis x) const;
    // Hands the merged buttons to the latch after a pad changed.
    void merge();

    std::vector<Pad> pads_;
    ButtonLatch<kButtons> buttons_;
    InputSink* owner_ = nullptr;
};

} // namespace sw
