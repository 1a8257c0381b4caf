#pragma once
// Scene data: the one place that registers every scene of the program, and its game art, with the
// runtime.

namespace sw {

class Runtime;

// The scene the program opens when none is asked for.
inline constexpr const char* kFirstScene = "Menu";

// Registers "Menu", "Game" and "Store", and the showcase scenes "Demo" and "Sprites", with the
// runtime's scenes, and the pictograms their UI shows with its UI.
void registerScenes(Runtime& runtime);

} // namespace sw
