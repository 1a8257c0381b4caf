#pragma once
// Keeps a scene's interface on the screen, in every scene: what was built against an edge of the
// canvas moves in by the screen's safe-area inset on that side (a notch, a home bar), and a portrait
// screen, which none of the game's layouts fits, shows the turn hint over everything in their place.
// Presentation only: it moves rectangles and shows the hint, nothing else.

#include <vector>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class ScreenFit : public Component {
public:
    // The one wording of the hint, for the page and the game alike (the page shows none of its own).
    static constexpr const char* kTurnWords = "Turn your device sideways to play";

    Ref<GameObject> portraitHint;

    // Keeps `o` clear of the insets at the edge its anchor holds it to, from where it was built.
    void keepInside(GameObject& o);

    void onStart() override { fit(); }
    void onFrame() override { fit(); }
    bool portrait() const { return portrait_; }

private:
    struct Held {
        Ref<RectTransform> rect;
        Vec2 built;
    };
    void fit();
    std::vector<Held> held_;
    bool portrait_ = false;
};

} // namespace sw
