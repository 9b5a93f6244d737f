#pragma once
// The gate of a course step: when the learner may take the next chord. Per
// chord (answer) of the step, the accuracy over its last answers in this step;
// days since the step's first run. Passed when every chord is at or above the
// threshold over a full window and enough days have passed. Pure: works over
// the record store, counts only runs whose menu equals the step's menu.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DateTime.h"
#include "RecordManager.h"
#include "Texts.h"

struct TGateParams {
    int32_t ThresholdPercent = 95;
    int32_t Window = 100;  // the last answers of each chord that count
    int32_t MinDays = 14;
    // On steps 5 .. 7 learners often stall; past this many days without
    // passing the gate says so.
    int32_t PlateauDays = 28;
};

inline constexpr const char* kPlateauText =
    TxMark("CourseGate", "この段階で伸び悩むのはよくあることです。1回を短くして続けましょう。");

struct TChordGate {
    std::string Name;           // the answer name, CP932
    int32_t Answers = 0;        // so far in this step
    int32_t WindowAnswers = 0;  // the last min(Answers, Window) of them
    int32_t WindowRight = 0;
    bool Met = false;  // a full window at or above the threshold
};

struct TCourseGate {
    int32_t Step = 0;
    std::vector<TChordGate> Chords;  // per answer, in answer order
    int32_t Runs = 0;
    std::optional<TDateTime> Began;  // the step's first run (a run with a damaged date does not begin it)
    // Local calendar days from the first run's day to now's day: a step begun
    // at 23:59 counts a day at the next midnight.
    int32_t Days = 0;
    bool Passed = false;
    bool Plateau = false;
};

// Throws std::out_of_range for a step outside the course.
TCourseGate CourseGate(const TRecordManager& records, int32_t step, TDateTime now, const TGateParams& p = {});

// The gate as the test page shows it, UTF-8 lines: the days, one line per
// chord, then whether the next chord may come (and the plateau line).
std::vector<std::string> GateLines(const TCourseGate& g, const TGateParams& p = {});
