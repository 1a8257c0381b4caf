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
    // Over land the camera climbs and closes in a little, so islands and palms never fill the view, yet
    // it looks down no more steeply than about 35 degrees.
    float heightOverLand = 6.6f;
    float distanceOverLand = 6.0f;
    // How far round the camera's low place land counts (palms stand back from an island's shore).
    float landProbe = 3.0f;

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
