#pragma once
// A fixed arrangement the renderer's tests read pixels from: two boxes that share one mesh, a panel
// with text and a corner view of its own colour. Load it with Harness::loadFixture.

namespace sw {
class Scene;
}

namespace sw::test {

void buildRenderFixture(Scene& scene);

// A view straight down onto the sea, the sun slanting in along +x at 45 degrees, and a box "Caster"
// floating 3 m over the water 3 m towards -x of the view's middle: its shadow falls on the water
// right under the camera, in the middle of the picture (x -1 to 1, z -0.5 to 0.5 on the water).
void buildShadowFixture(Scene& scene);

} // namespace sw::test
