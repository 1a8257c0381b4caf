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
    // Over land the camera climbs and closes in, so islands and palms never fill the view.
    float heightOverLand = 7.5f;
    float distanceOverLand = 5.0f;

    void onStart() override;
    void onFrame() override;

private:
    // Where the camera wants to be, at a lift from 0 (over water) to 1 (over land).
    Vec3 desired(float lift) const;
    Vec3 heading() const;
    bool overLand(Vec3 at) const;
    // 0 over open water, 1 over land, eased between.
    float lift_ = 0;
    Vec3 focus() const;
};

} // namespace sw
