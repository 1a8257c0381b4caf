/*
 * Passes health values on to the slider, and does nothing while no slider is set.
 */
#include "ship/HealthBar.h"

namespace sw {

void HealthBar::SetMaxHealth(float health) {
    if (Slider* s = slider.get()) {
        s->maxValue = health;
        s->value = health;
    }
}

void HealthBar::SetHealth(float health) {
    if (Slider* s = slider.get()) {
        s->value = health;
    }
}

} // namespace sw
