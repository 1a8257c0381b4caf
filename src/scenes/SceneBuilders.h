#pragma once
// The builders of every scene; scenes/Scenes.h registers them by name.

namespace sw {

class Scene;

void buildMenuScene(Scene& scene);
void buildGameScene(Scene& scene);
void buildStoreScene(Scene& scene);
// A small sea showing the runtime and the renderer at work (benchmarks and render tests).
void buildDemo(Scene& scene);
// Every pictogram the UI can draw, large and small, for looking at them.
void buildSprites(Scene& scene);

} // namespace sw
