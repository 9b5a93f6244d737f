#pragma once
// Reminders of the day's practice sessions. The learner keeps a few session
// times (config.ini, "07:00,12:30,18:00"); when one is reached while the
// program runs and no run was finished since the session time before it, a
// desktop notification is due. Pure: no timers. The window arms one timer for
// NextCheck, asks Due when it fires, notifies, MarkSent, and arms again, so
// the program sleeps between session times.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "Texts.h"

// The notification's texts.
inline constexpr const char* kReminderAppName = "Sorvenna";
inline constexpr const char* kReminderSummary = TxMark("Reminders", "練習の時間です");
inline constexpr const char* kReminderAction = TxMark("Reminders", "はじめる");

// "07:00, 12:30" as minutes of the day, sorted, each once; spaces around the
// commas and at the ends are allowed, an empty (or blank) text is no times.
// nullopt for anything else: each time is HH:MM with two digits each, from
// 00:00 to 23:59.
std::optional<std::vector<int32_t>> ParseReminderTimes(const std::string& text);
// "07:00,12:30", as config.ini keeps it.
std::string FormatReminderTimes(const std::vector<int32_t>& times);

// "たろう: 今日 2/4回"; with a goal of 0 (or less) "たろう: 今日 2回". UTF-8.
std::string ReminderBody(const std::string& learnerName, int32_t runsToday, int32_t goal);

class TReminderSchedule {
public:
    // times: minutes of the day as ParseReminderTimes gives them. A time
    // already reached when the program started (its minute begun) is not
    // reminded that day.
    TReminderSchedule(std::vector<int32_t> times, TDateTime programStart);

    const std::vector<int32_t>& Times() const { return FTimes; }
    // New times from the settings page: those already reached today are not
    // reminded today, as at the start. The times it has already change nothing.
    void SetTimes(std::vector<int32_t> times, TDateTime now);

    // The session time whose reminder is due now: the latest time reached
    // today, when it was not yet sent or passed over today and no run was
    // finished since the session time before it (the day's start for the
    // first). A time missed while the computer slept is reminded late, but
    // only the latest one. Nothing is due without times.
    std::optional<int32_t> Due(TDateTime now, std::optional<TDateTime> lastRunFinished) const;
    // The reminder of time was sent on the day of `day` (any moment of it):
    // that time and the earlier ones are not due again that day, even when
    // the clock is set back.
    void MarkSent(TDateTime day, int32_t time);

    // When Due may next change: the next session time after now, today or
    // the first one tomorrow; nullopt without times. Arm a timer for it; one
    // that fires a moment early finds nothing due and gets the same time back.
    std::optional<TDateTime> NextCheck(TDateTime now) const;

private:
    void PassOver(TDateTime now);

    std::vector<int32_t> FTimes;
    // Times up to and including FHandledUpTo on day FHandledDay are sent or
    // passed over.
    TDateTime FHandledDay = -1e9;
    int32_t FHandledUpTo = -1;
};
