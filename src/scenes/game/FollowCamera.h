#pragma once
// Keeps the main camera behind and above the ship, easing after it so turns feel smooth. Presentation
// only: it moves nothing but its own camera.

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class FollowCamera : public Component {
public:
    Ref<GameObject> target;
    float distanceBehind = 7.5f;
    float height = 4.2f;
    float lookAhead = 2.5f;
    // How quickly the camera catches up (1/s).
    float stiffness = 3.5f;

    void onStart() override;
    void onFrame() override;

private:
    Vec3 desired() const;
    Vec3 focus() const;
};

} // namespace sw
