#pragma once
// Presentation only: the sounds of the play scene that no rule of play asks for, each heard when the
// state it watches changes — coins rising, the hull taking a hit, a ship going down (and, for the
// player's own, a sting as the sunk panel comes up), a chest reaching the hold, a voyage accepted and a
// voyage completed — plus the music bed. It reads the game's state and never writes it.

#include <vector>

#include "platform/Audio.h"
#include "platform/Ref.h"

namespace sw {

class SoundCues : public Component {
public:
    // Makes one source per cue, starts the music and has the clips made ahead of their first use.
    void onStart() override;
    // Compares what it watches with the last frame and plays the cues of what changed.
    void onFrame() override;

private:
    Ref<AudioSource> cue(const char* name, AudioClipRef clip, float volume);
    void watchCoins();
    void watchHull();
    void watchSinkings();
    void watchHold();
    void watchVoyages();

    Ref<AudioSource> chime_;
    Ref<AudioSource> hit_;
    Ref<AudioSource> sinking_;
    Ref<AudioSource> sting_;
    Ref<AudioSource> splash_;
    Ref<AudioSource> chest_;
    Ref<AudioSource> accepted_;
    Ref<AudioSource> complete_;
    int lastCoins_ = 0;
    float lastHealth_ = 0;
    bool playerSunk_ = false;
    // Real seconds since the player's ship sank, until its sting has played (negative: not yet due).
    float stingIn_ = -1;
    std::vector<Ref<GameObject>> sunkEnemies_;
    int lastChests_ = 0;
    int lastVoyages_ = 0;
    bool lastAccepted_ = false;
};

} // namespace sw
