#include "PracticeCalendar.h"

#include <algorithm>
#include <limits>

#include "DateTime.h"
#include "Texts.h"

std::vector<TPracticeDay> PracticeDays(const TRecordManager& records) {
    int64_t first = std::numeric_limits<int64_t>::max(), last = std::numeric_limits<int64_t>::min();
    for (int32_t i = 0; i < records.Count(); ++i) {
        if (!IsCalendarDate(records.Dates(i))) continue;
        const int64_t day = LocalDay(records.Dates(i));
        first = std::min(first, day);
        last = std::max(last, day);
    }
    std::vector<TPracticeDay> days;
    if (first > last) return days;
    // Bounded by the calendar's years 1 .. 9999, however far apart two runs are dated.
    days.reserve(static_cast<size_t>(last - first + 1));
    for (int64_t day = first; day <= last; ++day) days.push_back({static_cast<int32_t>(day), 0, 0});
    // Runs need not be in date order (a clock set back, a merged history).
    for (int32_t i = 0; i < records.Count(); ++i) {
        if (!IsCalendarDate(records.Dates(i))) continue;
        TPracticeDay& d = days[static_cast<size_t>(LocalDay(records.Dates(i)) - first)];
        ++d.Runs;
        // A history of huge runs must not wrap the count round.
        d.Questions = static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<int32_t>::max(),
                                                             int64_t{d.Questions} + records.Records(i).NumRecords()));
    }
    return days;
}

TDayMark MarkOf(const TPracticeDay& d, int32_t dailyGoal) {
    if (d.Runs <= 0) return TDayMark::NoRuns;
    return d.Runs >= dailyGoal ? TDayMark::GoalMet : TDayMark::Some;
}

std::vector<TCalendarDay> CalendarDays(const std::vector<TPracticeDay>& days, int32_t lastDay, int32_t weeks,
                                       int32_t dailyGoal) {
    std::vector<TCalendarDay> shown;
    if (weeks <= 0) return shown;
    // Day 2, 1900-01-01, was a Monday; days before the epoch count back the same way.
    const int32_t lastWeekday = static_cast<int32_t>(((int64_t{lastDay} - 2) % 7 + 7) % 7);
    const int64_t first = int64_t{lastDay} - lastWeekday - int64_t{7} * (weeks - 1);
    shown.reserve(static_cast<size_t>(lastDay - first + 1));
    for (int64_t day = first; day <= lastDay; ++day) {
        const int32_t offset = static_cast<int32_t>(day - first);
        shown.push_back({static_cast<int32_t>(day), offset / 7, offset % 7, TDayMark::NoRuns});
    }
    for (const TPracticeDay& d : days)
        if (d.Day >= first && d.Day <= lastDay) shown[static_cast<size_t>(d.Day - first)].Mark = MarkOf(d, dailyGoal);
    return shown;
}

TStreaks PracticeStreaks(const std::vector<TPracticeDay>& days, TDateTime now) {
    std::vector<int32_t> practised;
    for (const TPracticeDay& d : days)
        if (d.Runs > 0) practised.push_back(d.Day);
    std::sort(practised.begin(), practised.end());
    practised.erase(std::unique(practised.begin(), practised.end()), practised.end());

    TStreaks s;
    const int64_t today = LocalDay(now);
    int32_t row = 0;
    for (size_t i = 0; i < practised.size(); ++i) {
        row = i > 0 && practised[i] == practised[i - 1] + 1 ? row + 1 : 1;
        s.Longest = std::max(s.Longest, row);
        // Yesterday's row stands until today's, which includes it, comes; days
        // dated after today (a clock set wrong) carry nothing.
        if (practised[i] == today - 1 || practised[i] == today) s.Current = row;
    }
    return s;
}

std::string StreakLine(const TStreaks& s) {
    return Fill(Tx("PracticeCalendar", "連続 %1日（最長 %2日）"),
                {std::to_string(s.Current), std::to_string(s.Longest)});
}
