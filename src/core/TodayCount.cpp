/*
 * Counts the runs dated on the local day of now and the questions answered in them, and formats
 * both for display.
 */
#include "TodayCount.h"

#include "DateTime.h"
#include "Texts.h"

TTodayCount TodayCount(const TRecordManager& records, TDateTime now) {
    TTodayCount c;
    const int64_t today = LocalDay(now);
    for (int32_t i = 0; i < records.Count(); ++i) {
        if (LocalDay(records.Dates(i)) != today) continue;
        ++c.Runs;
        const TTestRecord& r = records.Records(i);
        // Negative means unanswered: a run broken off still adds one to Runs.
        for (int32_t q = 0; q < r.NumRecords(); ++q) c.Answers += r.GetAnswers(q) >= 0 ? 1 : 0;
    }
    return c;
}

std::string TodayLine(const TTodayCount& c, int32_t goal) {
    if (goal <= 0) return {};
    return Fill(Tx("TodayCount", "今日 %1/%2回（%3問）"),
                {std::to_string(c.Runs), std::to_string(goal), std::to_string(c.Answers)});
}
