#pragma once
// Fits the play scene's heads-up display to the screen each frame: the display and the minimap inside
// the screen's safe area, the banners below the coins where the screen is too narrow for them between
// the corners (and inside a deck panel while one is open); a portrait screen, where the scene's ScreenFit
// shows the turn hint, pauses the game under it. Presentation only: the one thing it does to play is press
// the pause button, as a player would, when the screen turns to portrait.

#include <vector>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class CornerView;

class HudLayout : public Component {
public:
    Ref<GameObject> hud;
    Ref<CornerView> minimap;
    Ref<GameObject> banners;
    Ref<Button> pauseButton;
    // The banners' place at the top centre, and where they go on a narrow screen.
    Vec2 bannersTop{0, 10};
    Vec2 bannersNarrow{-20, 176};
    // Canvases narrower than this have no room for the banners between the top corners.
    float narrowWidth = 1190;
    // Deck panels the banners sit inside while one is shown (the first shown wins), near its top and
    // clear of its close mark, this far inside its edges.
    std::vector<Ref<GameObject>> panels;
    float bannersInset = 12;

    void onStart() override { fit(); }
    void onFrame() override { fit(); }
    bool portrait() const { return portrait_; }

private:
    void fit();
    void bannersOverPanel(RectTransform& banners);
    bool portrait_ = false;
};

} // namespace sw
