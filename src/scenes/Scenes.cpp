#include "scenes/Scenes.h"

#include "platform/Scene.h"
#include "scenes/SceneBuilders.h"

namespace sw {

void registerScenes(Scenes& scenes) {
    scenes.add("Menu", buildMenuScene);
    scenes.add("Game", buildGameScene);
    scenes.add("Store", buildStoreScene);
    scenes.add("Demo", buildDemo);
    scenes.add("Sprites", buildSprites);
}

void extendGameScene(Scenes& scenes, std::function<void(Scene&)> extra) {
    scenes.add("Game", [extra = std::move(extra)](Scene& scene) {
        buildGameScene(scene);
        extra(scene);
    });
}

} // namespace sw
