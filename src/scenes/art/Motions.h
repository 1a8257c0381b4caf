#pragma once
// Procedural animation clips, driven by an Animator's named booleans. Each call makes a fresh clip
// with its own clock, so every copy of a template moves on its own.

#include "platform/Effects.h"

namespace sw::art {

// Rocks gently on the swell; once `param` ("sinking") is true, rolls over and goes under.
AnimatorMotion shipMotion(const char* param, float rollSide = 1);
// A wreck: once "sink" is true, tilts further and goes under.
AnimatorMotion wreckMotion();
// Crates: rise from below until "OnSurface", then bob on the surface.
AnimatorMotion crateMotion();

} // namespace sw::art
