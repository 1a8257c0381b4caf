#pragma once
// The pause panel of the play scene: Escape or the pause button toggles it.

#include "platform/Component.h"

namespace sw {

class PauseMenu : public Component {
public:
    // The pause panel is meant to be open.
    static inline bool isPaused = false;
};

} // namespace sw
