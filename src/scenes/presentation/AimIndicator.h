#pragma once
// Shows that the aiming view is on: the AIM button lights up while it is, and a hint over the thumb
// buttons says how to leave it. Presentation only: it reads the ship's aiming flag and changes nothing
// but the look of the button and whether its hint shows.

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class Player;

class AimIndicator : public Component {
public:
    static constexpr const char* kLeaveWords = "Tap AIM to leave";

    Ref<Player> player;
    // The button's icon and caption, and the hint shown while aiming.
    Ref<Image> icon;
    Ref<Text> caption;
    Ref<GameObject> hint;
    // While this shows (a guide hint, which says more), the hint gives way to it.
    Ref<GameObject> givesWayTo;
    // The lit face and what is drawn on it.
    Color litFace = Color{0.96f, 0.70f, 0.22f, 1};
    Color litMarks = Color{0.10f, 0.12f, 0.18f, 1};
    Color litOutline = Color{1, 1, 1, 1};

    // Takes the looks of the unlit button from the scene.
    void onStart() override;
    void onFrame() override;
    bool lit() const { return lit_; }

private:
    Color face_ = Color::white(), outline_ = Color::white(), icon_ = Color::white(),
          caption_ = Color::white();
    float outlineWidth_ = 0;
    bool captionShadow_ = true;
    bool lit_ = false;
};

} // namespace sw
