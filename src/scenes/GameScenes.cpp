/*
 * Registers three scene builders by name, leaving out the "Demo" and "Sprites" showcases.
 */
#include "platform/Scene.h"
#include "scenes/SceneBuilders.h"

namespace sw {

void registerGameScenes(Scenes& scenes) {
    scenes.add("Menu", buildMenuScene);
    scenes.add("Game", buildGameScene);
    scenes.add("Store", buildStoreScene);
}

} // namespace sw
