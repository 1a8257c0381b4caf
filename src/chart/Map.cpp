#include "chart/Map.h"

#include <algorithm>
#include <vector>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "trade/Inventory.h"
#include "trade/Notifications.h"
#include "trade/OutpostStore.h"
#include "trade/Voyage.h"
#include "world/IslandSpawner.h"

namespace sw {

namespace {

// 5 world units: how close the ship's marker must come to the waypoint or the outpost marker.
constexpr float kReach = 25;
constexpr float kSunkCheckSeconds = 1;
constexpr float kNextWaypointSeconds = 1;
constexpr const char* kEnemyNames[2] = {"Enemy0", "Enemy1"};

// The bounds check lets a registry that is still empty or shorter than two read as "no ship".
GameObject* enemyShip(std::size_t slot) {
    return slot < Map::enemies.size() ? Map::enemies[slot].get() : nullptr;
}

} // namespace

// First frame ----------------------------------------------------------------------------------------

void Map::onStart() {
    // A negative count is raised to 0 first, since cast to size_t it would ask for a huge list.
    mapIslands.assign(static_cast<std::size_t>(std::max(IslandSpawner::islandsAmount, 0)), nullptr);
    // Both slots must exist before InstantiateEnemy and checkForSunkShips, which index 0 and 1
    // without a check.
    mapEnemyClone.assign(2, nullptr);
    InstantiatePlayer();
    InstantiateOutpost();
    InstantiateIsland();
    InstantiateEnemy();
    checkForSunkShips();
}

void Map::InstantiatePlayer() {
    if (GameObject* ship = player.get()) {
        mapPlayerClone = Ref<GameObject>(placeMarker(mapPlayerTemplate, chartPosition(*ship)));
    }
}

void Map::InstantiateOutpost() {
    if (GameObject* o = outpost.get()) {
        iMapOutpost = Ref<GameObject>(placeMarker(mapOutpost, chartPosition(*o)));
    }
}

void Map::InstantiateIsland() {
    for (const Ref<GameObject>& slot : islands) {
        GameObject* island = slot.get();
        if (!island) {
            continue;
        }
        GameObject* marker = placeMarker(mapIsland, chartPosition(*island));
        if (marker) {
            float angle = static_cast<float>(worldRandom().range(0, 360));
            marker->transform().setLocalEulerAngles({0, 0, angle});
        }
        // islandsAmount counts every island placed since the process started, so the list is long
        // enough in play; a scene whose islands bypassed the spawner still gets all its markers.
        if (static_cast<std::size_t>(i) >= mapIslands.size()) {
            mapIslands.resize(static_cast<std::size_t>(i) + 1);
        }
        mapIslands[static_cast<std::size_t>(i)] = Ref<GameObject>(marker);
        ++i;
    }
}

// Runs at the start and again every frame. An empty marker slot counts as free, and a free slot
// gets a marker once its ship exists; clearing the flag keeps a ship from getting a second marker
// while the first one stands.
void Map::InstantiateEnemy() {
    if (!mapEnemyClone[0]) {
        mapEnemy1Free = true;
    }
    if (!mapEnemyClone[1]) {
        mapEnemy2Free = true;
    }
    if (GameObject* ship = enemyShip(0); ship && mapEnemy1Free) {
        mapEnemy1Free = false;
        mapEnemyClone[0] = Ref<GameObject>(placeMarker(mapEnemy, chartPosition(*ship)));
    }
    if (GameObject* ship = enemyShip(1); ship && mapEnemy2Free) {
        mapEnemy2Free = false;
        mapEnemyClone[1] = Ref<GameObject>(placeMarker(mapEnemy, chartPosition(*ship)));
    }
}

void Map::checkForSunkShips() {
    if (!sunkShip.empty()) {
        for (std::size_t slot = 0; slot < 2; ++slot) {
            GameObject* marker = mapEnemyClone[slot].get();
            if (sunkShip == kEnemyNames[slot] && marker) {
                destroy(*marker);
            }
        }
    }
    // Stands outside the test so that the check goes on while no ship has sunk yet.
    invoke("checkForSunkShips", kSunkCheckSeconds);
}

// Frame step -----------------------------------------------------------------------------------------

void Map::onFrame() {
    // The sale flag is used up here, before the test below, so a voyage accepted by this frame can
    // get its waypoint at once.
    if (soldItems) {
        soldItems = false;
        waypointSet = false;
    }
    if (Voyage::voyageAccepted && !waypointSet) {
        SetWaypoint();
    }
    // Both tests measure the ship's marker where the previous step left it.
    AtWaypoint();
    AtOutpost();
    UpdatePlayerPosition();
    UpdateEnemyPosition();
}

void Map::SetWaypoint() {
    if (Voyage::voyageComplete) {
        return;
    }
    // One island marker at random, drawn among the markers on the chart: the list also holds the
    // empty places of islands from earlier seas (its length counts every island since the process
    // started), and drawing among those would make the voyages of a sea depend on what was played
    // before it.
    std::vector<GameObject*> present;
    for (const Ref<GameObject>& m : mapIslands) {
        if (GameObject* marker = m.get()) {
            present.push_back(marker);
        }
    }
    // With no island marker on the chart there is nothing to draw; the next frame step tries again.
    if (present.empty()) {
        return;
    }
    GameObject* island =
        present[static_cast<std::size_t>(worldRandom().range(0, static_cast<int>(present.size())))];
    waypointSet = true;
    iMapWaypoint = Ref<GameObject>(placeMarker(mapWaypoint, island->transform().localPosition()));
}

void Map::AtWaypoint() {
    if (!Voyage::voyageAccepted || Voyage::voyageComplete) {
        return;
    }
    GameObject* waypoint = iMapWaypoint.get();
    GameObject* ship = mapPlayerClone.get();
    if (!waypoint || !ship) {
        return;
    }
    // Chart height counts too: a ship 3 world units away at equal height is 15 chart units off and
    // arrives, while 5 units away gives 25 and does not.
    if (distance(ship->transform().localPosition(), waypoint->transform().localPosition()) >= kReach) {
        return;
    }
    destroy(*waypoint);
    Inventory::addItems("chest");
    ++Voyage::chestsCollected;
    log().info("waypointset 2");
    Notifications::displayCFN = true;
    // waypointSet stays true after a chest, so onFrame draws no replacement; this delayed call is
    // what continues the voyage.
    invoke("SetWaypoint", kNextWaypointSeconds);
}

void Map::AtOutpost() {
    GameObject* ship = mapPlayerClone.get();
    GameObject* o = iMapOutpost.get();
    // Written every frame, so a missing ship or outpost marker turns the flag off instead of
    // leaving an old value.
    OutpostStore::nearStore =
        ship && o && distance(ship->transform().localPosition(), o->transform().localPosition()) < kReach;
}

void Map::UpdatePlayerPosition() {
    GameObject* marker = mapPlayerClone.get();
    GameObject* ship = player.get();
    if (!marker || !ship) {
        return;
    }
    marker->transform().setLocalPosition(chartPosition(*ship));
    // Swapping y and z mirrors the axes, which reverses the sense of a turn: a heading of 90
    // becomes a chart angle of -90.
    marker->transform().setLocalEulerAngles({0, 0, -heading(*ship)});
}

void Map::UpdateEnemyPosition() {
    // Comes first so that a ship which appeared after the first frame has its marker before the
    // loop moves it.
    InstantiateEnemy();
    for (std::size_t slot = 0; slot < 2; ++slot) {
        GameObject* marker = mapEnemyClone[slot].get();
        GameObject* ship = enemyShip(slot);
        if (marker && ship) {
            marker->transform().setLocalPosition(chartPosition(*ship));
            marker->transform().setLocalEulerAngles({0, 0, -heading(*ship)});
        }
    }
}

// Markers --------------------------------------------------------------------------------------------

Vec3 Map::chartPosition(const GameObject& o) const {
    Vec3 p = o.transform().position() * static_cast<float>(mapScale);
    return {p.x, p.z, p.y};
}

GameObject* Map::placeMarker(const TemplateRef& marker, Vec3 chartPos) {
    if (!marker) {
        runtime().programmerError("Map: missing marker template");
        return nullptr;
    }
    GameObject& copy =
        gameObject().scene().instantiate(marker, Vec3::zero(), Quat::identity(), mapBackground.get());
    // Set after the copy has its parent, because the chart position is local to the background.
    copy.transform().setLocalPosition(chartPos);
    return &copy;
}

} // namespace sw
