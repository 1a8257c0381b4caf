#pragma once
// Presentation only: the sounds of the play scene that no rule of play asks for — the coin chime when
// the balance rises, a splash when a ship goes down, and the sea all around.

#include <vector>

#include "platform/Audio.h"
#include "platform/Ref.h"

namespace sw {

class SoundCues : public Component {
public:
    void onStart() override;
    void onFrame() override;

private:
    Ref<AudioSource> chime_;
    Ref<AudioSource> splash_;
    int lastCoins_ = 0;
    bool playerSunk_ = false;
    std::vector<Ref<GameObject>> sinking_;
};

} // namespace sw
