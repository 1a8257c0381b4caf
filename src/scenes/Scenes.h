#pragma once
// Scene data: registers every scene of the game with the runtime's registry.

namespace sw {

class Scenes;

// The scene the program opens when none is asked for.
inline constexpr const char* kFirstScene = "Menu";

void registerScenes(Scenes& scenes);

} // namespace sw
