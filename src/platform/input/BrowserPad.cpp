/*
 * Translates a browser's look at a pad into calls on the Gamepad layer. A table chosen by the
 * look's standard flag says which index feeds which button or axis, and reportBrowserPad() walks
 * that table, not the look, so extra buttons and axes are ignored. Nothing is remembered between
 * looks.
 */
#include "platform/input/BrowserPad.h"

namespace sw {

namespace {

constexpr PadLayout::ButtonAt kStandardButtons[] = {
    {0, PadButton::South},       {1, PadButton::East},         {2, PadButton::West},
    {3, PadButton::North},       {4, PadButton::LeftShoulder}, {5, PadButton::RightShoulder},
    {6, PadButton::LeftTrigger}, {7, PadButton::RightTrigger}, {8, PadButton::Back},
    {9, PadButton::Start},       {10, PadButton::LeftStick},   {11, PadButton::RightStick},
    {12, PadButton::DpadUp},     {13, PadButton::DpadDown},    {14, PadButton::DpadLeft},
    {15, PadButton::DpadRight},  {16, PadButton::Guide},
};
constexpr PadLayout::AxisAt kStandardAxes[] = {
    {0, PadAxis::LeftX},
    {1, PadAxis::LeftY},
    {2, PadAxis::RightX},
    {3, PadAxis::RightY},
};
constexpr PadLayout kStandard{kStandardButtons, kStandardAxes};

// No triggers, shoulders or d-pad here: reportBrowserPad() leaves alone whatever the table does
// not name.
constexpr PadLayout::ButtonAt kUnknownButtons[] = {
    {0, PadButton::South},
    {1, PadButton::East},
    {2, PadButton::West},
    {3, PadButton::North},
};
constexpr PadLayout::AxisAt kUnknownAxes[] = {
    {0, PadAxis::LeftX},
    {1, PadAxis::LeftY},
};
constexpr PadLayout kUnknown{kUnknownButtons, kUnknownAxes};

} // namespace

// Both tables live as long as the program, so the reference may be kept.
const PadLayout& browserPadLayout(bool standard) {
    return standard ? kStandard : kUnknown;
}

void reportBrowserPad(Gamepad& pads, std::int64_t id, const BrowserPadLook& look) {
    const PadLayout& layout = browserPadLayout(look.standard);
    auto at = [](auto values, int i) {
        // A negative index turns into a huge one here, so the single test below covers both ends
        // and an empty span.
        auto n = static_cast<std::size_t>(i);
        return n < values.size() ? values[n] : 0;
    };
    for (const PadLayout::ButtonAt& b : layout.buttons) {
        double value = at(look.values, b.index);
        bool pressed = at(look.pressed, b.index) != 0;
        if (b.button == PadButton::LeftTrigger || b.button == PadButton::RightTrigger) {
            // The browser's triggers are analogue buttons; the layer reads them as axes, pressed past its
            // own threshold as on the desktop. A trigger that only says pressed counts as pulled all the way.
            PadAxis axis = b.button == PadButton::LeftTrigger ? PadAxis::LeftTrigger : PadAxis::RightTrigger;
            // Pressed with value 0 gives 1, while pressed with value 0.3 stays 0.3.
            pads.setAxis(id, axis, pressed && value <= 0 ? 1.0f : static_cast<float>(value));
        } else {
            pads.setButton(id, b.button, pressed);
        }
    }
    for (const PadLayout::AxisAt& a : layout.axes) {
        pads.setAxisYDown(id, a.axis, static_cast<float>(at(look.axes, a.index)));
    }
}

} // namespace sw
