#pragma once
// The drawn face of a button whose touch area is larger than it (kit::paddedButton): it takes the
// pressed and the unavailable look of that button, as a button's own image does.

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class PressedFace : public Component {
public:
    Ref<Button> button;

    void onStart() override;
    void onFrame() override;

private:
    Color rest_ = Color::white();
    bool pressedLast_ = false;
};

} // namespace sw
