#pragma once
// Scene data: the one place that registers every scene of the program, and its game art, with the
// runtime.

#include <functional>

namespace sw {

class Runtime;
class Scene;
class Scenes;

// The scene the program opens when none is asked for.
inline constexpr const char* kFirstScene = "Menu";

// Registers "Menu", "Game" and "Store", and the showcase scenes "Demo" and "Sprites", with the
// runtime's scenes, and the pictograms their UI shows with its UI.
void registerScenes(Runtime& runtime);
// Registers "Game" again: built as registerScenes builds it, then handed to `extra` before its creation
// hooks run (a ghost ship beside the player, a recording of the player's track).
void extendGameScene(Scenes& scenes, std::function<void(Scene&)> extra);

} // namespace sw
