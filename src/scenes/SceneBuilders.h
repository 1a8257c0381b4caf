#pragma once
// The builders of the game's three scenes.

namespace sw {

class Scene;
class Scenes;

void buildMenuScene(Scene& scene);
void buildGameScene(Scene& scene);
void buildStoreScene(Scene& scene);

// Registers "Menu", "Game" and "Store".
void registerGameScenes(Scenes& scenes);

} // namespace sw
