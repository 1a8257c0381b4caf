#pragma once
// A showpiece ship (the menu's, the shipwright's) wearing the colours chosen at the shipwright, read from
// the saved profile each frame so a new choice shows at once, and turning slowly when asked. Presentation
// only: it reads the profile and paints its own renderers; the play scene's ship is dressed by the
// livery rule itself.

#include <vector>

#include "platform/Component.h"

namespace sw {

class MeshRenderer;

class LiveryLook : public Component {
public:
    std::vector<Ref<MeshRenderer>> sails;
    Ref<MeshRenderer> cannon;
    Ref<MeshRenderer> hull;
    // Turn of the object about the vertical, degrees per real second (0: stays put).
    float degreesPerSecond = 0;

    void onStart() override { onFrame(); }
    void onFrame() override;
};

} // namespace sw
