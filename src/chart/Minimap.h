#pragma once
// The minimap camera: keeps its own height and orientation and stands over the ship, so the corner
// view looks down on the ship with north always up.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class Minimap : public Component {
public:
    // Scene reference: the player's ship, whose position the camera follows.
    Ref<GameObject> player;

    void onFrame() override;
};

} // namespace sw
