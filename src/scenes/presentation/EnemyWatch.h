#pragma once
// Danger the player can read at a glance, drawn over the play scene's view: a health bar over each
// damaged enemy ship near enough to matter, an arrow at the screen's edge towards an enemy that chases
// the ship from out of view, a hit marker when a ball strikes an enemy, and a short "Enemy ship!" cue
// the first time an enemy comes into chase range. Presentation only: it reads the enemy registry and
// the enemies' health and moves nothing but its own marks; its marks sit in the heads-up display and
// hide with it.

#include <vector>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class Camera;

class EnemyWatch : public Component {
public:
    // The marks of one enemy slot (slot k of Map::enemies).
    struct Marks {
        // The bar's root (placed over the ship) and its fill.
        Ref<GameObject> bar;
        Ref<Slider> health;
        // The edge arrow (an Arrow sprite, pointing up before it is turned).
        Ref<GameObject> arrow;
    };
    static constexpr const char* kCueWords = "Enemy ship!";

    // The views the marks follow: the first enabled one is the view on screen.
    std::vector<Ref<Camera>> cameras;
    std::vector<Marks> marks;
    Ref<GameObject> cue;
    Ref<GameObject> hitMarker;
    // The heads-up display's controls (and the minimap's camera) the edge arrows keep clear of.
    std::vector<Ref<GameObject>> keepClearOf;

    // A full-health enemy has this much health (its bar hides at full health).
    float fullHealth = 100;
    // Bars show within this distance of the ship, this high over the enemy's waterline.
    float barRange = 32;
    float barLift = 2.6f;
    // An enemy within this distance of the ship chases it (the enemy helm's chase band).
    float chaseRange = 15;
    // Edge arrows keep this far inside the canvas edges (canvas units).
    float edgeInset = 70;
    // How long the cue and the hit marker show (real seconds).
    float cueSeconds = 2.5f;
    float hitSeconds = 0.45f;

    void onStart() override;
    void onFrame() override;

private:
    void hideAll();
    std::vector<float> lastHealth_;
    bool cueGiven_ = false;
    float cueLeft_ = 0;
    float hitLeft_ = 0;
};

} // namespace sw
