// The practice calendar and streaks on a history across a month's end and a
// change to summer time, the runs dated as the program dates them: the local
// time of an instant under the zone in force.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "PracticeCalendar.h"
#include "TrainingMenu.h"
#include "uTrainer.h"

namespace {

// Berlin's clocks went from 02:00 to 03:00 on Sunday 2024-03-31, the day
// before April began: that day had 23 hours.
class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) FOld = tz;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
        if (FOld)
            setenv("TZ", FOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // The local time at a UTC instant, as the program stamps a finished run.
    static TDateTime LocalAt(int year, int month, int day, int hour, int minute) {
        std::tm utc{};
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = day;
        utc.tm_hour = hour;
        utc.tm_min = minute;
        const std::time_t t = timegm(&utc);
        std::tm local{};
        localtime_r(&t, &local);
        return EncodeDateTime(
            {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0});
    }
    static int32_t Day(int year, int month, int day) {
        return static_cast<int32_t>(EncodeDateTime({year, month, day, 0, 0, 0, 0}));
    }

private:
    std::optional<std::string> FOld;
};

TTestRecord RunOf(const TTrainingMenu& menu, int32_t questions) {
    TTrainingMenu m = *menu.Clone();
    m.SetLen(questions);
    TTestRecord r;
    r.SetMenu(m);
    return r;
}

TEST_F(BerlinTime, DaysStreaksAndMarks) {
    const auto def = CreateDefaultMenu();
    TTrainingMenu other;
    other.SetText("other");
    other.AddChord({60}, "A");

    // Added in the order finished; the last one after a clock was set back.
    TRecordManager records;
    const struct {
        TDateTime date;
        const TTrainingMenu& menu;
        int32_t questions;
    } runs[] = {
        {LocalAt(2024, 3, 28, 9, 0), *def, 10},     // 10:00 CET
        {LocalAt(2024, 3, 30, 22, 59), *def, 10},   // 23:59 CET
        {LocalAt(2024, 3, 30, 23, 30), other, 20},  // 00:30 CET on the 31st
        {LocalAt(2024, 3, 31, 21, 30), *def, 5},    // 23:30 CEST, the short day's last hour
        {LocalAt(2024, 3, 31, 23, 30), *def, 5},    // 01:30 CEST on April 1st
        {LocalAt(2024, 4, 1, 10, 0), other, 7},     // 12:00 CEST
        {LocalAt(2024, 4, 3, 6, 0), *def, 3},       // 08:00 CEST, after a day without runs
        {NAN, *def, 50},                            // a damaged date is on no day
        {LocalAt(2024, 3, 31, 10, 0), *def, 1},     // 12:00 CEST, out of order
    };
    for (const auto& r : runs) records.AddRecord(RunOf(r.menu, r.questions), r.date);
    // The zone is in force: the instants above are the local times intended.
    ASSERT_EQ(DateTimeToText(records.Dates(2)), "2024/03/31 00:30:00");
    ASSERT_EQ(DateTimeToText(records.Dates(4)), "2024/04/01 01:30:00");

    const std::vector<TPracticeDay> days = PracticeDays(records);
    const struct {
        int32_t day, runs, questions;
    } expected[] = {
        {Day(2024, 3, 28), 1, 10}, {Day(2024, 3, 29), 0, 0}, {Day(2024, 3, 30), 1, 10}, {Day(2024, 3, 31), 3, 26},
        {Day(2024, 4, 1), 2, 12},  {Day(2024, 4, 2), 0, 0},  {Day(2024, 4, 3), 1, 3},
    };
    ASSERT_EQ(days.size(), std::size(expected));
    for (size_t i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i].Day, expected[i].day);
        EXPECT_EQ(days[i].Runs, expected[i].runs);
        EXPECT_EQ(days[i].Questions, expected[i].questions);
    }

    // Three days in a row: March 30th to April 1st across the short day.
    const struct {
        TDateTime now;
        int32_t current;
        const char* why;
    } streaks[] = {
        {LocalAt(2024, 3, 27, 12, 0), 0, "before the first run: days after today carry nothing"},
        {LocalAt(2024, 3, 28, 23, 0), 1, "03-29 00:00 CET, the day after the first run: yesterday's streak stands"},
        {LocalAt(2024, 3, 31, 10, 0), 2, "today practised; the day after it does not count yet"},
        {LocalAt(2024, 4, 1, 5, 0), 3, "today practised, as the two days before"},
        {LocalAt(2024, 4, 2, 5, 0), 3, "no run yet today: the streak up to yesterday still counts"},
        {LocalAt(2024, 4, 3, 5, 0), 1, "a day without runs broke it"},
        {LocalAt(2024, 4, 4, 5, 0), 1, "yesterday's single day"},
        {LocalAt(2024, 4, 5, 5, 0), 0, "a whole day without runs"},
    };
    for (const auto& s : streaks) {
        SCOPED_TRACE(s.why);
        const TStreaks got = PracticeStreaks(days, s.now);
        EXPECT_EQ(got.Current, s.current);
        EXPECT_EQ(got.Longest, 3);
    }
    // The days with runs alone, in any order, give the same.
    std::vector<TPracticeDay> sparse;
    for (auto it = days.rbegin(); it != days.rend(); ++it)
        if (it->Runs > 0) sparse.push_back(*it);
    EXPECT_EQ(PracticeStreaks(sparse, LocalAt(2024, 4, 2, 5, 0)).Current, 3);
    EXPECT_EQ(PracticeStreaks(sparse, LocalAt(2024, 4, 2, 5, 0)).Longest, 3);

    const struct {
        size_t day;
        int32_t goal;
        TDayMark mark;
    } marks[] = {
        {0, 2, TDayMark::Some},    {1, 2, TDayMark::NoRuns},  {3, 2, TDayMark::GoalMet},
        {4, 2, TDayMark::GoalMet}, {0, 0, TDayMark::GoalMet}, {1, 0, TDayMark::NoRuns},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(std::to_string(m.day) + " goal " + std::to_string(m.goal));
        EXPECT_EQ(MarkOf(days[m.day], m.goal), m.mark);
    }
}

TEST(PracticeCalendar, NoRunsNoDays) {
    TRecordManager records;
    EXPECT_TRUE(PracticeDays(records).empty());
    records.AddRecord(RunOf(*CreateDefaultMenu(), 5), INFINITY);
    EXPECT_TRUE(PracticeDays(records).empty());
    const TStreaks s = PracticeStreaks({}, EncodeDateTime({2024, 4, 1, 12, 0, 0, 0}));
    EXPECT_EQ(s.Current, 0);
    EXPECT_EQ(s.Longest, 0);
}

// A learner whose runs all fall on one day (their first) has that day: a
// calendar with it marked and a streak of 1.
TEST(PracticeCalendar, RunsOfOneDayMakeOneDay) {
    const auto at = [](int hour, int minute, int second, int ms) {
        return EncodeDateTime({2024, 4, 3, hour, minute, second, ms});
    };
    const int32_t day = static_cast<int32_t>(at(0, 0, 0, 0));
    const struct {
        const char* what;
        std::vector<TDateTime> dates;
        int32_t runs;
    } cases[] = {
        {"one run", {at(9, 0, 0, 0)}, 1},
        {"the day's first and last moments", {at(0, 0, 0, 0), at(23, 59, 59, 999)}, 2},
        {"with a damaged date", {at(12, 0, 0, 0), NAN, at(8, 0, 0, 0)}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordManager records;
        for (TDateTime date : c.dates) records.AddRecord(RunOf(*CreateDefaultMenu(), 5), date);
        const std::vector<TPracticeDay> days = PracticeDays(records);
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0].Day, day);
        EXPECT_EQ(days[0].Runs, c.runs);
        for (const TDateTime now : {at(0, 0, 0, 0), at(23, 59, 0, 0), at(23, 0, 0, 0) + 1}) {
            const TStreaks s = PracticeStreaks(days, now);
            EXPECT_EQ(s.Current, 1) << DateTimeToText(now);
            EXPECT_EQ(s.Longest, 1);
        }
        const std::vector<TCalendarDay> grid = CalendarDays(days, day, 1, 1);
        ASSERT_FALSE(grid.empty());
        EXPECT_EQ(grid.back().Day, day);
        EXPECT_EQ(grid.back().Mark, TDayMark::GoalMet);
    }
}

TEST(PracticeCalendar, CalendarGridEndsOnTheLastDay) {
    const auto day = [](int y, int m, int d) { return static_cast<int32_t>(EncodeDateTime({y, m, d, 0, 0, 0, 0})); };
    // Given out of order, with a day before the grid and one after it.
    const std::vector<TPracticeDay> days = {
        {day(2024, 4, 3), 2, 20}, {day(2024, 3, 24), 5, 50}, {day(2024, 3, 25), 1, 10},
        {day(2024, 4, 1), 0, 0},  {day(2024, 3, 31), 4, 40}, {day(2024, 4, 4), 9, 90},
    };
    // Wednesday 2024-04-03, two weeks: from Monday 2024-03-25 to that Wednesday.
    const std::vector<TCalendarDay> grid = CalendarDays(days, day(2024, 4, 3), 2, 4);
    ASSERT_EQ(grid.size(), 10u);
    for (size_t i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid[i].Day, day(2024, 3, 25) + static_cast<int32_t>(i));
        EXPECT_EQ(grid[i].Week, static_cast<int32_t>(i / 7));
        EXPECT_EQ(grid[i].Weekday, static_cast<int32_t>(i % 7));
    }
    const struct {
        size_t at;
        TDayMark mark;
    } marks[] = {
        {0, TDayMark::Some},     // Monday 03-25
        {1, TDayMark::NoRuns},   // a day not in the list
        {6, TDayMark::GoalMet},  // Sunday 03-31
        {7, TDayMark::NoRuns},   // listed without runs
        {9, TDayMark::Some},     // the last day
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.at);
        EXPECT_EQ(grid[m.at].Mark, m.mark);
    }

    // A Monday as the last day begins its own column; a Sunday fills its week.
    EXPECT_EQ(CalendarDays(days, day(2024, 4, 1), 1, 4).size(), 1u);
    EXPECT_EQ(CalendarDays(days, day(2024, 3, 31), 1, 4).size(), 7u);
    EXPECT_EQ(CalendarDays(days, day(2024, 3, 31), 1, 4).front().Day, day(2024, 3, 25));
    EXPECT_TRUE(CalendarDays(days, day(2024, 3, 31), 0, 4).empty());
}

TEST(PracticeCalendar, StreakLine) {
    EXPECT_EQ(StreakLine({5, 12}), "連続 5日（最長 12日）");
    EXPECT_EQ(StreakLine({}), "連続 0日（最長 0日）");
}

}  // namespace
