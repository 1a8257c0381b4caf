#pragma once
// Shows the hull's health on a slider.

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class HealthBar : public Component {
public:
    Ref<Slider> slider;

    // The slider's maximum becomes `health`, then its value.
    void SetMaxHealth(float health);
    void SetHealth(float health);
};

} // namespace sw
