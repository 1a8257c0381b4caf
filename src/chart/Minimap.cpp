/*
 * Each frame, moves its object to the ship's x and z, leaving it in place without a ship.
 */
#include "chart/Minimap.h"

#include "platform/GameObject.h"

namespace sw {

void Minimap::onFrame() {
    const GameObject* ship = player.get();
    if (!ship) {
        return;
    }
    Vec3 at = ship->transform().position();
    transform().setPosition({at.x, transform().position().y, at.z});
}

} // namespace sw
