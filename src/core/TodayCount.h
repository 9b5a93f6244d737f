#pragma once
// Today's practice: runs stored and questions answered on the local day of
// now, shown against a quiet goal of runs.
#include <cstdint>
#include <string>

#include "RecordManager.h"

inline constexpr int32_t kDefaultDailyGoal = 4;

struct TTodayCount {
    int32_t Runs = 0;
    int32_t Answers = 0;
};

TTodayCount TodayCount(const TRecordManager& records, TDateTime now);
// "今日 3/4回（75問）", UTF-8; "今日 5/4回（125問）" past the goal. Empty for a
// goal of 0, which hides the line.
std::string TodayLine(const TTodayCount& c, int32_t goal);
