#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Cp932.h"
#include "DailySeries.h"
#include "ScoreBoard.h"
#include "answered_run.h"

namespace {

TTrainingMenu MakeMenu(const std::string& title, const std::vector<std::string>& names) {
    TTrainingMenu m;
    m.SetText(Utf8ToCp932(title));
    for (size_t i = 0; i < names.size(); ++i) m.AddChord({60 + static_cast<int32_t>(i)}, Utf8ToCp932(names[i]));
    return m;
}

TDateTime At(int month, int day, int hour, int minute = 0, int second = 0, int ms = 0) {
    return EncodeDateTime({2024, month, day, hour, minute, second, ms});
}

class DailySeriesTest : public ::testing::Test {
protected:
    // Chords A, B, A2 (answered as A): three chords, two answers. Runs have 2 questions.
    TTrainingMenu menu = [] {
        TTrainingMenu m = MakeMenu("和音", {"A", "B", "a"});
        m.SetLen(2);
        return m;
    }();
    TRecordManager manager;
    void Add(const std::vector<TAsked>& qs, TDateTime date) {
        manager.AddRecord(AnsweredRun(menu, qs, {.OnlyListed = true}), date);
    }
    // Day, runs, answers and right of every point.
    static std::vector<std::vector<double>> Figures(const DailySeries& s) {
        std::vector<std::vector<double>> f;
        for (const DailyPoint& p : s.days) f.push_back({p.day, double(p.runs), double(p.answers), double(p.right)});
        return f;
    }
};

TEST_F(DailySeriesTest, SumsEachLocalDayAndLeavesOutDaysWithoutRuns) {
    Add({{0, 0}, {1, 1}}, At(7, 1, 23, 59, 59));       // July 1st
    Add({{0, 1}, {1, 1}}, At(7, 2, 0, 0, 1));          // just past midnight: July 2nd
    Add({{2, 0}, {1, 0}}, At(7, 1, 12));               // out of order in the file: still July 1st
    Add({{0, 0}, {0, 0}}, At(7, 3, 23, 59, 59, 999));  // July 3rd, as the list shows it
    Add({{0, 0}, {1, 1}}, At(7, 5, 9));                // July 4th had no run
    const DailySeries s = DailySeriesFor(manager, menu, DailyRange::All, At(7, 5, 10));
    EXPECT_EQ(s.answerNames, (std::vector<std::string>{"A", "B"}));
    const double d1 = DayOf(At(7, 1, 0));
    EXPECT_EQ(d1, std::floor(At(7, 1, 15)));
    EXPECT_EQ(Figures(s), (std::vector<std::vector<double>>{
                              {d1, 2, 4, 3}, {d1 + 1, 1, 2, 1}, {d1 + 2, 1, 2, 2}, {d1 + 4, 1, 2, 2}}));
    // Per answer: chord 2 counts as answer A.
    ASSERT_EQ(s.days[0].perAnswer.size(), 2u);
    EXPECT_EQ(s.days[0].perAnswer[0].asked, 2);
    EXPECT_EQ(s.days[0].perAnswer[0].right, 2);
    EXPECT_EQ(s.days[0].perAnswer[1].asked, 2);
    EXPECT_EQ(s.days[0].perAnswer[1].right, 1);
    EXPECT_EQ(s.days[1].perAnswer[0].right, 0);
    EXPECT_EQ(s.days[2].perAnswer[1].asked, 0);  // B not asked that day: no figure
    EXPECT_EQ(DailyAccuracy(s.days[2].perAnswer[1].right, s.days[2].perAnswer[1].asked), -1);
    EXPECT_EQ(DayText(s.days[0].day), "2024-07-01");
    EXPECT_EQ(DailyPointText(s, s.days[0]), "2024/07/01  2回  3/4 (75%)");
    EXPECT_EQ(DailyPointText(s, s.days[2], 1), "2024/07/03  B  0/0 (—)");
    EXPECT_EQ(DailyPointText(s, s.days[0], 1), "2024/07/01  B  1/2 (50%)");
}

TEST_F(DailySeriesTest, RoundsToTheMillisecondLikeTheRunList) {
    // 0.4 ms before midnight shows as the next day in the list; the chart agrees.
    const TDateTime almost = DayOf(At(7, 2, 12)) - 0.4 / 86'400'000.0;
    Add({{0, 0}, {1, 1}}, almost);
    const DailySeries s = DailySeriesFor(manager, menu, DailyRange::All, At(7, 2, 12));
    ASSERT_EQ(s.days.size(), 1u);
    EXPECT_EQ(DayText(s.days[0].day), "2024-07-02");
    EXPECT_EQ(DateTimeToText(almost), "2024/07/02");
}

TEST_F(DailySeriesTest, LeavesOutOtherMenusEvenUnderTheSameTitle) {
    TTrainingMenu other = MakeMenu("和音", {"A", "B", "C"});  // the same title, another third chord
    TTrainingMenu longer = menu;                              // the same chords, longer runs
    longer.SetLen(3);
    Add({{0, 0}, {1, 1}}, At(7, 1, 9));
    manager.AddRecord(AnsweredRun(other, {{0, 0}, {1, 0}}, {.OnlyListed = true}), At(7, 1, 10));
    TTestRecord three;
    three.SetMenu(longer);
    for (int32_t q = 0; q < 3; ++q) three.SetAnswers(q, 0);
    manager.AddRecord(three, At(7, 1, 11));
    const DailySeries s = DailySeriesFor(manager, menu, DailyRange::All, At(7, 1, 12));
    EXPECT_EQ(Figures(s), (std::vector<std::vector<double>>{{DayOf(At(7, 1, 0)), 1, 2, 2}}));
    // The series of the other menu holds only its own run, under its own names.
    const DailySeries o = DailySeriesFor(manager, *manager.Records(1).Menu(), DailyRange::All, At(7, 1, 12));
    EXPECT_EQ(o.answerNames, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Figures(o), (std::vector<std::vector<double>>{{DayOf(At(7, 1, 0)), 1, 2, 1}}));
    // The page names the group by the run list's entries instead: the same series.
    const std::vector<RunListEntry> entries = RunListEntries(manager);
    const std::vector<int32_t> groups = GroupNumbers(manager);
    for (int32_t idx = 0; idx < manager.Count(); ++idx) {
        const DailySeries byMenu = DailySeriesFor(manager, *manager.Records(idx).Menu(), DailyRange::All, At(7, 1, 12));
        const DailySeries byGroup = DailySeriesFor(manager, entries, groups[idx], DailyRange::All, At(7, 1, 12));
        EXPECT_EQ(Figures(byGroup), Figures(byMenu)) << idx;
        EXPECT_EQ(byGroup.answerNames, byMenu.answerNames) << idx;
    }
    EXPECT_TRUE(DailySeriesFor(manager, entries, 4, DailyRange::All, At(7, 1, 12)).days.empty());
    EXPECT_THROW(DailySeriesFor(manager, {}, 1, DailyRange::All, At(7, 1, 12)), std::invalid_argument);
}

TEST_F(DailySeriesTest, RangesEndWithToday) {
    const TDateTime today = At(7, 31, 8);
    const int offsets[] = {-40, -30, -29, -7, -6, 0, 1};  // days from today; 1: a clock set ahead
    for (int o : offsets) Add({{0, 0}, {1, 1}}, today + o);
    auto days = [&](DailyRange r) {
        std::vector<int> got;
        for (const DailyPoint& p : DailySeriesFor(manager, menu, r, today).days)
            got.push_back(static_cast<int>(p.day - DayOf(today)));
        return got;
    };
    EXPECT_EQ(days(DailyRange::Week), (std::vector<int>{-6, 0}));
    EXPECT_EQ(days(DailyRange::Month), (std::vector<int>{-29, -7, -6, 0}));
    EXPECT_EQ(days(DailyRange::All), (std::vector<int>{-40, -30, -29, -7, -6, 0, 1}));
}

TEST_F(DailySeriesTest, UnansweredQuestionsAndDamagedDatesAreLeftOut) {
    Add({{0, 0}, {1, -1}}, At(7, 1, 9));
    Add({{0, 0}, {1, 1}}, NAN);
    Add({{0, 0}, {1, 1}}, 1e300);
    const DailySeries s = DailySeriesFor(manager, menu, DailyRange::All, At(7, 1, 12));
    EXPECT_EQ(Figures(s), (std::vector<std::vector<double>>{{DayOf(At(7, 1, 0)), 1, 1, 1}}));
    EXPECT_TRUE(DailySeriesFor(TRecordManager{}, menu, DailyRange::All, 0).days.empty());
}

TEST_F(DailySeriesTest, DaysBeforeEighteenNinetyNineAreWholeDaysToo) {
    // Before 1899-12-30 the stored value's whole part is the day and its
    // fraction counts forward: -1.25 is 1899-12-29 06:00.
    Add({{0, 0}, {1, 1}}, -1.25);
    Add({{0, 0}, {1, 0}}, -1.75);
    Add({{0, 0}, {1, 1}}, 0.25);
    const DailySeries s = DailySeriesFor(manager, menu, DailyRange::All, 1);
    EXPECT_EQ(Figures(s), (std::vector<std::vector<double>>{{-1, 2, 4, 3}, {0, 1, 2, 2}}));
    EXPECT_EQ(DayText(s.days[0].day), "1899-12-29");
}

TEST(ChartGroup, TopmostSelectedLineOrTheNewestRun) {
    const std::vector<RunListEntry> entries = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}};
    const struct {
        std::vector<int32_t> lines;
        int32_t group;
    } cases[] = {{{}, 1}, {{3}, 2}, {{3, 2}, 3}, {{2, 1, 3}, 2}, {{7, -1}, 1}};
    for (const auto& c : cases) EXPECT_EQ(ChartGroup(entries, c.lines), c.group) << c.lines.size();
    EXPECT_EQ(ChartGroup({}, {}), 0);
    EXPECT_STREQ(DailyRangeLabel(DailyRange::Week), "7日");
    EXPECT_STREQ(DailyRangeLabel(DailyRange::All), "すべて");
}

}  // namespace
