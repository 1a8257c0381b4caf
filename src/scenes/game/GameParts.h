#pragma once
// The play scene "Game" is built in pieces, one per subsystem; GameScene.cpp builds the world, the
// ship and the heads-up display and hands them to the other pieces through this.

#include <vector>

#include "platform/Scene.h"
#include "platform/Ui.h"

namespace sw {

class Player;
class Camera;

struct GameSceneParts {
    Scene& scene;
    // The player's ship (named and tagged "Player") and its component.
    GameObject& ship;
    Player& player;
    // The full-screen canvas of the play scene and the heads-up display group inside it (Player::HUD).
    GameObject& canvas;
    GameObject& hud;
    // The panel shown when the ship has sunk; its buttons are added by the pause piece.
    GameObject& sunkPanel;
    // The outpost's root object.
    GameObject& outpost;
    // The livery: the ship's sail objects, its cannon and its hull, each with a white MeshRenderer.
    std::vector<GameObject*> sails;
    GameObject& cannon;
    GameObject& hull;
    // Where the minimap corner sits on the canvas, for the chart piece to fill: x is measured from the
    // canvas's right edge (negative), y from its top, in canvas units.
    Rect minimapArea;
};

// The marks over the view (enemy health bars, chase arrows, hit marker, enemy cue) as the first layer
// of `hud`, following the first enabled of `views`, and the red hit flash over `canvas`.
void buildDangerMarks(GameObject& canvas, GameObject& hud, std::vector<Ref<Camera>> views);

// Chart, cargo, market, voyages, banners and the minimap camera. Sets Player::MapUI, inventoyUI,
// voyageUI and storePanel.
void buildTradeAndChart(GameSceneParts& parts);
// Pause and help panels, the pause button, the sunk panel's buttons and the ship's livery.
void buildPauseAndLivery(GameSceneParts& parts);
// The daily voyage's timer and result card on `hud`; after the chart and trade pieces, whose panels and
// banners the card gives way to.
void buildDailyCard(GameSceneParts& parts);
// The first-voyage guide's hints over the heads-up display; after the other pieces, whose controls the
// hints point at.
void buildGuide(GameSceneParts& parts);

} // namespace sw
