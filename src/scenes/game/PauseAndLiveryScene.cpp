// The pause, help and livery pieces of the play scene.
#include "scenes/game/GameParts.h"

namespace sw {

void buildPauseAndLivery(GameSceneParts& parts) { (void)parts; }

} // namespace sw
