#pragma once
// Progress by day for the results page's chart and `sorvenna-data daily`:
// the runs of one menu summed per local day. Texts returned are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "DateTime.h"
#include "RecordManager.h"
#include "ScoreBoard.h"
#include "TrainingMenu.h"
#include "Texts.h"

// Which days the chart shows: the last 7 or 30 days up to today, or all.
enum class DailyRange { Week, Month, All };
// The range's button text: "7日", "30日", "すべて", marked for translation:
// show it through Tx("DailySeries", ...).
const char* DailyRangeLabel(DailyRange range);

// The chart's series names and axis titles; shown through Tx("DailySeries", ...).
inline constexpr const char* kChartOverallName = TxMark("DailySeries", "全体");    // the overall accuracy line
inline constexpr const char* kChartAnswersName = TxMark("DailySeries", "解答数");  // the bars: answers given per day
inline constexpr const char* kChartAccuracyAxis = TxMark("DailySeries", "正答率 (%)");

// One answer's figures of a day: questions whose correct answer it was, and
// how many of those were answered right.
struct DailyAnswer {
    int32_t asked = 0;
    int32_t right = 0;
};

struct DailyPoint {
    TDateTime day = 0;    // the day's midnight, a whole number
    int32_t runs = 0;     // runs of the day
    int32_t answers = 0;  // answers given; a question a file holds unanswered is left out, as in the table
    int32_t right = 0;
    std::vector<DailyAnswer> perAnswer;  // by the menu's answer number
};

struct DailySeries {
    std::vector<std::string> answerNames;  // the menu's answers, in answer order
    // Oldest first. A day without runs has no point: the chart's time axis
    // shows it as a gap, and an accuracy of no answers would be no figure.
    std::vector<DailyPoint> days;
};

// The midnight starting the local day of t (as the run list shows t, to the
// millisecond). Consecutive days differ by 1.
TDateTime DayOf(TDateTime t);

// The runs whose menu IsEqual menu, by day, within range ending with today's
// day (a run dated after today is outside Week and Month). Runs whose date is
// not a valid day (a damaged file: not finite, or beyond years 1 to 9999) are
// left out.
DailySeries DailySeriesFor(const TRecordManager& manager, const TTrainingMenu& menu, DailyRange range, TDateTime today);
// The same for the runs of group, told by the run list's entries (as
// RunListEntries made them for this store): no menu is compared, which is
// most of the work with a long history. Entries of another store's size
// throw std::invalid_argument; a group without runs gives an empty series.
DailySeries DailySeriesFor(const TRecordManager& manager, const std::vector<RunListEntry>& entries, int32_t group,
                           DailyRange range, TDateTime today);

// The group whose progress the chart shows: that of the topmost selected
// line (lines as in the run list, newest first), or with nothing selected
// the newest run's, which is group 1; 0 when there are no runs.
int32_t ChartGroup(const std::vector<RunListEntry>& entries, const std::vector<int32_t>& selectedLines);

// right / answers, or SafeRatio's -1 when there were none (RateText shows it as —).
long double DailyAccuracy(int32_t right, int32_t answers);
// "2024-07-29".
std::string DayText(TDateTime day);
// What a point of the chart shows when hovered: the day, the runs and the
// day's answers, e.g. "2024/07/29  3回  72/90 (80%)"; per answer the same
// for that answer ("ドミソ4  12/15 (80%)") when answer >= 0.
std::string DailyPointText(const DailySeries& series, const DailyPoint& point, int32_t answer = -1);
