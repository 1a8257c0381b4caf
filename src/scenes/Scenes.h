#pragma once
// Scene data: the one place that registers every scene of the program with the runtime's registry.

namespace sw {

class Scenes;

// The scene the program opens when none is asked for.
inline constexpr const char* kFirstScene = "Menu";

// Registers "Menu", "Game" and "Store", and the showcase scenes "Demo" and "Sprites".
void registerScenes(Scenes& scenes);

} // namespace sw
