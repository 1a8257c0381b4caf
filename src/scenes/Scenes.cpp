/*
 * Pairs scene names with the functions that build them, and gives the runtime's UI its pictograms.
 */
#include "scenes/Scenes.h"

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/art/Pictograms.h"

namespace sw {

void registerScenes(Runtime& runtime) {
    registerPictograms(runtime.ui());
    Scenes& scenes = runtime.scenes();
    scenes.add("Menu", buildMenuScene);
    scenes.add("Game", buildGameScene);
    scenes.add("Store", buildStoreScene);
    scenes.add("Demo", buildDemo);
    scenes.add("Sprites", buildSprites);
}

void extendGameScene(Scenes& scenes, std::function<void(Scene&)> extra) {
    // The lambda owns `extra`, so it outlives this call. It must hold a function: calling an empty
    // one throws std::bad_function_call.
    scenes.add("Game", [extra = std::move(extra)](Scene& scene) {
        buildGameScene(scene);
        extra(scene);
    });
}

} // namespace sw
