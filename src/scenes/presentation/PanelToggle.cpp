/*
 * Flips a panel's own active flag whenever its button method runs.
 */
#include "scenes/presentation/PanelToggle.h"

#include "platform/GameObject.h"

namespace sw {

void PanelToggle::Toggle() {
    if (GameObject* p = panel.get()) {
        p->setActive(!p->activeSelf());
    }
}

} // namespace sw
