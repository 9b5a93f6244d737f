#pragma once
// The practice record for the teacher: a learner's practice over a period,
// day by day, with the course step, the chords' accuracy, the confusions and
// their kinds, and the pitch tests. And the row of the teacher's table of
// pupils. Pure figures; the PDF (src/report) and the tool only show them.
// Names are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Confusions.h"
#include "CourseGate.h"
#include "MenuManager.h"
#include "PitchTest.h"
#include "RecordManager.h"

// Local calendar days (as LocalDay), both included.
struct TReportPeriod {
    int64_t First = 0;
    int64_t Last = 0;
    int32_t Days() const { return static_cast<int32_t>(Last - First + 1); }
};
// The longest period a record covers: two years of rows.
inline constexpr int32_t kMaxReportDays = 731;

// Monday of now's week up to now's day.
TReportPeriod ThisWeek(TDateTime now);
// The 28 days up to now's day.
TReportPeriod LastFourWeeks(TDateTime now);
// The days of two dates; throws std::invalid_argument (a translated message)
// when last is before first, the period is longer than kMaxReportDays, or a
// date is outside the calendar.
TReportPeriod PeriodBetween(TDateTime first, TDateTime last);
// 0 Monday .. 6 Sunday.
int32_t WeekdayOf(int64_t day);

struct TChordCount {
    std::string Name;
    int32_t Count = 0;
};

struct TReportDay {
    int64_t Day = 0;
    int32_t Runs = 0;
    int32_t Answers = 0;  // questions answered; one left unanswered counts nowhere, as in the chart
    int32_t Right = 0;
    std::vector<TChordCount> Missed;  // chords asked and not named, most often first
};

struct TChordAccuracy {
    std::string Name;
    int32_t Answers = 0;  // times it was asked and answered
    int32_t Right = 0;
};

struct TPracticeReport {
    std::string Learner;
    TReportPeriod Period;
    int32_t Step = 0;  // the course step; 0 when not on the course
    TCourseGate Gate;  // Step's gate as of now (with Step 0: empty)
    TGateParams GateParams;
    std::vector<TReportDay> Days;  // every day of the period, days without practice included
    // Over the period, in the order the menus list them.
    std::vector<TChordAccuracy> Chords;
    std::vector<TConfusion> Confusions;
    TMistakeShare Share;                      // the period's mistakes with a kind, and the far ones
    std::vector<TPitchTestPoint> PitchTests;  // of the period, oldest first
};

// The learner's course step: the highest among the menus and the runs; 0 when none.
int32_t LearnerCourseStep(const TRecordManager& records, const TMenuManager& menus);

// The record of the period. Every run counts in its day; pitch tests count
// there and in their own figures, every other run in the chords missed, the
// chords and the confusions. Runs with a damaged date are left out.
TPracticeReport PracticeReport(const TRecordManager& records, const TMenuManager& menus, const std::string& learner,
                               TReportPeriod period, TDateTime now, const TGateParams& gate = {});

// One learner's row of the teacher's table, as of now.
struct TPupilRow {
    std::string Learner;
    std::optional<int64_t> LastRunDay;  // the newest run's local day
    int32_t Runs7 = 0;                  // runs on the last 7 days, today included
    int32_t Days28 = 0;                 // days with a run among the last 28
    int32_t Streak = 0;                 // as the results page counts it
    int32_t Step = 0;
    int32_t DaysOnStep = 0;
    std::string Weakest;              // the step's chord with the lowest accuracy over its last answers
    long double WeakestRatio = -1;    // SafeRatio's -1: none asked
    long double FarRatio = -1;        // far confusions of the last 28 days' mistakes with a kind
    long double PitchTestRatio = -1;  // the newest pitch test's pitch classes named right
};
TPupilRow PupilRow(const TRecordManager& records, const TMenuManager& menus, const std::string& learner, TDateTime now);
