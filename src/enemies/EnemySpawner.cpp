#include "enemies/EnemySpawner.h"

#include "chart/Map.h"
#include "core/Names.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "ship/Player.h"

namespace sw {

namespace {
constexpr float kLaunchDelay = 10;
constexpr int kShips = 2;
constexpr std::size_t kEnemySlots = 10;
} // namespace

void EnemySpawner::onCreate() {
    enemyBoatNames.assign(kShips, names::kSunk);
    mapMin = Player::MapMinimum;
    mapMax = Player::MapMaximum;
    Map::enemies.assign(kEnemySlots, Ref<GameObject>{});
    // The live counter counts the ships of this play scene only; a count carried over from an earlier
    // scene would leave the fleet short for good.
    amountOfEnemies = 0;
    for (i = 0; i < kShips; ++i) {
        invoke("SpawnEnemy", kLaunchDelay);
    }
}

void EnemySpawner::onFrame() {
    if (amountOfEnemies > 1 || spawningEnemy) {
        return;
    }
    spawningEnemy = true;
    log().info("less than 2 enemies");
    invoke("SpawnEnemy", kLaunchDelay);
}

void EnemySpawner::SpawnEnemy() {
    float x = random().range(mapMin, mapMax);
    float z = random().range(mapMin, mapMax);
    enemyLocation = {x, 0, z};
    enemyLocationCheck = {x, 2, z};
    if (physics().overlapSphere(enemyLocationCheck, checkRadius).size() >= 2) {
        spawningEnemy = false;
        return;
    }
    log().info("spawning new enemy");
    int slot = -1;
    if (enemyBoatNames[0] == names::kSunk) {
        slot = 0;
    } else if (enemyBoatNames[1] == names::kSunk) {
        slot = 1;
    }
    // With no free slot no ship is made, and the flag is cleared so that the spawner keeps trying.
    if (slot < 0) {
        spawningEnemy = false;
        return;
    }
    std::string name = enemyName + std::to_string(slot);
    enemyBoatNames[static_cast<std::size_t>(slot)] = name;
    GameObject& ship = gameObject().scene().instantiate(enemyTemplate, enemyLocation, Quat::identity());
    ship.setName(name);
    enemy = Ref<GameObject>(ship);
    Map::enemies[static_cast<std::size_t>(slot)] = enemy;
    ++amountOfEnemies;
    spawningEnemy = false;
}

} // namespace sw
