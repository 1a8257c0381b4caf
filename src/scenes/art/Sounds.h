#pragma once
// The game's sounds, synthesized from noise, oscillators and envelopes. Each function hands out the
// same shared clip every time; a clip's samples are made only when a sound device asks for them (on the
// mixer's own thread), never while a scene is built. No sound files are needed.

#include <cstdint>
#include <memory>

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
// A cannonball striking the player's hull: a thud and splintering wood.
AudioClipRef hullHit();
// A ship going down: timbers groaning, water rushing in, bubbles.
AudioClipRef shipSinking();
// The player's ship lost: a low drum and a brass call falling to a held minor chord.
AudioClipRef sunkSting();
// The hull running onto land: a dull knock of timber, a scrape of sand and a wash of water.
AudioClipRef landBump();
// A chest found: a wooden knock and a rising sparkle.
AudioClipRef chestFound();
// A voyage accepted: a horn calling a rising fourth.
AudioClipRef voyageAccepted();
// A voyage complete: a short fanfare ending on a held major chord.
AudioClipRef voyageComplete();

// Waves and wash around the ship, endless and never the same twice (stereo).
AudioClipRef seaAmbience();
// The quiet music bed, endless and generative (stereo); it belongs on the music bus.
AudioClipRef musicBed();

// The streams behind seaAmbience() and musicBed(), with a chosen seed (tests render them directly).
std::unique_ptr<SoundStream> openSea(int sampleRate, std::uint32_t seed);
std::unique_ptr<SoundStream> openMusic(int sampleRate, std::uint32_t seed);

} // namespace sw::art
