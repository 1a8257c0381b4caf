/*
 * Places the islands and then the wrecks once, at creation, inside the bounds taken from `Player`.
 * Each attempt draws one point and gives it up if it is crowded, without a second try. What is
 * placed becomes a child of this object and is recorded in a class-wide registry: islands by
 * attempt number, wrecks by a running count.
 */
#include "world/IslandSpawner.h"

#include <string>

#include "chart/Map.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "ship/Player.h"

namespace sw {

namespace {
constexpr int kIslandAttempts = 15;
constexpr int kWreckAttempts = 5;
constexpr std::size_t kIslandSlots = 20;
constexpr std::size_t kWreckSlots = 5;
// The raw collider count at which a point counts as crowded.
constexpr std::size_t kCrowded = 2;
} // namespace

void IslandSpawner::onCreate() {
    mapMin = Player::MapMinimum;
    mapMax = Player::MapMaximum;
    // Replaces whatever the registry held with empty references, so slots no attempt fills read as
    // null. With 15 attempts for 20 slots, the last five always do.
    Map::islands.assign(kIslandSlots, Ref<GameObject>{});
    shipwrecks.assign(kWreckSlots, Ref<GameObject>{});
    // The counter is a member because `SpawnIsland` uses it as the slot to fill.
    for (i = 0; i < kIslandAttempts; ++i) {
        SpawnIsland();
    }
    for (j = 0; j < kWreckAttempts; ++j) {
        SpawnShipwreck();
    }
}

// Fills both points even when it returns false, so callers must test the result before using
// `location`.
bool IslandSpawner::drawFreePoint(Vec3& location, Vec3& check) {
    float x = worldRandom().range(mapMin, mapMax);
    float z = worldRandom().range(mapMin, mapMax);
    location = {x, 0, z};
    check = {x, 2, z};
    return physics().overlapSphere(check, checkRadius).size() <= kCrowded;
}

void IslandSpawner::SpawnIsland() {
    if (!drawFreePoint(islandLocation, islandLocationCheck)) {
        return;
    }
    GameObject& copy = gameObject().scene().instantiate(islandTemplate, islandLocation, Quat::identity());
    island = Ref<GameObject>(copy);
    // The first child is stretched, not the island itself; a template without children keeps its
    // own size.
    if (copy.transform().childCount() > 0) {
        float a = worldRandom().range(3.0f, 4.0f);
        float b = worldRandom().range(3.0f, 4.0f);
        copy.transform().child(0).transform().setLocalScale({a, b, 3});
    }
    copy.transform().setParent(&gameObject(), true);
    // Indexed by attempt, so a dropped attempt leaves a gap: if attempt 3 fails, slot 3 stays null
    // and attempt 4 fills slot 4. Readers must expect null slots.
    Map::islands[static_cast<std::size_t>(i)] = island;
    ++islandsAmount;
}

void IslandSpawner::SpawnShipwreck() {
    if (!drawFreePoint(shipwreckLocation, shipwreckLocationCheck)) {
        return;
    }
    GameObject& copy = gameObject().scene().instantiate(shipwreckTemplate, shipwreckLocation, Quat::identity());
    shipwreck = Ref<GameObject>(copy);
    float p = static_cast<float>(worldRandom().range(0, 10));
    float y = static_cast<float>(worldRandom().range(0, 360));
    float r = static_cast<float>(worldRandom().range(0, 10));
    copy.transform().setEulerAngles({p, y, r});
    copy.transform().setParent(&gameObject(), true);
    // The way out of every play scene resets the count, so it always has a slot; a count left over
    // by a scene loaded some other way must still never write past the registry.
    if (shipwreckAmount < 0 || shipwreckAmount >= static_cast<int>(shipwrecks.size())) {
        runtime().programmerError("IslandSpawner: no wreck slot " + std::to_string(shipwreckAmount) +
                                  " (the wreck count was not reset when the last play scene was left)");
        return;
    }
    // Indexed by wrecks placed, unlike the islands: counting from 0, if the second attempt is
    // dropped, the third fills slot 1.
    shipwrecks[static_cast<std::size_t>(shipwreckAmount)] = shipwreck;
    ++shipwreckAmount;
}

} // namespace sw
