#pragma once
// A history made by hand for the teacher's figures and papers: course runs of
// step 4 (red C-E-G, yellow C-F-A, blue B-D-G, black A-C-F) around February's
// end of a leap year, a day without practice, far and near confusions, a
// pitch test, runs just outside the period 2024-02-27 .. 03-02 and one with a
// damaged date.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Course.h"
#include "CourseGate.h"
#include "Cp932.h"
#include "MenuManager.h"
#include "PitchTest.h"
#include "RecordManager.h"
#include "answered_run.h"

namespace report_history {

inline TDateTime At(int month, int day, int hour, int minute, int second = 0) {
    return EncodeDateTime({2024, month, day, hour, minute, second, 0});
}
inline int64_t Day(int month, int day) { return LocalDay(At(month, day, 0, 0)); }

// (chord asked, answer given, how many times), in question order.
using Questions = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

inline TTestRecord RunOf(const TTrainingMenu& menu, const Questions& questions) {
    std::vector<TAsked> asked;
    for (const auto& [chord, answer, times] : questions)
        asked.insert(asked.end(), static_cast<size_t>(times), TAsked{chord, answer});
    EXPECT_EQ(static_cast<int32_t>(asked.size()), menu.Len());
    return AnsweredRun(menu, asked);
}

// A pitch test of the 36 tones in rising order, the first four named a semitone too high.
inline TTestRecord PitchTestFourOff() {
    std::vector<TAsked> asked;
    for (int32_t q = 0; q < 36; ++q) asked.push_back({q, (q + (q < 4 ? 1 : 0)) % 12});
    return AnsweredRun(*CreatePitchTestMenu(), asked);
}

// The step's answers are its chords in ladder order: 0 red, 1 yellow, 2 blue, 3 black.
inline void MakeHistory(TRecordManager& runs, TMenuManager& menus) {
    const auto step = CourseStepMenu(4);
    EnterCourseStep(menus, 4);
    // Before the period: yellow taken for red once.
    runs.AddRecord(RunOf(*step, {{1, 0, 1}, {0, 0, 6}, {1, 1, 6}, {2, 2, 6}, {3, 3, 6}}), At(2, 26, 23, 59));
    // Black taken for blue twice (far), red for yellow once (near).
    runs.AddRecord(RunOf(*step, {{3, 2, 2}, {0, 1, 1}, {0, 0, 6}, {1, 1, 6}, {2, 2, 5}, {3, 3, 5}}), At(2, 27, 9, 0));
    // The 28th without practice; on the 29th blue taken for black (the same far pair).
    runs.AddRecord(RunOf(*step, {{2, 3, 1}, {0, 0, 6}, {1, 1, 6}, {2, 2, 6}, {3, 3, 6}}), At(2, 29, 23, 59, 59));
    runs.AddRecord(RunOf(*step, {{3, 3, 25}}), std::nan(""));
    runs.AddRecord(PitchTestFourOff(), At(3, 1, 10, 0));
    runs.AddRecord(RunOf(*step, {{0, 0, 7}, {1, 1, 6}, {2, 2, 6}, {3, 3, 6}}), At(3, 2, 0, 0, 1));
    // After the period.
    runs.AddRecord(RunOf(*step, {{0, 0, 7}, {1, 1, 6}, {2, 2, 6}, {3, 3, 6}}), At(3, 3, 0, 0));
}

}  // namespace report_history
