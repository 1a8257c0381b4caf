#pragma once
// Pads as a browser's Gamepad API reports them: a look at each pad's buttons and axes, taken once a
// frame, translated into the Gamepad layer. Backend-free, so that the translation is tested on every
// build; the web window takes the looks.
//
// A pad in the browser's "standard" layout reads like one of SDL's controllers: buttons 0 to 16 (A, B,
// X, Y, the shoulders, the analogue triggers, back, start, the stick clicks, the d-pad, the guide) and
// axes 0 to 3 (the sticks, y growing downwards). A pad whose layout the browser does not know reports its
// buttons and axes in its maker's order; what almost every such pad shares is read: its first stick
// steers, and its first four buttons are A, B, X and Y, so that menus can be worked.

#include <cstdint>
#include <span>

#include "platform/Gamepad.h"

namespace sw {

struct BrowserPadLook {
    // The browser named the pad's layout "standard".
    bool standard = false;
    std::span<const double> axes;
    // Each button's analogue value (0 to 1) and whether the browser counts it as pressed.
    std::span<const double> values;
    std::span<const int> pressed;
};

// The translation table for a pad in the standard layout, or for one the browser knows no layout of.
const PadLayout& browserPadLayout(bool standard);

// Hands one look at pad `id` (connected already) to `pads`: every button and axis the layout reads.
// Buttons and axes the look lacks read as released and at rest.
void reportBrowserPad(Gamepad& pads, std::int64_t id, const BrowserPadLook& look);

} // namespace sw
