#pragma once
// A small play fixture around the chart, cargo, market, voyage and banner piece of the play scene: the
// ship (no rigid body: tests place it), the outpost, a few islands, the heads-up display with its three
// deck buttons, and whatever buildTradeAndChart makes of them.

#include <utility>
#include <vector>

#include "chart/Map.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"
#include "scenes/art/Pictograms.h"
#include "scenes/game/GameParts.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "trade/Outpost.h"
#include "world/IslandSpawner.h"

namespace sw::test {

struct PlayWorld {
    Vec3 ship{0, 0, 0};
    Vec3 outpost{-30, 0, -30};
    // (slot of Map::islands, position); each one counts in IslandSpawner::islandsAmount.
    std::vector<std::pair<int, Vec3>> islands{{0, {20, 0, 20}}};
};

inline void buildPlayFixture(Scene& s, const PlayWorld& world) {
    GameObject& outpost = s.createObject("Outpost");
    outpost.transform().setPosition(world.outpost);
    outpost.addComponent<Outpost>();

    Map::islands.assign(20, Ref<GameObject>{});
    for (const auto& [slot, at] : world.islands) {
        GameObject& island = s.createObject("Island" + std::to_string(slot));
        island.setTag("Land");
        island.transform().setPosition(at);
        Map::islands[static_cast<std::size_t>(slot)] = &island;
        ++IslandSpawner::islandsAmount;
    }
    Map::enemies.assign(10, Ref<GameObject>{});

    GameObject& ship = s.createObject("Player");
    ship.setTag("Player");
    ship.transform().setPosition(world.ship);
    auto& player = ship.addComponent<Player>();
    GameObject& cannon = ship.createChild("Cannon");
    GameObject& hull = ship.createChild("Hull");

    GameObject& canvas = kit::canvas(s, "Canvas");
    GameObject& hud = kit::group(canvas, "HUD", kit::fill());
    player.HUD = &hud;
    player.mapButton = &kit::iconButton(hud, "MapButton", kit::topRight({-20, 264}, {92, 92}), player,
                                        "MapButton", pictogram::Map);
    player.inventoryButton = &kit::iconButton(hud, "InventoryButton", kit::topRight({-124, 264}, {92, 92}),
                                              player, "InventoryButton", pictogram::Chest);
    player.voyageButton = &kit::iconButton(hud, "VoyageButton", kit::topRight({-228, 264}, {92, 92}), player,
                                           "VoyageButton", pictogram::Compass);
    GameObject& sunk = kit::panel(canvas, "SunkPanel", kit::centre({0, 0}, {400, 300}), "Sunk");
    player.sunkUI = &sunk;

    GameSceneParts parts{
        s, ship, player, canvas, hud, sunk, outpost, {}, cannon, hull, Rect{-250, 18, 230, 230}};
    buildTradeAndChart(parts);
}

inline void buildPlayFixture(Scene& s) {
    buildPlayFixture(s, PlayWorld{});
}

inline Player& playerOf(Harness& h) {
    return *h.object("Player").getComponent<Player>();
}
inline Map& chartOf(Harness& h) {
    return *h.object("Chart").getComponent<Map>();
}

// Puts the ship where a test wants it; the chart sees it at its next frame step.
inline void placeShip(Harness& h, Vec3 at, float heading = 0) {
    Transform& t = h.object("Player").transform();
    t.setPosition(at);
    t.setRotation(Quat::euler(0, heading, 0));
}

} // namespace sw::test
