#pragma once
// Keeps a corner camera's viewport on its canvas rectangle whatever the window's aspect, and draws it
// only while the heads-up display is shown (a deck panel or the sunk panel hides both). Presentation only.

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

// Where a corner rectangle given against the top-right of the 1280x720 reference canvas sits from the
// right edge: a negative x is already an offset from that edge, otherwise it is a place on the reference.
float fromRightEdge(const Rect& area);

class CornerView : public Component {
public:
    CornerView(Rect area, GameObject& hud);
    void onStart() override { fit(); }
    void onFrame() override { fit(); }
    // The canvas rectangle the view fills, moved by `shift` canvas units (the safe-area layout sets it).
    Vec2 shift{};

private:
    void fit();
    Rect area_;
    Ref<GameObject> hud_;
};

} // namespace sw
