#include "PracticeCalendar.h"

#include <algorithm>
#include <limits>

#include "CourseGate.h"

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
    return "連続 " + std::to_string(s.Current) + "日（最長 " + std::to_string(s.Longest) + "日）";
}
