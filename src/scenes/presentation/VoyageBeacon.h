#pragma once
// Shows where the voyage leads without opening the chart: a tall soft column over the waypoint's island
// (over the outpost once the voyage is complete), its ring on the minimap, and a star pin over it on
// the screen that stays at the screen's edge while the goal is out of view. Presentation only: it reads
// the chart's waypoint marker and the voyage's state, and moves nothing but itself and its pin.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class Camera;
class Map;

class VoyageBeacon : public Component {
public:
    enum class Goal { None, Waypoint, Outpost };

    Ref<Map> chart;
    // The views the pin follows: the first enabled one is the view on screen.
    std::vector<Ref<Camera>> cameras;
    // The pin on the heads-up display (hidden with it) and the children that draw the beacon.
    Ref<GameObject> pin;
    Ref<GameObject> marks;
    // The heads-up display's controls (and the minimap's camera) the pin keeps clear of.
    std::vector<Ref<GameObject>> keepClearOf;
    Color waypointColor = Color::rgb8(255, 210, 64);
    Color outpostColor = Color::rgb8(120, 230, 140);
    // The pin keeps this far inside the canvas edges, and floats this high over the goal.
    float edgeInset = 64;
    float pinLift = 7;

    void onStart() override { follow(); }
    void onFrame() override { follow(); }
    Goal goal() const { return goal_; }

private:
    void follow();
    Goal goal_ = Goal::None;
};

} // namespace sw
