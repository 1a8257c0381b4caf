#pragma once
// A panel that one button opens and its close mark closes: the main menu's "How to play". Presentation
// only: it shows and hides its panel.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class GameObject;

class PanelToggle : public Component {
public:
    Ref<GameObject> panel;

    // Shows the panel when hidden, else hides it.
    void Toggle();

    SW_METHODS(PanelToggle, SW_METHOD(Toggle))
};

} // namespace sw
