#pragma once
// Keeps up to two enemy ships at sea: launches them at random free points, ten seconds after the play
// scene loads and ten seconds after the live counter falls below two.

#include <string>
#include <vector>

#include "platform/ClassWide.h"
#include "platform/Scene.h"

namespace sw {

class EnemySpawner : public Component {
public:
    // Enemy ships counted as afloat in the current play scene.
    SW_CLASS_WIDE(int, amountOfEnemies, 0);
    // One name slot per enemy ship: "sunk" when free, else "Enemy0" / "Enemy1".
    SW_CLASS_WIDE(std::vector<std::string>, enemyBoatNames);

    TemplateRef enemyTemplate;
    Ref<GameObject> enemy;
    Vec3 enemyLocation{};
    Vec3 enemyLocationCheck{};
    float checkRadius = 4;
    int i = 0;
    std::string enemyName = "Enemy";
    float mapMin = 0;
    float mapMax = 0;
    bool spawningEnemy = false;

    void onCreate() override;
    void onFrame() override;
    void SpawnEnemy();

    SW_METHODS(EnemySpawner, SW_METHOD(SpawnEnemy))
};

} // namespace sw
