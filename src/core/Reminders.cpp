/*
 * Turns a text of daily session times into sorted minutes of the day and works out when a reminder
 * for one is due. Times go through Normalized before a schedule keeps them, because Due and
 * NextCheck search them by halves. FHandledDay and FHandledUpTo mark how far the day is dealt
 * with: PassOver and MarkSent move that mark, Due only reads it. So Due gives the same time again
 * until MarkSent is called or a run counts for it.
 */
#include "Reminders.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "DailySeries.h"
#include "Texts.h"

namespace {

constexpr int32_t kMinutesPerDay = 24 * 60;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Two digits are needed on each side of the colon: "09:30" gives 570, "9:30" is refused.
std::optional<int32_t> ParseTime(std::string item) {
    while (!item.empty() && IsBlank(item.front())) item.erase(item.begin());
    while (!item.empty() && IsBlank(item.back())) item.pop_back();
    const auto digit = [&](size_t i) { return item[i] >= '0' && item[i] <= '9' ? item[i] - '0' : -1; };
    if (item.size() != 5 || item[2] != ':') return std::nullopt;
    for (size_t i : {0, 1, 3, 4})
        if (digit(i) < 0) return std::nullopt;
    const int32_t hour = digit(0) * 10 + digit(1), minute = digit(3) * 10 + digit(4);
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

std::vector<int32_t> Normalized(std::vector<int32_t> times) {
    for (int32_t t : times)
        if (t < 0 || t >= kMinutesPerDay)
            throw std::invalid_argument("a session time must be a minute of the day, not " + std::to_string(t));
    std::sort(times.begin(), times.end());
    // unique drops only neighbours, so the sort must come first.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

int32_t MinuteOf(TDateTime t) {
    const TDateTimeParts p = DecodeDateTime(t);
    return p.hour * 60 + p.minute;
}

// The moment `minute` of the day that starts at day.
TDateTime At(TDateTime day, int32_t minute) {
    const TDateTimeParts p = DecodeDateTime(day);
    return EncodeDateTime({p.year, p.month, p.day, minute / 60, minute % 60, 0, 0});
}

}  // namespace

std::optional<std::vector<int32_t>> ParseReminderTimes(const std::string& text) {
    if (std::all_of(text.begin(), text.end(), IsBlank)) return std::vector<int32_t>{};
    std::vector<int32_t> times;
    size_t pos = 0;
    while (true) {
        // Without a further comma this is the text's end, which stops the loop below. A trailing
        // comma leaves an empty last item, and the whole text is refused.
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::optional<int32_t> t = ParseTime(text.substr(pos, comma - pos));
        if (!t) return std::nullopt;
        times.push_back(*t);
        if (comma == text.size()) break;
        pos = comma + 1;
    }
    return Normalized(std::move(times));
}

std::string FormatReminderTimes(const std::vector<int32_t>& times) {
    std::string text;
    for (int32_t t : times) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d", t / 60, t % 60);
        text += (text.empty() ? "" : ",") + std::string(buf);
    }
    return text;
}

std::string ReminderBody(const std::string& learnerName, int32_t runsToday, int32_t goal) {
    if (goal > 0)
        return Fill(Tx("Reminders", "%1: 今日 %2/%3回"),
                    {learnerName, std::to_string(runsToday), std::to_string(goal)});
    return Fill(Tx("Reminders", "%1: 今日 %2回"), {learnerName, std::to_string(runsToday)});
}

TReminderSchedule::TReminderSchedule(std::vector<int32_t> times, TDateTime programStart)
    : FTimes(Normalized(std::move(times))) {
    PassOver(programStart);
}

void TReminderSchedule::SetTimes(std::vector<int32_t> times, TDateTime now) {
    times = Normalized(std::move(times));
    // The same times again (saved unchanged, another learner with the same
    // ones) pass nothing over: a reminder due but not yet sent stays due.
    if (times == FTimes) return;
    FTimes = std::move(times);
    PassOver(now);
}

void TReminderSchedule::PassOver(TDateTime now) { MarkSent(now, MinuteOf(now)); }

void TReminderSchedule::MarkSent(TDateTime day, int32_t time) {
    const TDateTime start = DayOf(day);
    // A new day replaces the mark, even with a smaller minute; otherwise yesterday's 18:00 would
    // silence today's 09:00. Within a day it never moves back.
    if (start != FHandledDay) {
        FHandledDay = start;
        FHandledUpTo = time;
    } else {
        FHandledUpTo = std::max(FHandledUpTo, time);
    }
}

std::optional<int32_t> TReminderSchedule::Due(TDateTime now, std::optional<TDateTime> lastRunFinished) const {
    const TDateTime day = DayOf(now);
    // The first time later than now, so a time equal to the current minute is already reached.
    const auto reached = std::upper_bound(FTimes.begin(), FTimes.end(), MinuteOf(now));
    if (reached == FTimes.begin()) return std::nullopt;
    // Only the latest reached time can be due: at 18:05, an unsent 09:00 gives way to 18:00.
    const int32_t time = *(reached - 1);
    if (day == FHandledDay && time <= FHandledUpTo) return std::nullopt;
    // A run finished before the session time (since the one before it) counts for it.
    const TDateTime since = reached - 1 == FTimes.begin() ? day : At(day, *(reached - 2));
    // With 09:00 and 18:00, a run finished at 10:00 counts for 18:00, one at 08:30 does not. For
    // the day's first time, any run since midnight counts.
    if (lastRunFinished && *lastRunFinished >= since) return std::nullopt;
    return time;
}

// Looks strictly past the current minute, whether or not a reminder is due now; after the last
// time it gives tomorrow's first.
std::optional<TDateTime> TReminderSchedule::NextCheck(TDateTime now) const {
    if (FTimes.empty()) return std::nullopt;
    const TDateTime day = DayOf(now);
    const auto next = std::upper_bound(FTimes.begin(), FTimes.end(), MinuteOf(now));
    if (next != FTimes.end()) return At(day, *next);
    return At(day + 1, FTimes.front());
}
