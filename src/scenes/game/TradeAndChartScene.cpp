// The chart, cargo, market, voyage and banner pieces of the play scene.
#include "scenes/game/GameParts.h"

namespace sw {

void buildTradeAndChart(GameSceneParts& parts) { (void)parts; }

} // namespace sw
