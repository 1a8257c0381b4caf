#pragma once
// The ship's arrow at the centre of the minimap, turned to its heading: from high above the hull is
// small, and the camera keeps the ship in the middle. Presentation only.

#include "platform/Component.h"

namespace sw {

class HeadingMark : public Component {
public:
    explicit HeadingMark(GameObject& ship);
    void onFrame() override;

private:
    Ref<GameObject> ship_;
};

} // namespace sw
