#pragma once
// The daily voyage's calendar and record: which day it is (counted in UTC from a fixed first day, so
// every player on every build sails the same day's sea), that day's world seed, the day's one ranked
// try and its best run as the saved profile keeps them, and the text a player shares.
//
// A run's score is its game time from the play scene's start to the sale that completes the day's first
// voyage; kills and coins earned are shown beside it. The best run of a day is its fastest, ranked or
// practice; the ranked try is the one run a day that counts for a player's standing, and it is used
// the moment it starts.

#include <cstdint>
#include <optional>
#include <string>

namespace sw {

class Prefs;

// Day 1 is this day, in UTC.
inline constexpr int kDailyFirstYear = 2026;
inline constexpr unsigned kDailyFirstMonth = 1;
inline constexpr unsigned kDailyFirstDay = 1;

// The day number of a UTC calendar date (Day 1 on the first day, 0 the day before).
int dailyDayOf(int year, unsigned month, unsigned day);
// The day number at a moment, in seconds since 1970-01-01 00:00 UTC.
int dailyDayAt(std::int64_t unixSeconds);
// Today's day number, from the system's clock.
int dailyToday();
// The day's sea: a fixed hash of the day number into the seeds that have a code.
std::uint64_t dailySeed(int day);

// One finished run of a day's voyage.
struct DailyResult {
    int day = 0;
    bool ranked = false;
    // Game time from the play scene's start to the completing sale.
    int milliseconds = 0;
    int chests = 0;
    int kills = 0;
    int coins = 0;
};

// What the profile holds for a day; a record of an earlier day reads as a fresh one.
struct DailyRecord {
    // The ranked try has started (whether or not it was finished).
    bool rankedUsed = false;
    // The ranked try's time, once finished.
    std::optional<int> rankedMilliseconds;
    // The day's fastest finished run, with its kills and coins.
    std::optional<int> bestMilliseconds;
    int bestKills = 0;
    int bestCoins = 0;
};

DailyRecord dailyRecord(const Prefs& prefs, int day);
// Marks the day's ranked try as used and says true, or says false when it already was.
bool beginRankedDaily(Prefs& prefs, int day);
// Keeps a finished run: the ranked try's time, and the day's best when it is faster. A run of a day
// older than the record (one that sailed past midnight into a day already played) is left out. True
// when it is the day's new best.
bool recordDaily(Prefs& prefs, const DailyResult& result);

// "4:12", "1:02:03": whole seconds, rounded down.
std::string dailyClock(int milliseconds);
// The spoiler-free lines a player pastes: the day and its code, the time, chests and kills.
std::string dailyShareText(const DailyResult& result);

} // namespace sw
