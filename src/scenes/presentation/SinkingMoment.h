#pragma once
// The moment the player's ship goes down, told in order: the ship rolls over and sinks in full view
// (seen from behind even when the aiming view was on), the crosshair goes, and only then does the sunk
// panel fade in over the wreck, with a line saying what went down with her: the hold's chests and planks
// and the voyage under way, remembered from the last frame she was afloat. Presentation only: it reads
// the ship, the hold and the voyage and changes nothing but looks (the panel's and the crosshair's
// colours, the line's words, a camera of its own); the panel and its buttons work as soon as the ship
// sinks, whatever they look like.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class Camera;
class Inventory;
class Player;
class Voyage;

class SinkingMoment : public Component {
public:
    // When the panel starts to show after the sinking, and when it is whole (real seconds).
    static constexpr float kPanelFrom = 1.4f;
    static constexpr float kPanelFull = 2.3f;

    // What the hold and the voyage held.
    struct Cargo {
        int chests = 0;
        int planks = 0;
        // A voyage had been accepted: how many chests it asked for and how many were found.
        bool voyage = false;
        bool voyageComplete = false;
        int found = 0;
        int asked = 0;
    };
    // The line for the panel: what went down, and that the coins are kept.
    static std::string lostWords(const Cargo& lost);

    Ref<Player> player;
    Ref<GameObject> panel;
    Ref<Text> lost;

    // Finds the hold and the voyage, and makes the view that shows the sinking when the aiming view was on.
    void onStart() override;
    void onFrame() override;

    // What went down, once the ship has sunk; how far the panel has faded in, 0 to 1.
    const Cargo& lostCargo() const { return cargo_; }
    float panelShown() const { return shown_; }

private:
    Cargo look() const;
    void fade(float amount);

    Ref<Inventory> hold_;
    Ref<Voyage> voyage_;
    Ref<Camera> sinkView_;
    Cargo cargo_;
    bool sunk_ = false;
    float since_ = 0;
    float shown_ = 1;
    // The panel's pieces and how opaque the scene made each.
    struct Piece {
        Ref<Image> image;
        Ref<Text> text;
        float alpha = 1, outlineAlpha = 1;
    };
    std::vector<Piece> pieces_;
};

} // namespace sw
