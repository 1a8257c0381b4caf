#pragma once
// Opening the sound device (audio/al/: OpenAL Soft on the desktop, the browser's Web Audio on the web).
// Built only with SALTWIND_WINDOW. No sound device is a failure a player can meet: the game goes on
// silent, and the reason comes back as one line.

#include <memory>
#include <string>

#include "platform/Audio.h"

namespace sw {

struct SoundOpen {
    // Null when there is no sound device; `error` then says so in one line.
    std::unique_ptr<Audio> audio;
    std::string error;
};
// Opens the default sound device.
SoundOpen openSound();

} // namespace sw
