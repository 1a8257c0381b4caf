/*
 * Pairs five scene names with the functions that build them.
 */
#include "scenes/Scenes.h"

#include "platform/Scene.h"
#include "scenes/SceneBuilders.h"

namespace sw {

void registerScenes(Scenes& scenes) {
    // Must stay equal to kFirstScene, the default scene.
    scenes.add("Menu", buildMenuScene);
    scenes.add("Game", buildGameScene);
    scenes.add("Store", buildStoreScene);
    scenes.add("Demo", buildDemo);
    scenes.add("Sprites", buildSprites);
}

} // namespace sw
