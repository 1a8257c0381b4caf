// The daily voyage's calendar and record: day numbers and seas that every build agrees on (these run in
// the web's logic tests too), one ranked try a day, the day's best, and what a player pastes.
#include <gtest/gtest.h>

#include <set>

#include "core/DailyRecord.h"
#include "core/ProfileKeys.h"
#include "core/SeedCode.h"
#include "platform/Prefs.h"

namespace sw {
namespace {

TEST(DailyRecordTest, UtcDatesGiveFixedDayNumbersAndSeas) {
    struct Case {
        int year;
        unsigned month, day;
        int number;
    };
    const Case dates[] = {
        {2026, 1, 1, 1},    {2025, 12, 31, 0}, {2026, 12, 31, 365}, {2027, 1, 2, 367},
        {2028, 2, 29, 790}, {2028, 3, 1, 791}, {2100, 3, 1, 27088}, {2000, 1, 1, -9496},
    };
    for (const Case& c : dates) {
        EXPECT_EQ(dailyDayOf(c.year, c.month, c.day), c.number) << c.year << "-" << c.month << "-" << c.day;
    }
    // The day turns at midnight UTC, on either side of 1970.
    EXPECT_EQ(dailyDayAt(1767225600), 1);
    EXPECT_EQ(dailyDayAt(1767225600 - 1), 0);
    EXPECT_EQ(dailyDayAt(1798934399), 367);
    EXPECT_EQ(dailyDayAt(1798934399 + 1), 368);
    EXPECT_EQ(dailyDayAt(-1), dailyDayOf(1969, 12, 31));
    EXPECT_EQ(dailyDayAt(0), dailyDayOf(1970, 1, 1));

    // The same seas everywhere: these are what every player sails on those days.
    struct Sea {
        int day;
        std::uint64_t seed;
    };
    for (const Sea& s :
         {Sea{1, 11977356}, Sea{367, 351244}, Sea{790, 11566669}, Sea{0, 11375888}, Sea{-9496, 9016347}}) {
        EXPECT_EQ(dailySeed(s.day), s.seed) << s.day;
    }
    // Every day's sea has a code, and a year of days brings a year of seas.
    std::set<std::uint64_t> year;
    for (int day = 1; day <= 366; ++day) {
        ASSERT_LT(dailySeed(day), kSeedCodeSpace);
        year.insert(dailySeed(day));
    }
    EXPECT_EQ(year.size(), 366u);
}

TEST(DailyRecordTest, OneRankedTryADayTheDaysBestIsKeptAndANewDayStartsAfresh) {
    Prefs prefs;
    const int day = 367;
    DailyRecord fresh = dailyRecord(prefs, day);
    EXPECT_FALSE(fresh.rankedUsed);
    EXPECT_FALSE(fresh.bestMilliseconds);

    // Practice first: it sets the best, not the ranked try.
    EXPECT_TRUE(recordDaily(prefs, {.day = day, .milliseconds = 300000, .kills = 1, .coins = 40}));
    EXPECT_TRUE(beginRankedDaily(prefs, day));
    EXPECT_FALSE(beginRankedDaily(prefs, day)) << "used the moment it started";
    DailyRecord started = dailyRecord(prefs, day);
    EXPECT_TRUE(started.rankedUsed);
    EXPECT_FALSE(started.rankedMilliseconds);
    EXPECT_EQ(started.bestMilliseconds, 300000);

    // A slower ranked run is its own time, but not the best; a faster practice then is.
    EXPECT_FALSE(recordDaily(prefs, {.day = day, .ranked = true, .milliseconds = 320000, .kills = 3}));
    EXPECT_TRUE(recordDaily(prefs, {.day = day, .milliseconds = 250000, .kills = 2, .coins = 85}));
    EXPECT_FALSE(recordDaily(prefs, {.day = day, .milliseconds = 250000, .kills = 9, .coins = 9}))
        << "a tie keeps the first";
    DailyRecord r = dailyRecord(prefs, day);
    EXPECT_EQ(r.rankedMilliseconds, 320000);
    EXPECT_EQ(r.bestMilliseconds, 250000);
    EXPECT_EQ(r.bestKills, 2);
    EXPECT_EQ(r.bestCoins, 85);

    // A run that started before midnight and finished after a later day began counts for nothing.
    EXPECT_TRUE(beginRankedDaily(prefs, day + 1));
    EXPECT_FALSE(recordDaily(prefs, {.day = day, .milliseconds = 1000}));
    DailyRecord next = dailyRecord(prefs, day + 1);
    EXPECT_TRUE(next.rankedUsed);
    EXPECT_FALSE(next.bestMilliseconds) << "the new day starts without a best";
    EXPECT_FALSE(dailyRecord(prefs, day).rankedUsed) << "only the day in the record has one";

    // A day that starts with a finished run starts the record too.
    EXPECT_TRUE(recordDaily(prefs, {.day = day + 2, .ranked = true, .milliseconds = 90000}));
    DailyRecord later = dailyRecord(prefs, day + 2);
    EXPECT_TRUE(later.rankedUsed);
    EXPECT_EQ(later.rankedMilliseconds, 90000);
    EXPECT_EQ(later.bestMilliseconds, 90000);
    EXPECT_EQ(prefs.getInt(keys::kDailyDay, 0), day + 2);
}

TEST(DailyRecordTest, TheClockAndTheSharedLines) {
    struct Case {
        int ms;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0:00"}, Case{999, "0:00"}, Case{59999, "0:59"}, Case{252000, "4:12"},
                          Case{600000, "10:00"}, Case{3723000, "1:02:03"}, Case{-5, "0:00"}}) {
        EXPECT_EQ(dailyClock(c.ms), c.shown) << c.ms;
    }
    EXPECT_EQ(dailyShareText({.day = 367, .ranked = true, .milliseconds = 252400, .chests = 3, .kills = 2}),
              "Saltwind daily voyage - Day 367 (gull-alder-oar)\nSailed in 4:12 - 3 chests - 2 kills");
    EXPECT_EQ(dailyShareText({.day = 1, .milliseconds = 61000, .chests = 1, .kills = 1, .coins = 99}),
              "Saltwind daily voyage - Day 1 (" + seedText(11977356) +
                  ")\nPractice run: sailed in 1:01 - 1 chest - 1 kill");
}

} // namespace
} // namespace sw
