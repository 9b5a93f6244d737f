/*
 * Sums a store's runs into one point per local day, and words those points for display. Both
 * DailySeriesFor functions share the Series template and differ only in how they tell whether a
 * run belongs: by comparing menus, or by the group number in the run list. ChartGroup picks the
 * group to pass to the second. Records are numbered from the oldest and list lines from the
 * newest, so the code converts between the two where they meet.
 */
#include "DailySeries.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "Cp932.h"
#include "ScoreBoard.h"
#include "Texts.h"

// Drops the time by decoding and encoding again rather than by cutting off the fraction: a time
// less than half a millisecond before midnight belongs to the next day.
TDateTime DayOf(TDateTime t) {
    // Decoding rounds to the millisecond, so a run is on the day its list line shows.
    const TDateTimeParts p = DecodeDateTime(t);
    return EncodeDateTime({p.year, p.month, p.day, 0, 0, 0, 0});
}

namespace {
// The range includes today, hence 6 and 29: with today at 100, Week runs from 94 to 100, seven
// days. All gives minus infinity, which no date is below.
TDateTime FirstDay(DailyRange range, TDateTime todayStart) {
    switch (range) {
        case DailyRange::Week: return todayStart - 6;
        case DailyRange::Month: return todayStart - 29;
        case DailyRange::All: break;
    }
    return -HUGE_VAL;
}
}  // namespace

namespace {
// The series of menu over the runs for which isOfMenu(record index) holds.
template <class IsOfMenu>
DailySeries Series(const TRecordManager& manager, const TTrainingMenu& menu, DailyRange range, TDateTime today,
                   IsOfMenu isOfMenu) {
    DailySeries series;
    for (const std::string& name : menu.AnswerNameList()) series.answerNames.push_back(Cp932ToUtf8(name));
    const int32_t n = static_cast<int32_t>(series.answerNames.size());
    // Equal menus number their answers alike: the given menu's numbering serves every run.
    const std::vector<int32_t> answerOf = menu.AnswerIndices();
    const int32_t chords = static_cast<int32_t>(answerOf.size());
    const TDateTime todayStart = DayOf(today);
    const TDateTime first = FirstDay(range, todayStart);
    // All has no upper end either, so runs dated after today are counted there, while Week and
    // Month stop at today.
    const TDateTime last = range == DailyRange::All ? HUGE_VAL : todayStart;

    std::unordered_map<int64_t, size_t> indexOfDay;
    // Runs come oldest first, mostly several a day: remember the last day's point.
    DailyPoint* point = nullptr;
    for (int32_t idx = 0; idx < manager.Count(); ++idx) {
        const TDateTime date = manager.Dates(idx);
        if (!IsCalendarDate(date)) continue;
        // Most runs of a long history fall outside a short range: look at
        // their menus only when the day might be in it.
        if (date < first - 1 || date > last + 2) continue;
        if (!isOfMenu(idx)) continue;
        const TTestRecord& rec = manager.Records(idx);
        const TDateTime day = DayOf(date);
        if (day < first || day > last) continue;
        // A run whose day differs from the last one looks its day up, so dates that jump back
        // still join their existing point. The pointer is set again after the vector grows, since
        // growing may move the points.
        if (!point || point->day != day) {
            auto [it, added] = indexOfDay.try_emplace(static_cast<int64_t>(day), series.days.size());
            if (added) {
                series.days.emplace_back();
                series.days.back().day = day;
                series.days.back().perAnswer.resize(static_cast<size_t>(n));
            }
            point = &series.days[it->second];
        }
        ++point->runs;
        for (int32_t q = 0; q < rec.NumRecords(); ++q) {
            const int32_t chord = rec.GetCorrects(q);
            const int32_t given = rec.GetAnswers(q);
            // Skips unanswered questions and numbers the menu does not have, which would index
            // outside the arrays below.
            if (chord < 0 || chord >= chords || given < 0 || given >= n) continue;
            // Questions store a chord number, answers an answer number; answerOf brings them
            // together. If chord 5 has answer 2, a given 2 is right and counts under answer 2.
            const int32_t correct = answerOf[chord];
            const bool right = given == correct;
            ++point->answers;
            point->right += right;
            ++point->perAnswer[correct].asked;
            point->perAnswer[correct].right += right;
        }
    }
    // Points were added as their days first appeared, which is not date order when the store's
    // dates jump.
    std::sort(series.days.begin(), series.days.end(),
              [](const DailyPoint& a, const DailyPoint& b) { return a.day < b.day; });
    return series;
}
}  // namespace

DailySeries DailySeriesFor(const TRecordManager& manager, const TTrainingMenu& menu, DailyRange range,
                           TDateTime today) {
    // The hash rules out most different menus cheaply; IsEqual then confirms, since different
    // menus can share a hash. A run using this very menu object needs neither.
    const size_t menuHash = MenuContentHash(menu);
    return Series(manager, menu, range, today, [&](int32_t idx) {
        const TTrainingMenu& m = *manager.Records(idx).Menu();
        return &m == &menu || (MenuContentHash(m) == menuHash && m.IsEqual(menu));
    });
}

DailySeries DailySeriesFor(const TRecordManager& manager, const std::vector<RunListEntry>& entries, int32_t group,
                           DailyRange range, TDateTime today) {
    const int32_t count = manager.Count();
    // Lines are matched to records by position alone, so a list of another length would give wrong
    // groups or be read past its end.
    if (static_cast<int32_t>(entries.size()) != count)
        throw std::invalid_argument("the run list's entries are not those of this store");
    int32_t newest = -1;
    // Lines go from newest to oldest, so the first match is the group's newest run, whose menu
    // supplies the answer names and numbering.
    for (int32_t line = 0; line < count && newest < 0; ++line)
        if (entries[line].group == group) newest = RecordOfLine(count, line);
    if (newest < 0) return {};
    return Series(manager, *manager.Records(newest).Menu(), range, today,
                  [&](int32_t idx) { return entries[count - 1 - idx].group == group; });
}

const char* DailyRangeLabel(DailyRange range) {
    switch (range) {
        case DailyRange::Week: return TxMark("DailySeries", "7日");
        case DailyRange::Month: return TxMark("DailySeries", "30日");
        case DailyRange::All: break;
    }
    return TxMark("DailySeries", "すべて");
}

int32_t ChartGroup(const std::vector<RunListEntry>& entries, const std::vector<int32_t>& selectedLines) {
    if (entries.empty()) return 0;
    int32_t top = -1;
    for (int32_t line : selectedLines)
        if (line >= 0 && line < static_cast<int32_t>(entries.size()) && (top < 0 || line < top)) top = line;
    return entries[top < 0 ? 0 : top].group;
}

long double DailyAccuracy(int32_t right, int32_t answers) { return SafeRatio(right, answers); }

std::string DayText(TDateTime day) { return DateTimeToIso(day).substr(0, 10); }

std::string DailyPointText(const DailySeries& series, const DailyPoint& point, int32_t answer) {
    auto score = [](int32_t right, int32_t of) {
        return std::to_string(right) + "/" + std::to_string(of) + " (" + RateText(DailyAccuracy(right, of)) + ")";
    };
    std::string text = DateTimeToText(point.day) + "  ";
    // An answer number outside the point's range, such as the default -1, falls through to the
    // day's totals.
    if (answer >= 0 && answer < static_cast<int32_t>(point.perAnswer.size())) {
        const DailyAnswer& a = point.perAnswer[answer];
        return text + series.answerNames[answer] + "  " + score(a.right, a.asked);
    }
    return text + Fill(Tx("DailySeries", "%1回"), {std::to_string(point.runs)}) + "  " +
           score(point.right, point.answers);
}
