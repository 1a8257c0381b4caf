#pragma once
// Sailing the player's ship in scene tests through the keys a player uses: W for thrust, A and D to
// turn towards a point.

#include <cmath>
#include <functional>

#include "support/Harness.h"

namespace sw::test {

// Signed angle in degrees from the ship's bow to the direction of `target`: positive when the target
// lies clockwise (seen from above), which D turns towards.
float bearingTo(GameObject& ship, Vec3 target);

// Holds A or D for one frame to turn the bow towards `target` (within `tolerance` degrees), W when
// `thrust`; releases the keys it does not need.
void steerOneFrame(Harness& h, GameObject& ship, Vec3 target, bool thrust, float tolerance = 2);

// Sails towards a moving or fixed target until `done` holds or `seconds` of game time pass; returns
// whether `done` held. Keys are released at the end.
bool sailUntil(Harness& h, GameObject& ship, const std::function<Vec3()>& target, const std::function<bool()>& done,
               double seconds, bool thrust = true);

// As sailUntil, but follows a path planned on the navigation mesh round islands, replanned every game
// second; the ship steers for each corner in turn and finally for `goal` itself.
bool sailAlongPath(Harness& h, GameObject& ship, const std::function<Vec3()>& goal, const std::function<bool()>& done,
                   double seconds);

void releaseHelm(Harness& h);

// Brings both enemy ships into the chase band of the player's ship, one on each side ahead, so that
// they chase, face it and fire (benchmarks and tests of a fight).
void gatherEnemies(Harness& h);

} // namespace sw::test
