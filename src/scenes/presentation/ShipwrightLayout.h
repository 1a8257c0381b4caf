#pragma once
// Fits the shipwright to the screen each frame, at any aspect from 4:3 to 21:9: the catalogue on the left
// of the safe area, three cards wide (the four hulls two by two), with the tab bar over it; the rest of
// the width, on the right, for the turning ship, which the camera turns to and comes near enough to show
// it large in the middle of that strip. The cards shrink to fit a narrow screen. Presentation only: it
// moves and sizes rectangles and moves the camera.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ui.h"
#include "scenes/presentation/Showcase.h"

namespace sw {

class Camera;

class ShipwrightLayout : public Component {
public:
    // The full card, and the smallest that still holds a card's swatch, name, price and button.
    static constexpr Vec2 kCardMax{260, 222};
    static constexpr Vec2 kCardMin{176, 198};
    static constexpr float kCardGap = 16;
    // The narrowest strip left for the ship beside the catalogue.
    static constexpr float kShowcaseMin = 280;

    // The tab bar, and the tab panels in tab order (each one's first child is its grid of cards).
    Ref<GameObject> tabBar;
    std::vector<Ref<GameObject>> panels;
    // The view of the slipway and the ship on it.
    Ref<Camera> camera;
    Ref<GameObject> ship;

    void onStart() override { fit(); }
    void onFrame() override { fit(); }
    // The canvas rectangle kept for the ship, right of the catalogue.
    const Rect& showcase() const { return showcase_; }

private:
    void fit();
    void frame(Camera& eye, const GameObject& boat, Vec2 canvasSize);
    Rect showcase_;
    // Where the camera stood as built: it keeps to the line from the ship through there.
    bool measured_ = false;
    Vec3 eyeFrom_;
    ShipSweep sweep_;
};

} // namespace sw
