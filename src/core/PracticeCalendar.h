#pragma once
// The practice calendar: runs and questions per local calendar day, whether a
// day met the daily goal, and the streak of days practised in a row. Pure:
// works over the record store, every run counts whatever its menu.
#include <cstdint>
#include <string>
#include <vector>

#include "RecordManager.h"

struct TPracticeDay {
    int32_t Day;  // the local calendar day, whole days since 1899-12-30 (as LocalDay)
    int32_t Runs;
    int32_t Questions;  // the questions of the day's runs, answered or not
};

// One entry per local calendar day from the first run's day to the last
// run's day, oldest first, days without runs included with zeros. Runs with
// a damaged date are left out; no runs give an empty list.
std::vector<TPracticeDay> PracticeDays(const TRecordManager& records);

enum class TDayMark { NoRuns, Some, GoalMet };
// A goal of 0 (or less) is met by any run.
TDayMark MarkOf(const TPracticeDay& d, int32_t dailyGoal);

// A day of the calendar's grid: weeks as columns from Monday (row 0) to
// Sunday (row 6), the oldest week first.
struct TCalendarDay {
    int32_t Day;      // as TPracticeDay::Day
    int32_t Week;     // the column, 0 for the oldest week
    int32_t Weekday;  // the row, 0 Monday .. 6 Sunday
    TDayMark Mark;
};
// Every day of the `weeks` weeks up to and including lastDay's week, from
// the oldest week's Monday to lastDay (the days after it in its week are not
// shown yet), each marked from days (any order, gaps allowed; a day missing
// is NoRuns). No days for weeks of 0 or less.
std::vector<TCalendarDay> CalendarDays(const std::vector<TPracticeDay>& days, int32_t lastDay, int32_t weeks,
                                       int32_t dailyGoal);

struct TStreaks {
    int32_t Current = 0;
    int32_t Longest = 0;
};

// Current: the days in a row with at least one run up to today, today
// included. While today has no run yet, a streak that reached yesterday still
// counts (the morning does not show 0; it breaks only when a whole day passes
// without a run). Longest: the longest such row in the whole history. days
// may come in any order and with gaps, as long as each day is there once.
TStreaks PracticeStreaks(const std::vector<TPracticeDay>& days, TDateTime now);

// "連続 5日（最長 12日）", UTF-8.
std::string StreakLine(const TStreaks& s);
