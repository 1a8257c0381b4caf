#pragma once
// A fixed arrangement the renderer's tests read pixels from: two boxes that share one mesh, a panel
// with text and a corner view of its own colour. Load it with Harness::loadFixture.

namespace sw {
class Scene;
}

namespace sw::test {

void buildRenderFixture(Scene& scene);

} // namespace sw::test
