/*
 * Holds the table that pairs profile keys with the kind of value each is read as, and the
 * arithmetic for stored counters. The table goes out as a read-only view, while raiseStat reads a
 * counter through Prefs, adds one with saturatingAdd and writes the result back.
 */
#include "core/ProfileKeys.h"

#include "platform/Prefs.h"

#include <limits>

namespace sw {

std::span<const KnownKey> knownProfileKeys() {
    using enum KnownKey::Type;
    // Static, so the span returned below still points at live entries after the call ends.
    static constexpr KnownKey kKnown[] = {
        {keys::kCoin, Integer},
        {keys::kKillStats, Integer},
        {keys::kChestStats, Integer},
        {keys::kVoyageStats, Integer},
        {keys::kSail, Text},
        {keys::kCannon, Text},
        {keys::kHull, Text},
        {keys::kWhitesails, Integer},
        {keys::kTurquoisesails, Integer},
        {keys::kBluesails, Integer},
        {keys::kRedsails, Integer},
        {keys::kPurplesails, Integer},
        {keys::kDarkbluesails, Integer},
        {keys::kGreycannon, Integer},
        {keys::kDarkbluecannon, Integer},
        {keys::kGoldcannon, Integer},
        {keys::kBrownhull, Integer},
        {keys::kLightbrownhull, Integer},
        {keys::kDarkbrownhull, Integer},
        {keys::kDarkbluehull, Integer},
        {keys::kEffectsVolume, Integer},
        {keys::kEffectsMuted, Integer},
        {keys::kMusicVolume, Integer},
        {keys::kMusicMuted, Integer},
        {keys::kRenderScale, Integer},
        {keys::kShadows, Integer},
        {keys::kShadowKind, Text},
        {keys::kFrameRate, Text},
        {keys::kHaptics, Integer},
        {keys::kDailyDay, Integer},
        {keys::kDailyRanked, Integer},
        {keys::kDailyRankedTime, Integer},
        {keys::kDailyBestTime, Integer},
        {keys::kDailyBestKills, Integer},
        {keys::kDailyBestCoins, Integer},
    };
    return kKnown;
}

int saturatingAdd(int a, int b) {
    int sum = 0;
    // The builtin reports overflow instead of performing a signed overflow, which would be
    // undefined behaviour.
    if (!__builtin_add_overflow(a, b, &sum)) {
        return sum;
    }
    // A sum overflows only when both operands have the same sign, so b alone tells which limit was
    // passed: 2147483647 + 1 stays at 2147483647.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

void raiseStat(Prefs& prefs, const char* key) {
    // A counter not yet stored reads as 0, so its first raise writes 1.
    prefs.setInt(key, saturatingAdd(prefs.getInt(key, 0), 1));
}

} // namespace sw
