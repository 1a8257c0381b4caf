#pragma once
// How hard the enemy ships press the player's ship: the game as it stands, or a gentler enemy fire for
// new and young players. The player picks it in the settings; the profile keeps it under "Difficulty".

#include <string_view>

namespace sw {

class Prefs;

enum class Difficulty { Standard, Gentle };

// On the gentle difficulty an enemy's hit deals this share of the damage it drew, and its gun reloads
// in this many game seconds (2 on the standard one).
inline constexpr float kGentleHitShare = 0.5f;
inline constexpr float kGentleEnemyReload = 3.5f;

// "standard" or "gentle": the text the profile keeps.
std::string_view difficultyName(Difficulty difficulty);
// The stored choice; a missing key, a number or an unknown text is the standard game.
Difficulty storedDifficulty(const Prefs& prefs);
void storeDifficulty(Prefs& prefs, Difficulty difficulty);

} // namespace sw
