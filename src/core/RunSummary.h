#pragma once
// What the test page says when a run is over: the score, the time it took,
// and per answer how many of its questions were answered right.
#include <cstdint>
#include <string>
#include <vector>

#include "TestRecord.h"

struct TRunSummary {
    struct TAnswerLine {
        std::string Name;  // UTF-8
        int32_t Right = 0;
        int32_t Asked = 0;
    };
    int32_t Questions = 0;
    int32_t Right = 0;
    std::vector<TAnswerLine> Answers;  // in answer order; answers never asked are left out

    // "30問中24問正解（80%）"
    std::string ScoreText() const;
    // "ドミソ4: 4/5"
    static std::string LineText(const TAnswerLine& line);
};

TRunSummary SummarizeRun(const TTestRecord& run);
// "かかった時間: 2分05秒" (seconds rounded down)
std::string DurationText(int64_t milliseconds);
