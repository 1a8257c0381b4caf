#pragma once
// The cannon's reload on the FIRE button: a shade over the button that sweeps away clockwise over the
// reload's game seconds, gone when the cannon is ready. Presentation only: it reads the ship's reload
// flag and changes nothing but its own image.

#include "platform/Component.h"

namespace sw {

class Player;

class ReloadSweep : public Component {
public:
    Ref<Player> player;

    void onStart() override;
    void onFrame() override;
    // The share of the reload still to run: 0 when ready, 1 just after a shot.
    float remaining() const;

private:
    float elapsed_ = 0;
    bool reloading_ = false;
};

} // namespace sw
