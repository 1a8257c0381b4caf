/*
 * Copies the ship's yaw into the rotation of its own rectangle each frame, and does nothing while
 * either is missing.
 */
#include "scenes/presentation/HeadingMark.h"

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace sw {

HeadingMark::HeadingMark(GameObject& ship) : ship_(&ship) {
}

void HeadingMark::onFrame() {
    auto* rect = gameObject().getComponent<RectTransform>();
    if (GameObject* ship = ship_.get(); rect && ship) {
        rect->desc.rotation = ship->transform().eulerAngles().y;
    }
}

} // namespace sw
