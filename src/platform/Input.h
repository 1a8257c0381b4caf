#pragma once
// Keyboard state, pointer events and game controllers.
//
// Backends report key, pointer and controller events as they arrive; beginFrame() (step 1 of every
// frame) latches the keys and pad buttons that went down or up since the last frame and hands the
// pointer events to the UI.
//
// Every report, from every backend and from the program's own drivers (the autopilot's fingers), is
// one InputEvent on its way in: a recorder set with record() sees each one that changed something, in
// order, and each frame's start, which is all a replay needs. While divert() is set, reports go to
// another Input instead (the live devices, kept aside while a replay drives the game), and only
// apply() reaches this one.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ButtonLatch.h"
#include "platform/Gamepad.h"
#include "platform/InputEvent.h"
#include "platform/Math.h"

namespace sw {

enum class Key { W, A, S, D, Escape, Space, Enter, Tab, M, I, V, F, E, Q, Up, Down, Left, Right, F11, Count };

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    // A finger id, or kMouse for the mouse, which acts as one more finger.
    std::int64_t id;
    // Screen pixels, origin top-left.
    Vec2 position;
};

// Distances in from the four edges of a rectangle.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class Input final : private InputSink {
public:
    static constexpr std::int64_t kMouse = -1;

    Input() { gamepad_.owner_ = this; }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Whether the key is held in this frame.
    bool key(Key k) const { return keys_.held(idx(k)); }
    // Whether the key went down (or up) since the previous frame.
    bool keyDown(Key k) const { return keys_.down(idx(k)); }
    bool keyUp(Key k) const { return keys_.up(idx(k)); }

    // Backend side: report events as they come.
    void setKey(Key k, bool down) {
        if (k != Key::Count) {
            report({.kind = InputEvent::Kind::Key, .code = static_cast<std::uint8_t>(k), .down = down});
        }
    }
    void pointer(PointerEvent e) {
        report({.kind = InputEvent::Kind::Pointer,
                .code = static_cast<std::uint8_t>(e.kind),
                .id = e.id,
                .x = e.position.x,
                .y = e.position.y});
    }
    // Key and pointer events reported so far: a frame in which this grew had the player's input.
    std::uint64_t reported() const { return reported_; }

    // The game controllers (their backend reports into the same object).
    Gamepad& gamepad() { return gamepad_; }
    const Gamepad& gamepad() const { return gamepad_; }

    // Frame step 1: latch key and pad button transitions; return this frame's pointer events. The
    // frame lasts `realSeconds` (told to the recorder).
    std::vector<PointerEvent> beginFrame(double realSeconds = 0);

    // The screen in pixels, for UI scaling.
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) {
        report({.kind = InputEvent::Kind::ScreenSize,
                .x = size.x < 1 ? 1 : size.x,
                .y = size.y < 1 ? 1 : size.y});
    }
    // The part of the screen clear of notches and rounded corners, as insets in pixels from each edge;
    // the window backend reports it (0 on a desktop window).
    Insets safeInsets() const { return safe_; }
    void setSafeInsets(Insets insets) {
        report({.kind = InputEvent::Kind::SafeInsets,
                .x = insets.left,
                .y = insets.top,
                .z = insets.right,
                .w = insets.bottom});
    }

    // Whether the device is worked by touch first, with no keyboard to hand (a phone or a tablet's
    // browser); the window backend says so (false on a desktop window). Once a key has been pressed,
    // keys are at hand whatever the device.
    bool touchFirst() const { return touchFirst_; }
    void setTouchFirst(bool touch) { touchFirst_ = touch; }
    bool keysPressed() const { return keysPressed_; }

    // Replays ---------------------------------------------------------------------------------------
    // Sees every report that changes something, and each frame's start; null: none.
    void record(InputSink* recorder) { recorder_ = recorder; }
    // Sends every report to `live` instead of acting on it; null: back to normal.
    void divert(Input* live) { divert_ = live; }
    // Acts on a report now, as if a backend had made it, unseen by the recorder and never diverted.
    void apply(const InputEvent& e);
    // Whether the report would change anything (a key already held, the same screen size again).
    bool changes(const InputEvent& e) const;
    // Everything the devices hold (keys, pads, pointer events waiting, screen), for a replay's start
    // snapshot, and back; load() is false on a damaged snapshot.
    void save(ByteWriter& out) const;
    bool load(ByteReader& in);
    // Takes over the device state of `other` (the live devices, after a replay).
    void copyDevicesFrom(const Input& other);

private:
    void report(const InputEvent& e) override;

    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    ButtonLatch<kCount> keys_;
    std::vector<PointerEvent> pending_;
    std::uint64_t reported_ = 0;
    Gamepad gamepad_;
    Vec2 screen_{1280, 720};
    Insets safe_{};
    bool touchFirst_ = false;
    bool keysPressed_ = false;
    InputSink* recorder_ = nullptr;
    Input* divert_ = nullptr;
};

} // namespace sw
