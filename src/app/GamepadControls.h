#pragma once
// The gamepad, played through the paths a finger takes: the left stick drags the on-screen joystick,
// pad buttons tap the heads-up display's buttons, and the d-pad with A and B works every menu and panel
// through the UI's focus. It never writes game state.
//
//   left stick     steer (the on-screen stick); in menus and panels it moves the focus like the d-pad
//   RT or RB       FIRE
//   LT or LB       AIM
//   Y              MAP, and closes the chart again
//   X              CARGO, and closes the hold again
//   Back           VOYAGE, and closes it again
//   Start          pause, and resume
//   d-pad          moves the focus among the buttons in reach
//   A              presses the focused button
//   B              closes the open panel through its close button; resumes; BACK at the shipwright
//
// While the heads-up display's stick is shown the pad sails and nothing has the focus; otherwise (the
// menus, the deck panels, the pause panel) one of the buttons in reach always has it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/Ref.h"

namespace sw {

class Joystick;
class Runtime;

class GamepadControls {
public:
    struct Binding {
        PadButton button;
        // Buttons by scene path: a press taps the first of them that a finger could reach now.
        std::vector<std::string> taps;
    };
    // The pad's buttons and what they tap, in every scene.
    static const std::vector<Binding>& bindings();
    static constexpr const char* kStick = "Canvas/HUD/Joystick";
    // The finger the left stick puts on the on-screen joystick.
    static constexpr std::int64_t kStickFinger = 8801;

    explicit GamepadControls(Runtime& runtime);
    // Call before every Runtime::frame(), once the backend has reported the pad's events: acts on the
    // presses latched in the previous frame and moves the stick's finger for this one.
    void beforeFrame();

    // What the controls carry from one frame to the next beyond the scene (a replay starts from it;
    // the stick's finger is on a scene's joystick, gone at every scene load).
    bool flicked() const { return flicked_; }
    void setFlicked(bool flicked) { flicked_ = flicked; }

private:
    void steer(Joystick* stick);
    void tapFirstInReach(const std::vector<std::string>& paths);

    Runtime& rt_;
    Ref<Joystick> steering_;
    // The stick, flicked in a menu, moves the focus once until it comes back towards the middle.
    bool flicked_ = false;
};

} // namespace sw
