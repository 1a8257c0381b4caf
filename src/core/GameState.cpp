#include "core/GameState.h"

namespace sw {

void resetClassWideState() {
    // The game's classes add their fields here as they arrive.
}

} // namespace sw
