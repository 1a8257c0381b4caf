#pragma once
// The ship the menu and the shipwright show off: the player's ship model in parts, wearing the chosen
// colours through a LiveryLook.

namespace sw {

class GameObject;
class LiveryLook;

// Builds the model's parts under `root` and gives it a LiveryLook turning `degreesPerSecond`.
LiveryLook& showcaseShip(GameObject& root, float degreesPerSecond = 0);

// What a ship's parts sweep as it turns about its root's vertical: the radius of the circle, and the
// heights of the keel and the masthead over the root (world units).
struct ShipSweep {
    float radius = 0;
    float low = 0;
    float high = 0;
};
ShipSweep sweepOf(const GameObject& root);

} // namespace sw
