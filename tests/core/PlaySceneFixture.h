#pragma once
// A small play scene around the pause and livery piece: the ship with its sail, jib, cannon and hull
// renderers, the heads-up display, the sunk panel, and whatever buildPauseAndLivery makes of them.
// Registered as "Game", so Restart builds it afresh and the livery sees the play scene's name.

#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameParts.h"
#include "ship/Player.h"
#include "support/Harness.h"

namespace sw::test {

// The colour every livery part starts with, so a test sees whether the livery touched it.
inline constexpr Color kUnpainted{0.5f, 0.5f, 0.5f, 0.5f};

inline void buildPlaySceneFixture(Scene& s) {
    GameObject& ship = s.createObject("Player");
    ship.setTag("Player");
    auto& player = ship.addComponent<Player>();
    auto part = [&ship](const char* name) -> GameObject& {
        GameObject& o = ship.createChild(name);
        o.addComponent<MeshRenderer>(nullptr, Material{.color = kUnpainted});
        return o;
    };
    GameObject& mainSail = part("MainSail");
    GameObject& jib = part("Jib");
    GameObject& cannon = part("Cannon");
    GameObject& hull = part("Hull");
    GameObject& outpost = s.createObject("Outpost");

    GameObject& canvas = kit::canvas(s, "Canvas");
    GameObject& hud = kit::group(canvas, "HUD", kit::fill());
    player.HUD = &hud;
    GameObject& sunk = kit::panel(canvas, "SunkPanel", kit::centre({0, 0}, {600, 330}), "Sunk");
    player.sunkUI = &sunk;

    GameSceneParts parts{s, ship, player, canvas, hud, sunk, outpost, {&mainSail, &jib}, cannon, hull, {}};
    buildPauseAndLivery(parts);
}

// Sinks the fixture's ship, which shows the sunk panel.
inline void sinkShip(Harness& h) {
    h.object("Player").getComponent<Player>()->TakeDamage(1000);
}

// Makes the fixture the harness's "Game"; "Menu" and "Store" stay the game's own.
inline void usePlayFixture(Harness& h) {
    h.runtime().scenes().add("Game", buildPlaySceneFixture);
}

} // namespace sw::test
