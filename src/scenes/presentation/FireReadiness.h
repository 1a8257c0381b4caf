#pragma once
// Whether FIRE has anything to fire, on the button itself: a badge on its rim counts the cannonballs
// left; at none the button greys, its badge turns red, and a press shakes the badge, so an empty gun never
// looks ready. Presentation only: it reads the ship's ammunition and the button's presses and changes
// nothing but the look of the button and its badge; the button still calls the ship as before.

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class Player;

class FireReadiness : public Component {
public:
    Ref<Player> player;
    // The badge's backing (a disc) and its number.
    Ref<Image> badge;
    Ref<Text> count;
    // The button's own icon and caption, greyed with it.
    Ref<Image> icon;
    Ref<Text> caption;
    // The button's face when empty, and the badge's colours when loaded and when empty.
    Color emptyFace = Color::rgb8(96, 100, 110, 235);
    Color badgeLoaded = Color::rgb8(22, 44, 80, 240);
    Color badgeEmpty = Color::rgb8(214, 52, 44);
    // How long a press on the empty gun shakes the badge (real seconds).
    float shakeSeconds = 0.4f;

    // Takes the looks of the loaded button from the scene.
    void onStart() override;
    // Follows the ammunition and the presses.
    void onFrame() override;
    bool empty() const { return empty_; }

private:
    Color face_ = Color::white();
    Color iconColor_ = Color::white();
    Color captionColor_ = Color::white();
    Vec2 badgeAt_{};
    bool empty_ = false;
    int clicks_ = 0;
    float shakeLeft_ = 0;
};

} // namespace sw
