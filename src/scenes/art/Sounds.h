#pragma once
// The game's sounds, synthesized from noise, oscillators and envelopes the first time each is asked
// for, then shared. No sound files are needed.

#include "platform/Audio.h"

namespace sw::art {

// Three different cannon shots (the variant wraps): 0 a heavy gun, 1 a sharp short gun, 2 a gun
// heard from afar, with its echo off the water.
AudioClipRef cannonShot(int variant);
// A cannonball or a crate hitting the water.
AudioClipRef splash();
// Coins paid or found: two bright bell notes.
AudioClipRef coinChime();
// A short soft tick for buttons.
AudioClipRef buttonClick();
// Waves and wash, a loop that joins without a seam.
AudioClipRef seaAmbience();

} // namespace sw::art
