#pragma once
// Presentation only: the sounds of the play scene that no rule of play asks for — the coin chime when
// the balance rises (a sale, a crate), a splash when a ship goes down, the hit when the hull takes a
// shot, and the sea all around.

#include <vector>

#include "platform/Audio.h"
#include "platform/Ref.h"

namespace sw {

class SoundCues : public Component {
public:
    // The clip played when the ship's hull takes a hit (scene data). The game scene plugs the hit clip
    // in here; without one the hit is silent.
    AudioClipRef hitClip;

    void onStart() override;
    void onFrame() override;

private:
    Ref<AudioSource> chime_;
    Ref<AudioSource> splash_;
    Ref<AudioSource> hit_;
    int lastCoins_ = 0;
    float lastHealth_ = 0;
    bool playerSunk_ = false;
    std::vector<Ref<GameObject>> sinking_;
};

} // namespace sw
