#pragma once
// Keyboard state, pointer events and game controllers.
//
// Backends report key, pointer and controller events as they arrive; beginFrame() (step 1 of every
// frame) latches the keys and pad buttons that went down or up since the last frame and hands the
// pointer events to the UI.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ButtonLatch.h"
#include "platform/Gamepad.h"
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

class Input {
public:
    static constexpr std::int64_t kMouse = -1;

    // Whether the key is held in this frame.
    bool key(Key k) const { return keys_.held(idx(k)); }
    // Whether the key went down (or up) since the previous frame.
    bool keyDown(Key k) const { return keys_.down(idx(k)); }
    bool keyUp(Key k) const { return keys_.up(idx(k)); }

    // Backend side: report events as they come.
    void setKey(Key k, bool down) {
        keys_.set(idx(k), down);
        ++reported_;
    }
    void pointer(PointerEvent e) {
        pending_.push_back(e);
        ++reported_;
    }
    // Key and pointer events reported so far: a frame in which this grew had the player's input.
    std::uint64_t reported() const { return reported_; }

    // The game controllers (their backend reports into the same object).
    Gamepad& gamepad() { return gamepad_; }
    const Gamepad& gamepad() const { return gamepad_; }

    // Frame step 1: latch key and pad button transitions; return this frame's pointer events.
    std::vector<PointerEvent> beginFrame();

    // The screen in pixels, for UI scaling.
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) { screen_ = {size.x < 1 ? 1 : size.x, size.y < 1 ? 1 : size.y}; }
    // The part of the screen clear of notches and rounded corners, as insets in pixels from each edge;
    // the window backend reports it (0 on a desktop window).
    Insets safeInsets() const { return safe_; }
    void setSafeInsets(Insets insets) { safe_ = insets; }

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    ButtonLatch<kCount> keys_;
    std::vector<PointerEvent> pending_;
    std::uint64_t reported_ = 0;
    Gamepad gamepad_;
    Vec2 screen_{1280, 720};
    Insets safe_{};
};

} // namespace sw
