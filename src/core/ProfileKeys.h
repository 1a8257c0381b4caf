#pragma once
// Every key of the saved profile, written once. Values and defaults live with their readers.

#include <span>

#include "platform/Prefs.h"

namespace sw::keys {

inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kKillStats = "KillStats";
inline constexpr const char* kChestStats = "ChestStats";
inline constexpr const char* kVoyageStats = "VoyageStats";
inline constexpr const char* kSail = "Sail";
inline constexpr const char* kCannon = "Cannon";
inline constexpr const char* kHull = "Hull";

// Owned shipwright items: 1 when bought.
inline constexpr const char* kWhitesails = "Whitesails";
inline constexpr const char* kTurquoisesails = "Turquoisesails";
inline constexpr const char* kBluesails = "Bluesails";
inline constexpr const char* kRedsails = "Redsails";
inline constexpr const char* kPurplesails = "Purplesails";
inline constexpr const char* kDarkbluesails = "Darkbluesails";
inline constexpr const char* kGreycannon = "Greycannon";
inline constexpr const char* kDarkbluecannon = "Darkbluecannon";
inline constexpr const char* kGoldcannon = "Goldcannon";
inline constexpr const char* kBrownhull = "Brownhull";
inline constexpr const char* kLightbrownhull = "Lightbrownhull";
inline constexpr const char* kDarkbrownhull = "Darkbrownhull";
inline constexpr const char* kDarkbluehull = "Darkbluehull";

// The player's settings (scenes/presentation/SettingsPanel.h reads, clamps and applies them).
inline constexpr const char* kEffectsVolume = "EffectsVolume"; // 0 to 10
inline constexpr const char* kEffectsMuted = "EffectsMuted";   // 1 when muted
inline constexpr const char* kMusicVolume = "MusicVolume";     // 0 to 10
inline constexpr const char* kMusicMuted = "MusicMuted";       // 1 when muted
inline constexpr const char* kRenderScale = "RenderScale";     // percent, 25 to 100; 0: automatic
inline constexpr const char* kShadows = "Shadows";             // 1 when on
inline constexpr const char* kShadowKind = "ShadowKind";       // text: "blob" or "map", when on
inline constexpr const char* kFrameRate = "FrameRate";         // text: "auto", "30", "60" or "display"
inline constexpr const char* kHaptics = "Haptics";             // 1 when on
inline constexpr const char* kDifficulty = "Difficulty";       // text: "standard" or "gentle"
// The first-voyage guide's hints already shown, one bit each (scenes/presentation/Guide.h); absent or 0:
// the whole guide is still to come.
inline constexpr const char* kGuideSeen = "GuideSeen";

// The daily voyage (core/DailyRecord.h): the day the other daily keys belong to, 1 once that day's ranked
// try has started, its time in milliseconds (0: not finished), and the day's fastest run in milliseconds
// (0: none yet) with its kills and coins earned.
inline constexpr const char* kDailyDay = "DailyDay";
inline constexpr const char* kDailyRanked = "DailyRanked";
inline constexpr const char* kDailyRankedTime = "DailyRankedTime";
inline constexpr const char* kDailyBestTime = "DailyBestTime";
inline constexpr const char* kDailyBestKills = "DailyBestKills";
inline constexpr const char* kDailyBestCoins = "DailyBestCoins";

// Every reader of the balance uses this default: a fresh profile holds 200 coins everywhere.
inline constexpr int kStartingCoins = 200;

} // namespace sw::keys

namespace sw {

// Every key above, with the kind of value the game reads it as: the runtime opens the profile with
// these, so that one of them holding another kind costs that key alone, not the whole profile.
std::span<const KnownKey> knownProfileKeys();

// a + b, held at the 32-bit limits instead of wrapping: coins and statistics only ever grow by additions,
// and a balance at the limit stays there. Values already stored, negative balances included, are kept.
int saturatingAdd(int a, int b);

// Raises a statistics counter ("KillStats", "ChestStats", "VoyageStats") by one (at most to the 32-bit
// limit); no save follows.
void raiseStat(Prefs& prefs, const char* key);

} // namespace sw
