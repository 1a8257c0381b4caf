#pragma once
// The showcase scenes: "Demo", "RenderFixture" and "Sprites" (DemoScene.cpp). The game's own scenes,
// "Menu", "Game" and "Store", are registered by registerGameScenes (SceneBuilders.h).

namespace sw {

class Scenes;

// The scene the program opens when none is asked for.
inline constexpr const char* kFirstScene = "Menu";

void registerScenes(Scenes& scenes);

} // namespace sw
