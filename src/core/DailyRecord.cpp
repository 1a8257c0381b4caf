#include "core/DailyRecord.h"

#include <chrono>

#include "core/Counted.h"
#include "core/ProfileKeys.h"
#include "core/SeedCode.h"
#include "platform/Prefs.h"

namespace sw {

namespace {

constexpr std::int64_t kSecondsADay = 24 * 60 * 60;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (the civil-from-days algorithm run
// backwards: years start in March, so the leap day ends one).
std::int64_t daysSince1970(int year, unsigned month, unsigned day) {
    std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yearOfEra = y - era * 400;
    std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// SplitMix64's finaliser: every bit of the day stirs every bit of the seed.
std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A record under a day other than `day` is an earlier day's (or a clock set back): it stands for
// nothing today.
bool recordIsFor(const Prefs& prefs, int day) {
    return prefs.getInt(keys::kDailyDay, day - 1) == day;
}

void startDay(Prefs& prefs, int day) {
    prefs.setInt(keys::kDailyDay, day);
    prefs.setInt(keys::kDailyRanked, 0);
    prefs.setInt(keys::kDailyRankedTime, 0);
    prefs.setInt(keys::kDailyBestTime, 0);
    prefs.setInt(keys::kDailyBestKills, 0);
    prefs.setInt(keys::kDailyBestCoins, 0);
}

std::optional<int> storedTime(const Prefs& prefs, const char* key) {
    int ms = prefs.getInt(key, 0);
    return ms > 0 ? std::optional<int>(ms) : std::nullopt;
}

} // namespace

int dailyDayOf(int year, unsigned month, unsigned day) {
    return static_cast<int>(daysSince1970(year, month, day) -
                            daysSince1970(kDailyFirstYear, kDailyFirstMonth, kDailyFirstDay)) +
           1;
}

int dailyDayAt(std::int64_t unixSeconds) {
    // Rounded towards the past, so the second before midnight is still the old day.
    std::int64_t days = unixSeconds / kSecondsADay - (unixSeconds % kSecondsADay < 0 ? 1 : 0);
    return static_cast<int>(days - daysSince1970(kDailyFirstYear, kDailyFirstMonth, kDailyFirstDay)) + 1;
}

int dailyToday() {
    using namespace std::chrono;
    return dailyDayAt(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

std::uint64_t dailySeed(int day) {
    // Salted, so that day 3's sea is not the sea of world seed 3.
    constexpr std::uint64_t kDailySalt = 0xDA11'7F0E'5EA5'0001ull;
    return mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(day)) ^ kDailySalt) % kSeedCodeSpace;
}

DailyRecord dailyRecord(const Prefs& prefs, int day) {
    DailyRecord r;
    if (!recordIsFor(prefs, day)) {
        return r;
    }
    r.rankedUsed = prefs.getInt(keys::kDailyRanked, 0) != 0;
    r.rankedMilliseconds = storedTime(prefs, keys::kDailyRankedTime);
    r.bestMilliseconds = storedTime(prefs, keys::kDailyBestTime);
    if (r.bestMilliseconds) {
        r.bestKills = prefs.getInt(keys::kDailyBestKills, 0);
        r.bestCoins = prefs.getInt(keys::kDailyBestCoins, 0);
    }
    return r;
}

bool beginRankedDaily(Prefs& prefs, int day) {
    if (dailyRecord(prefs, day).rankedUsed) {
        return false;
    }
    if (!recordIsFor(prefs, day)) {
        startDay(prefs, day);
    }
    prefs.setInt(keys::kDailyRanked, 1);
    return true;
}

bool recordDaily(Prefs& prefs, const DailyResult& result) {
    int stored = prefs.getInt(keys::kDailyDay, result.day - 1);
    if (stored > result.day) {
        return false;
    }
    if (stored != result.day) {
        startDay(prefs, result.day);
    }
    // Zero reads as "none": a run always took some time.
    int ms = result.milliseconds > 0 ? result.milliseconds : 1;
    if (result.ranked) {
        prefs.setInt(keys::kDailyRanked, 1);
        prefs.setInt(keys::kDailyRankedTime, ms);
    }
    std::optional<int> best = storedTime(prefs, keys::kDailyBestTime);
    if (best && *best <= ms) {
        return false;
    }
    prefs.setInt(keys::kDailyBestTime, ms);
    prefs.setInt(keys::kDailyBestKills, result.kills);
    prefs.setInt(keys::kDailyBestCoins, result.coins);
    return true;
}

std::string dailyClock(int milliseconds) {
    int s = milliseconds > 0 ? milliseconds / 1000 : 0;
    auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (s >= 3600) {
        return std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
    }
    return std::to_string(s / 60) + ":" + two(s % 60);
}

std::string dailyShareText(const DailyResult& result) {
    std::string text = "Saltwind daily voyage - Day " + std::to_string(result.day) + " (" +
                       seedText(dailySeed(result.day)) + ")\n";
    text += result.ranked ? "Sailed in " : "Practice run: sailed in ";
    text += dailyClock(result.milliseconds) + " - " + counted(result.chests, "chest", "chests") + " - " +
            counted(result.kills, "kill", "kills");
    return text;
}

} // namespace sw
