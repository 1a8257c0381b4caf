/*
 * Restores the game's static fields by plain assignment, so that nothing set in one run carries
 * into the next. The assignments do not depend on each other, so their order is free. Instance
 * fields, such as the marker lists of a Map, are not touched.
 */
#include "core/GameState.h"

#include "chart/Map.h"
#include "core/PauseMenu.h"
#include "enemies/EnemyCombat.h"
#include "enemies/EnemySpawner.h"
#include "ship/Player.h"
#include "trade/Inventory.h"
#include "trade/Notifications.h"
#include "trade/OutpostStore.h"
#include "trade/Voyage.h"
#include "world/IslandSpawner.h"

namespace sw {

// Every class-wide field of the game, back to its process-start value. Keep this list complete.
void resetClassWideState() {
    Player::coins = 0;
    Player::health = 0;
    // The two map bounds start at -40 and 40, not at zero.
    Player::MapMinimum = -40;
    Player::MapMaximum = 40;
    Player::healing = false;

    PauseMenu::isPaused = false;

    EnemySpawner::amountOfEnemies = 0;
    EnemySpawner::enemyBoatNames.clear();
    EnemyCombat::aimingAtPlayer = false;

    IslandSpawner::shipwrecks.clear();
    // Map sizes its island marker list from this count at its first frame.
    IslandSpawner::islandsAmount = 0;
    IslandSpawner::shipwreckAmount = 0;

    Map::islands.clear();
    Map::enemies.clear();
    // A name left here would make the first sunk-ship check of the next Map remove that enemy's
    // marker.
    Map::sunkShip.clear();
    Map::player = nullptr;
    Map::outpost = nullptr;
    Map::soldItems = false;

    Notifications::displayVAN = false;
    Notifications::displayCFN = false;
    Notifications::displayVCN = false;
    Notifications::displaySLN = false;

    OutpostStore::sellIronChest = false;
    OutpostStore::sellBronzeChest = false;
    OutpostStore::sellSilverChest = false;
    OutpostStore::sellGoldChest = false;
    OutpostStore::sellPlatinumChest = false;
    OutpostStore::sellLegendaryChest = false;
    OutpostStore::itemSold = nullptr;
    OutpostStore::markedItems = {};
    OutpostStore::nearStore = false;

    Inventory::addingChestItem = false;
    Inventory::addingPlankItem = false;

    Voyage::chestsCollected = 0;
    Voyage::voyageComplete = false;
    Voyage::voyageActive = false;
    // Left true with voyageComplete false, this would make a new Map draw a waypoint before any
    // voyage was accepted.
    Voyage::voyageAccepted = false;
    Voyage::chestsSold = false;
}

} // namespace sw
