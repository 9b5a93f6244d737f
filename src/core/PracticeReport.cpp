/*
 * Condenses a learner's stored runs into a report over a range of local calendar days, or into a
 * single summary row as of now. The period functions make ranges that include both end days;
 * PracticeReport lays out one entry per day of the range, then adds each run to its day and its
 * answers to the chord totals. PupilRow uses windows of 7 and 28 days ending today instead. Both
 * take the step from LearnerCourseStep and ask CourseGate only when it is above 0.
 */
#include "PracticeReport.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "Course.h"
#include "Cp932.h"
#include "PracticeCalendar.h"
#include "ScoreTable.h"
#include "Texts.h"

namespace {

// Day 2, 1900-01-01, was a Monday; days before the epoch count back the same way.
int64_t MondayOf(int64_t day) { return day - WeekdayOf(day); }

// The index of name in list, added at the end when it is not there yet.
template <class T>
T& Entry(std::vector<T>& list, std::map<std::string, size_t>& indexOf, const std::string& name) {
    // try_emplace leaves a known name's index alone, so list.size() is stored only for a new name,
    // whose element is then appended at that very place.
    auto [it, added] = indexOf.try_emplace(name, list.size());
    if (added) {
        list.emplace_back();
        list.back().Name = name;
    }
    return list[it->second];
}

}  // namespace

// The second % 7 lifts negative remainders: day 1, a Sunday, gives -1, then 6.
int32_t WeekdayOf(int64_t day) { return static_cast<int32_t>(((day - 2) % 7 + 7) % 7); }

TReportPeriod ThisWeek(TDateTime now) {
    const int64_t today = LocalDay(now);
    return {MondayOf(today), today};
}

TReportPeriod LastFourWeeks(TDateTime now) {
    const int64_t today = LocalDay(now);
    return {today - 27, today};
}

TReportPeriod PeriodBetween(TDateTime first, TDateTime last) {
    if (!IsCalendarDate(first) || !IsCalendarDate(last))
        throw std::invalid_argument(Tx("PracticeReport", "日付が暦の範囲外です。"));
    const TReportPeriod p{LocalDay(first), LocalDay(last)};
    if (p.Last < p.First) throw std::invalid_argument(Tx("PracticeReport", "終わりの日が始めの日より前です。"));
    // Both ends count, hence the + 1: a period from a day to itself is one day long.
    if (p.Last - p.First + 1 > kMaxReportDays)
        throw std::invalid_argument(
            Fill(Tx("PracticeReport", "期間が長すぎます（%1日まで）。"), {std::to_string(kMaxReportDays)}));
    return p;
}

int32_t LearnerCourseStep(const TRecordManager& records, const TMenuManager& menus) {
    int32_t step = HighestCourseStep(menus).value_or(0);
    // The menus stored with the runs count as well, so a step practised is found even when the
    // menu list does not hold it. The result is 0 when neither has a course menu.
    for (int32_t i = 0; i < records.Count(); ++i)
        if (const TTrainingMenu* m = records.Records(i).Menu())
            if (m->Len() == kCourseQuestions) step = std::max(step, CourseStepOf(*m).value_or(0));
    return step;
}

TPracticeReport PracticeReport(const TRecordManager& records, const TMenuManager& menus, const std::string& learner,
                               TReportPeriod period, TDateTime now, const TGateParams& gate) {
    // Checked before the loop below makes an entry for each day, since a caller can fill in a
    // period without PeriodBetween.
    if (period.Last < period.First || period.Days() > kMaxReportDays)
        throw std::invalid_argument("the period must run forward and be at most two years long");
    TPracticeReport r;
    r.Learner = learner;
    r.Period = period;
    r.GateParams = gate;
    r.Step = LearnerCourseStep(records, menus);
    if (r.Step > 0) r.Gate = CourseGate(records, r.Step, now, gate);
    for (int64_t day = period.First; day <= period.Last; ++day) r.Days.push_back({day});

    std::map<std::string, size_t> chordIndex;
    // Runs parallel to r.Days: missedIndex[d] holds the places of the names in r.Days[d].Missed.
    std::vector<std::map<std::string, size_t>> missedIndex(r.Days.size());
    std::vector<int32_t> runs;  // of the period, not pitch tests
    for (int32_t i = 0; i < records.Count(); ++i) {
        const TDateTime date = records.Dates(i);
        const TTestRecord& run = records.Records(i);
        if (!IsCalendarDate(date) || !run.Menu()) continue;
        const int64_t day = LocalDay(date);
        if (day < period.First || day > period.Last) continue;
        const size_t d = static_cast<size_t>(day - period.First);
        TReportDay& row = r.Days[d];
        ++row.Runs;
        if (IsPitchTest(run)) {
            // A day's practice, but its tones are no chords: they have figures of their own.
            const TPitchTestFigures f = PitchTestFigures(run);
            row.Answers += f.Questions;
            row.Right += f.Right;
            r.PitchTests.push_back({date, f});
            continue;
        }
        runs.push_back(i);
        const TTrainingMenu& m = *run.Menu();
        const std::vector<int32_t> answerOf = m.AnswerIndices();
        std::vector<std::string> names;
        for (const std::string& name : m.AnswerNameList()) {
            names.push_back(Cp932ToUtf8(name));
            // Entered before any question is looked at, so the chords stand in the order of the
            // menus' answers, not in the order they were asked.
            Entry(r.Chords, chordIndex, names.back());
        }
        for (int32_t q = 0; q < run.NumRecords(); ++q) {
            const int32_t given = run.GetAnswers(q);
            if (given < 0) continue;
            // GetCorrects gives a chord's index but GetAnswers an answer's, so the chord is mapped
            // to its answer before the two are compared.
            const int32_t correct = answerOf[static_cast<size_t>(run.GetCorrects(q))];
            const std::string& name = names[static_cast<size_t>(correct)];
            TChordAccuracy& chord = Entry(r.Chords, chordIndex, name);
            ++row.Answers;
            ++chord.Answers;
            if (given == correct) {
                ++row.Right;
                ++chord.Right;
            } else {
                // Filed under the chord that was asked, not the one answered.
                ++Entry(row.Missed, missedIndex[d], name).Count;
            }
        }
    }
    // Sorting and erasing wait until all runs are in, because the index maps hold positions that
    // either would make stale. Chords missed equally often stay in the order they were first
    // missed.
    for (TReportDay& row : r.Days)
        std::stable_sort(row.Missed.begin(), row.Missed.end(),
                         [](const TChordCount& a, const TChordCount& b) { return a.Count > b.Count; });
    // Answers of a menu never asked in the period say nothing.
    std::erase_if(r.Chords, [](const TChordAccuracy& c) { return c.Answers == 0; });
    r.Confusions = Confusions(records, runs);
    r.Share = MistakeShare(records, period.First, period.Last);
    std::stable_sort(r.PitchTests.begin(), r.PitchTests.end(),
                     [](const TPitchTestPoint& a, const TPitchTestPoint& b) { return a.Date < b.Date; });
    return r;
}

TPupilRow PupilRow(const TRecordManager& records, const TMenuManager& menus, const std::string& learner,
                   TDateTime now) {
    TPupilRow row;
    row.Learner = learner;
    const int64_t today = LocalDay(now);
    // Slot 0 is today and slot 27 the oldest day. Later days are skipped before the index is
    // taken, so it cannot go negative.
    std::vector<bool> practised(28, false);
    for (int32_t i = 0; i < records.Count(); ++i) {
        const TDateTime date = records.Dates(i);
        if (!IsCalendarDate(date)) continue;
        const int64_t day = LocalDay(date);
        if (!row.LastRunDay || day > *row.LastRunDay) row.LastRunDay = day;
        if (day > today) continue;  // a clock set wrong
        // With today as day 100, days 94 to 100 count here and days 73 to 100 below.
        if (day > today - 7) ++row.Runs7;
        if (day > today - 28) practised[static_cast<size_t>(today - day)] = true;
    }
    row.Days28 = static_cast<int32_t>(std::count(practised.begin(), practised.end(), true));
    row.Streak = PracticeStreaks(PracticeDays(records), now).Current;
    row.Step = LearnerCourseStep(records, menus);
    if (row.Step > 0) {
        const TCourseGate g = CourseGate(records, row.Step, now);
        row.DaysOnStep = g.Days;
        // Cross-multiplied, so that no rounding decides which is lower; the first of equals.
        const TChordGate* weakest = nullptr;
        // With 9 of 10 as the weakest so far, 17 of 20 replaces it, since 17 * 10 = 170 is less
        // than 9 * 20 = 180. Chords without answers in the window are passed over, which also
        // keeps zero out of the products' denominators.
        for (const TChordGate& c : g.Chords)
            if (c.WindowAnswers > 0 && (!weakest || int64_t{c.WindowRight} * weakest->WindowAnswers <
                                                        int64_t{weakest->WindowRight} * c.WindowAnswers))
                weakest = &c;
        if (weakest) {
            row.Weakest = Cp932ToUtf8(weakest->Name);
            row.WeakestRatio = SafeRatio(weakest->WindowRight, weakest->WindowAnswers);
        }
    }
    // The same 28 days as Days28.
    const TMistakeShare share = MistakeShare(records, today - 27, today);
    row.FarRatio = SafeRatio(share.Far, share.Mistakes);
    const std::vector<TPitchTestPoint> tests = PitchTestHistory(records);
    // The history is sorted oldest first, so the last entry is the latest test.
    if (!tests.empty()) row.PitchTestRatio = tests.back().Figures.RightRatio();
    return row;
}
