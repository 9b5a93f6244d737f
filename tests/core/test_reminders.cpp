// The reminders' schedule: which session time is due at a moment, given when
// the program started, what was already sent and when the last run finished;
// when the window's one timer must next fire; and the times as config.ini
// keeps them.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Reminders.h"

namespace {

// Minutes after midnight: 420, 750 and 1080. These are the numbers that Due gives back in the
// tests below.
const std::vector<int32_t> kTimes = {7 * 60, 12 * 60 + 30, 18 * 60};

// A moment of Friday 2024-05-31, the last day of a month, or of a day around it.
TDateTime T(int hour, int minute, int second = 0, int plusDays = 0) {
    // A TDateTime counts in days, so adding a whole number moves the date and keeps the time.
    // plusDays = -1 is 30 May and 1 is 1 June.
    return EncodeDateTime({2024, 5, 31, hour, minute, second, 0}) + plusDays;
}

TEST(ReminderSchedule, WhatIsDue) {
    struct Case {
        const char* why;
        TDateTime start;
        // Pairs of the moment a reminder went out and the session time it was for, which differ
        // when it went out late.
        std::vector<std::pair<TDateTime, int32_t>> sent;
        TDateTime now;
        std::optional<TDateTime> lastRun;
        // Minutes after midnight of the session to remind of, or nothing.
        std::optional<int32_t> due;
    };
    // A session is due when its time has come since the start, it has not been sent, and no run
    // finished since the session before. At 12:30 a run at 7:15 therefore counts, but one at 6:55
    // does not. At 19:00 all three times have passed and only 1080 is given. Once that is sent,
    // 420 and 750 are not caught up on.
    const std::vector<Case> cases = {
        {"before the first time", T(6, 0), {}, T(6, 59, 59), {}, std::nullopt},
        {"the first time reached", T(6, 0), {}, T(7, 0), {}, 420},
        {"a timer that fires late still finds it", T(6, 0), {}, T(7, 3), {}, 420},
        {"a run earlier today counts for the first session", T(6, 0), {}, T(7, 0), T(6, 30), std::nullopt},
        {"a run yesterday does not", T(6, 0), {}, T(7, 0), T(23, 50, 0, -1), 420},
        {"a run since the time before counts", T(6, 0), {}, T(12, 30), T(7, 15), std::nullopt},
        {"a run before the time before does not", T(6, 0), {}, T(12, 30), T(6, 55), 750},
        {"a run after the session time, before the check", T(6, 0), {}, T(12, 40), T(12, 35), std::nullopt},
        {"a time already passed at the start", T(7, 0, 20), {}, T(7, 5), {}, std::nullopt},
        {"the next time after the start", T(7, 10), {}, T(12, 30), {}, 750},
        {"started the moment before the time", T(6, 59, 59), {}, T(7, 0), {}, 420},
        {"started yesterday", T(23, 0, 0, -1), {}, T(7, 0), {}, 420},
        {"sent already today", T(6, 0), {{T(7, 0), 420}}, T(7, 1), {}, std::nullopt},
        {"sent yesterday, due again today", T(6, 0, 0, -1), {{T(7, 0, 0, -1), 420}}, T(7, 0), {}, 420},
        {"missed while the computer slept: only the latest", T(6, 0), {}, T(19, 0), {}, 1080},
        {"the earlier times are not reminded after it", T(6, 0), {{T(19, 0), 1080}}, T(19, 1), {}, std::nullopt},
        {"the clock set back after a reminder", T(6, 0), {{T(12, 30), 750}}, T(12, 0), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The start matters as much as the clock: from 6:59:59 the 7:00 session is still to come,
        // from 7:00:20 it has passed.
        TReminderSchedule s(kTimes, c.start);
        // Sent reminders go in before Due is asked, in the order they would have happened.
        for (const auto& [when, time] : c.sent) s.MarkSent(when, time);
        EXPECT_EQ(s.Due(c.now, c.lastRun), c.due);
    }
}

// The next check lies strictly after the given moment: asked at 7:00 sharp it gives 12:30, and
// from 18:00 on it gives 7:00 of the next day.
TEST(ReminderSchedule, NextCheckIsTheNextSessionTime) {
    const TReminderSchedule s(kTimes, T(6, 0));
    const struct {
        TDateTime now, next;
    } cases[] = {
        {T(0, 0), T(7, 0)},         {T(6, 59, 59), T(7, 0)},   {T(7, 0), T(12, 30)},
        {T(12, 29, 59), T(12, 30)}, {T(18, 0), T(7, 0, 0, 1)}, {T(23, 59, 59), T(7, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DateTimeToText(c.now));
        const std::optional<TDateTime> next = s.NextCheck(c.now);
        ASSERT_TRUE(next);
        // Compared as text, which is exact to the second, because a time kept as a fraction of a
        // day need not come out equal to the last bit.
        EXPECT_EQ(DateTimeToText(*next), DateTimeToText(c.next));
    }
    // The day after 31 May has to be 1 June, so the step to tomorrow must carry into the month.
    EXPECT_EQ(DateTimeToText(*s.NextCheck(T(20, 0))), "2024/06/01 07:00:00");

    // With no session times there is no moment to arm the timer for, and nothing ever falls due.
    const TReminderSchedule none({}, T(6, 0));
    EXPECT_EQ(none.NextCheck(T(6, 0)), std::nullopt);
    EXPECT_EQ(none.Due(T(23, 0), {}), std::nullopt);
}

// The window: one timer armed for NextCheck, fired a millisecond early at
// times; a reminder sent whenever one is due.
TEST(ReminderSchedule, TheWindowsTimerRemindsEachSessionOnce) {
    const TDateTime start = T(6, 0);
    const TDateTime runFinished = T(13, 0);  // after the 12:30 reminder, before 18:00
    TReminderSchedule s(kTimes, start);
    std::vector<std::string> sent;
    TDateTime now = start;
    // Fourteen firings cover seven sessions, because each takes two: the early one finds nothing
    // due and arms the timer again for the same time, the next one is on time.
    for (int fired = 0; fired < 14; ++fired) {
        const std::optional<TDateTime> next = s.NextCheck(now);
        ASSERT_TRUE(next);
        // Without progress the timer would be armed for the present moment again and again.
        ASSERT_GT(*next, now);
        // Even firings come 0.001 s early, written as a fraction of the 86400 s of a day. Odd ones
        // are exact.
        now = *next - (fired % 2 ? 0.0 : 0.001 / 86400);
        // The run is known only once the clock has passed its end, as it would be in the program.
        const std::optional<TDateTime> last = now >= runFinished ? std::optional(runFinished) : std::nullopt;
        if (const std::optional<int32_t> due = s.Due(now, last)) {
            s.MarkSent(now, *due);
            // Keeps "05/31 07:00" out of "2024/05/31 07:00:00".
            sent.push_back(DateTimeToText(now).substr(5, 11));
        }
    }
    // 18:00 of 31 May is absent because of the run at 13:00. That run does not silence the
    // sessions of the next day.
    EXPECT_EQ(sent, (std::vector<std::string>{"05/31 07:00", "05/31 12:30", "06/01 07:00", "06/01 12:30", "06/01 18:00",
                                              "06/02 07:00"}));
}

// The times saved again (unchanged, or after the clock was set back) never
// swallow a reminder due but not yet sent, nor send one a second time.
TEST(ReminderSchedule, TheSameTimesSavedAgainChangeNothing) {
    TReminderSchedule due(kTimes, T(6, 0));
    ASSERT_EQ(due.Due(T(12, 31), {}), 750);
    // The same three times in another order, saved a minute after 12:30. If saving counted as a
    // new start, 12:30 would look already passed and its reminder would be lost.
    due.SetTimes({18 * 60, 7 * 60, 12 * 60 + 30}, T(12, 31));
    EXPECT_EQ(due.Due(T(12, 31), {}), 750) << "still due";

    TReminderSchedule sent(kTimes, T(6, 0));
    sent.MarkSent(T(12, 30), 750);
    // The clock set back half an hour, then the times saved, as they were or changed.
    for (const std::vector<int32_t>& times : {kTimes, std::vector<int32_t>{7 * 60, 12 * 60 + 30, 20 * 60}}) {
        SCOPED_TRACE(FormatReminderTimes(times));
        // At this moment 12:30 lies ahead again, so the schedule has to remember that it was sent
        // and not rely on the clock. The second round changes only the last time, from 18:00 to
        // 20:00, and must keep that memory too.
        sent.SetTimes(times, T(12, 0));
        EXPECT_EQ(sent.Due(T(12, 30), {}), std::nullopt) << "sent once";
        EXPECT_EQ(sent.Due(T(12, 45), {}), std::nullopt);
    }
    // The new time of 20:00, minute 1200, is still reminded, so remembering 12:30 blocks nothing
    // later.
    EXPECT_EQ(sent.Due(T(20, 0), {}), 1200);
}

TEST(ReminderSchedule, NewTimesAlreadyPassedWaitForTomorrow) {
    TReminderSchedule s({}, T(6, 0));
    // At 10:00 the 9:00 session has passed and is not reminded late. 11:00 is still ahead today,
    // and 9:00 comes up the next day.
    s.SetTimes({9 * 60, 11 * 60}, T(10, 0));
    EXPECT_EQ(s.Times(), (std::vector<int32_t>{540, 660}));
    EXPECT_EQ(s.Due(T(10, 0), {}), std::nullopt);
    EXPECT_EQ(s.Due(T(11, 0), {}), 660);
    EXPECT_EQ(s.Due(T(9, 0, 0, 1), {}), 540);

    // Valid minutes run from 0 to 1439, so 24:00, which is 1440, is refused just as -1 is, by the
    // constructor as well as by SetTimes.
    EXPECT_THROW(TReminderSchedule({24 * 60}, T(6, 0)), std::invalid_argument);
    EXPECT_THROW(s.SetTimes({-1}, T(6, 0)), std::invalid_argument);
}

TEST(ReminderTimes, ParseAndFormat) {
    // Blanks around a time are ignored, the result is sorted and a repeated time is kept once:
    // "18:00,07:00, 07:00 " gives 420 and 1080.
    const struct {
        const char* text;
        std::vector<int32_t> times;
        const char* formatted;
    } good[] = {
        {"", {}, ""},
        {"  ", {}, ""},
        {"07:00", {420}, "07:00"},
        {"00:00,23:59", {0, 1439}, "00:00,23:59"},
        {"18:00,07:00, 07:00 ", {420, 1080}, "07:00,18:00"},
        {" 07:00 , 12:30\t", {420, 750}, "07:00,12:30"},
    };
    for (const auto& g : good) {
        SCOPED_TRACE(g.text);
        const auto times = ParseReminderTimes(g.text);
        // An empty text is a valid list without times, which is not the same as nullopt for a
        // garbled one.
        ASSERT_TRUE(times);
        EXPECT_EQ(*times, g.times);
        EXPECT_EQ(FormatReminderTimes(*times), g.formatted);
    }
    // One bad entry refuses the whole text, even next to a good one as in "07:00,". Each part
    // needs exactly two ASCII digits, so "7:05" and the full-width "０７:００" both fail.
    for (const char* garbled :
         {"24:00", "7:5", "7:05", "07:5", "07:60", "07-00", "0700", "07:00:00", "07 :00", "07:00,", ",07:00",
          "07:00,,12:30", "07:00;12:30", "07:00 12:30", "-1:00", "ab:cd", "０７:００", ","}) {
        SCOPED_TRACE(garbled);
        EXPECT_EQ(ParseReminderTimes(garbled), std::nullopt);
    }
}

TEST(ReminderTimes, Body) {
    EXPECT_EQ(ReminderBody("たろう", 2, 4), "たろう: 今日 2/4回");
    // More runs than the goal are shown as they are, not cut down to 4/4.
    EXPECT_EQ(ReminderBody("たろう", 5, 4), "たろう: 今日 5/4回");
    // A goal of 0 means there is none, so the slash and the second number are left out.
    EXPECT_EQ(ReminderBody("たろう", 2, 0), "たろう: 今日 2回");
    EXPECT_STREQ(kReminderSummary, "練習の時間です");
    EXPECT_STREQ(kReminderAction, "はじめる");
    EXPECT_STREQ(kReminderAppName, "Sorvenna");
}

}  // namespace
