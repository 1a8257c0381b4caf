/*
 * Translates the difficulty to and from its profile text, using the same constants both ways so
 * that a stored choice reads back as itself.
 */
#include "core/Difficulty.h"

#include <string>

#include "core/ProfileKeys.h"
#include "platform/Prefs.h"

namespace sw {

namespace {
constexpr std::string_view kStandard = "standard";
// Profiles hold this very word: with another spelling here, a saved gentle choice would read as
// standard.
constexpr std::string_view kGentle = "gentle";
} // namespace

std::string_view difficultyName(Difficulty difficulty) {
    return difficulty == Difficulty::Gentle ? kGentle : kStandard;
}

Difficulty storedDifficulty(const Prefs& prefs) {
    return prefs.getString(keys::kDifficulty, kStandard) == kGentle ? Difficulty::Gentle
                                                                    : Difficulty::Standard;
}

void storeDifficulty(Prefs& prefs, Difficulty difficulty) {
    prefs.setString(keys::kDifficulty, difficultyName(difficulty));
}

} // namespace sw
