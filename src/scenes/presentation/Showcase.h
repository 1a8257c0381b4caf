#pragma once
// The ship the menu and the shipwright show off: the player's ship model in parts, wearing the chosen
// colours through a LiveryLook.

namespace sw {

class GameObject;
class LiveryLook;

// Builds the model's parts under `root` and gives it a LiveryLook turning `degreesPerSecond`.
LiveryLook& showcaseShip(GameObject& root, float degreesPerSecond = 0);

} // namespace sw
