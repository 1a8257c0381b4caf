// The shipwright scene "Store".
#include "platform/Scene.h"
#include "scenes/SceneBuilders.h"

namespace sw {

void buildStoreScene(Scene& scene) { (void)scene; }

} // namespace sw
