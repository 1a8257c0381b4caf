// The main menu scene "Menu".
#include "platform/Scene.h"
#include "scenes/SceneBuilders.h"

namespace sw {

void buildMenuScene(Scene& scene) { (void)scene; }

} // namespace sw
