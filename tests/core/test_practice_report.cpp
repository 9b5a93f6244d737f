// The teacher's figures on the hand-made history of report_history.h.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "Confusions.h"
#include "DailySeries.h"
#include "PracticeReport.h"
#include "report_history.h"

namespace {

using namespace report_history;

class History : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& name : CourseStepMenu(4)->AnswerNameList()) names.push_back(Cp932ToUtf8(name));
        MakeHistory(runs, menus);
    }

    TRecordManager runs;
    TMenuManager menus;
    std::vector<std::string> names;  // red, yellow, blue, black
};

TEST(ConfusionKinds, FarWhenNoPitchClassIsShared) {
    const auto step = CourseStepMenu(9);  // the nine flags
    TTrainingMenu twoChords;              // an answer of two chords counts with all their notes
    twoChords.AddChord({57, 60, 65}, "ラドファ");
    twoChords.AddChord({59, 62, 67}, "シレソ");
    twoChords.AddChord({59, 62, 64}, "シレソ");
    twoChords.AddChord({60, 64, 69}, "ドミラ");
    const auto pitch = CreatePitchTestMenu();
    TTrainingMenu notes;
    notes.AddChord({60}, "ド");
    notes.AddChord({66}, "ファ♯");
    const struct {
        const TTrainingMenu& menu;
        int32_t a, b;
        TConfusionKind kind;
    } cases[] = {
        {*step, 3, 2, TConfusionKind::Far},   // black A-C-F, blue B-D-G
        {*step, 1, 2, TConfusionKind::Far},   // yellow C-F-A, blue
        {*step, 0, 1, TConfusionKind::Near},  // red C-E-G, yellow: C
        {*step, 0, 2, TConfusionKind::Near},  // red, blue: G
        {*step, 4, 7, TConfusionKind::Near},  // green D-G-B, pink G-B-D: all three
        {twoChords, 0, 1, TConfusionKind::Far},
        {twoChords, 1, 2, TConfusionKind::Near},  // through E of the second chord only
        {*pitch, 0, 6, TConfusionKind::None},
        {notes, 0, 1, TConfusionKind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Cp932ToUtf8(c.menu.GetAnswerNames(c.a)) + " / " + Cp932ToUtf8(c.menu.GetAnswerNames(c.b)));
        EXPECT_EQ(ConfusionKind(c.menu, c.a, c.b), c.kind);
        EXPECT_EQ(ConfusionKind(c.menu, c.b, c.a), c.kind);
    }
}

TEST_F(History, ConfusionsCountBothWaysRoundMostFrequentFirst) {
    // Yellow for red on the 26th, red for yellow on the 27th: one pair.
    const std::vector<TConfusion> found = Confusions(runs, {0, 1, 2});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].A, names[3]);
    EXPECT_EQ(found[0].B, names[2]);
    EXPECT_EQ(found[0].Count, 3);
    EXPECT_EQ(found[0].Kind, TConfusionKind::Far);
    EXPECT_EQ(found[1].A, names[1]);
    EXPECT_EQ(found[1].B, names[0]);
    EXPECT_EQ(found[1].Count, 2);
    EXPECT_EQ(found[1].Kind, TConfusionKind::Near);
    // The pitch test's mistakes have no kind; equal counts keep the order first met.
    const std::vector<TConfusion> tones = Confusions(runs, {4});
    ASSERT_EQ(tones.size(), 4u);
    EXPECT_EQ(tones[0].A, "ド");
    EXPECT_EQ(tones[0].B, "ド♯");
    EXPECT_EQ(tones[3].A, "レ♯");
    EXPECT_EQ(tones[0].Kind, TConfusionKind::None);

    EXPECT_EQ(
        ConfusionLines(found, 3, false),
        (std::vector<std::string>{"よくある取り違え:", names[3] + " と " + names[2] + ": 3回 遠い（高低で聞いている）",
                                  names[1] + " と " + names[0] + ": 2回 近い"}));
    EXPECT_EQ(ConfusionLines(tones, 3, false).size(), 4u);
    EXPECT_EQ(ConfusionLine(tones[0], false), "ド と ド♯: 1回");
    EXPECT_EQ(ConfusionLine(found[0], true), "ラドファ3 (A-C-F) と シレソ3 (B-D-G): 3回 遠い（高低で聞いている）");
    EXPECT_EQ(ConfusionLines(Confusions(runs, {5}), 3, false), std::vector<std::string>{"取り違えはありません。"});
}

TEST_F(History, FarShareOfTheLastDaysMistakes) {
    // The 7 days up to March 3rd: 5 mistakes with a kind, 3 of them far.
    const TMistakeShare week = RecentMistakeShare(runs, At(3, 3, 20, 0), 7);
    EXPECT_EQ(week.Far, 3);
    EXPECT_EQ(week.Mistakes, 5);
    EXPECT_EQ(FarWarningLine(week),
              "この7日間の間違いの 60% が遠い取り違え（高低で聞いている）です（5回中 3回）。先生に伝えましょう。");
    // From the 27th the near one of the 26th has gone; from March 1st nothing is left.
    EXPECT_EQ(MistakeShare(runs, Day(2, 27), Day(3, 3)).Mistakes, 4);
    const struct {
        int32_t far, mistakes;
        bool warns;
    } shares[] = {{0, 0, false}, {1, 4, false}, {2, 7, true}, {1, 1, true}, {0, 3, false}};
    for (const auto& s : shares) {
        EXPECT_EQ(FarOverQuarter({s.far, s.mistakes}), s.warns) << s.far << "/" << s.mistakes;
        EXPECT_EQ(FarWarningLine({s.far, s.mistakes}).empty(), !s.warns);
    }
}

TEST(ReportPeriods, WeeksEndTodayAndDatesAreChecked) {
    const TDateTime wednesday = At(2, 28, 15, 0);
    EXPECT_EQ(ThisWeek(wednesday).First, Day(2, 26));
    EXPECT_EQ(ThisWeek(wednesday).Last, Day(2, 28));
    EXPECT_EQ(ThisWeek(At(2, 26, 0, 0)).Days(), 1);   // a Monday
    EXPECT_EQ(ThisWeek(At(3, 3, 23, 59)).Days(), 7);  // a Sunday
    EXPECT_EQ(LastFourWeeks(At(3, 2, 9, 0)).First, Day(2, 4));
    EXPECT_EQ(LastFourWeeks(At(3, 2, 9, 0)).Days(), 28);
    EXPECT_EQ(WeekdayOf(Day(3, 3)), 6);

    EXPECT_EQ(PeriodBetween(At(2, 27, 0, 0), At(3, 2, 0, 0)).Days(), 5);
    EXPECT_EQ(PeriodBetween(At(3, 2, 0, 0), At(3, 2, 0, 0)).Days(), 1);
    EXPECT_THROW(PeriodBetween(At(3, 2, 0, 0), At(3, 1, 0, 0)), std::invalid_argument);
    EXPECT_THROW(PeriodBetween(At(1, 1, 0, 0), At(1, 1, 0, 0) + kMaxReportDays), std::invalid_argument);
    EXPECT_NO_THROW(PeriodBetween(At(1, 1, 0, 0), At(1, 1, 0, 0) + kMaxReportDays - 1));
    EXPECT_THROW(PeriodBetween(std::nan(""), At(1, 1, 0, 0)), std::invalid_argument);
}

TEST_F(History, ReportOfAPeriodAcrossTheMonthsEnd) {
    const TPracticeReport r = PracticeReport(runs, menus, "たろう", {Day(2, 27), Day(3, 2)}, At(3, 2, 12, 0));
    EXPECT_EQ(r.Learner, "たろう");
    EXPECT_EQ(r.Step, 4);
    EXPECT_EQ(r.Gate.Step, 4);
    EXPECT_EQ(r.Gate.Days, 5);  // begun on the 26th

    struct Row {
        int64_t day;
        int32_t runs, answers, right;
        std::vector<std::pair<int, int32_t>> missed;  // (answer, count)
    };
    const std::vector<Row> rows = {
        {Day(2, 27), 1, 25, 22, {{3, 2}, {0, 1}}},
        {Day(2, 28), 0, 0, 0, {}},
        {Day(2, 29), 1, 25, 24, {{2, 1}}},
        {Day(3, 1), 1, 36, 32, {}},  // the pitch test's tones are no chords missed
        {Day(3, 2), 1, 25, 25, {}},
    };
    ASSERT_EQ(r.Days.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(DayText(rows[i].day));
        const TReportDay& d = r.Days[i];
        EXPECT_EQ(d.Day, rows[i].day);
        EXPECT_EQ(d.Runs, rows[i].runs);
        EXPECT_EQ(d.Answers, rows[i].answers);
        EXPECT_EQ(d.Right, rows[i].right);
        ASSERT_EQ(d.Missed.size(), rows[i].missed.size());
        for (size_t k = 0; k < d.Missed.size(); ++k) {
            EXPECT_EQ(d.Missed[k].Name, names[static_cast<size_t>(rows[i].missed[k].first)]);
            EXPECT_EQ(d.Missed[k].Count, rows[i].missed[k].second);
        }
    }

    // Three course runs, in ladder order; the pitch test's tones are not among them.
    const std::vector<std::tuple<int, int32_t, int32_t>> chords = {{0, 20, 19}, {1, 18, 18}, {2, 18, 17}, {3, 19, 17}};
    ASSERT_EQ(r.Chords.size(), chords.size());
    for (size_t i = 0; i < chords.size(); ++i) {
        const auto& [answer, answers, right] = chords[i];
        EXPECT_EQ(r.Chords[i].Name, names[static_cast<size_t>(answer)]);
        EXPECT_EQ(r.Chords[i].Answers, answers) << i;
        EXPECT_EQ(r.Chords[i].Right, right) << i;
    }

    EXPECT_EQ(r.Share.Far, 3);
    EXPECT_EQ(r.Share.Mistakes, 4);
    ASSERT_EQ(r.Confusions.size(), 2u);
    EXPECT_EQ(r.Confusions[0].Count, 3);
    EXPECT_EQ(r.Confusions[0].Kind, TConfusionKind::Far);
    EXPECT_EQ(r.Confusions[1].A, names[0]);
    EXPECT_EQ(r.Confusions[1].Kind, TConfusionKind::Near);

    ASSERT_EQ(r.PitchTests.size(), 1u);
    EXPECT_EQ(r.PitchTests[0].Date, At(3, 1, 10, 0));
    EXPECT_EQ(r.PitchTests[0].Figures.Right, 32);
    EXPECT_EQ(r.PitchTests[0].Figures.Within1, 36);
}

TEST_F(History, ReportOfNothingStillHasItsDays) {
    TRecordManager none;
    TMenuManager noMenus;
    const TPracticeReport r = PracticeReport(none, noMenus, "はな", {Day(2, 26), Day(3, 3)}, At(3, 3, 12, 0));
    EXPECT_EQ(r.Step, 0);
    EXPECT_EQ(r.Days.size(), 7u);
    for (const TReportDay& d : r.Days) EXPECT_EQ(d.Runs, 0);
    EXPECT_TRUE(r.Chords.empty());
    EXPECT_TRUE(r.Confusions.empty());
    EXPECT_TRUE(r.PitchTests.empty());
    // The step comes from the runs too, when the menus lack it.
    EXPECT_EQ(LearnerCourseStep(runs, noMenus), 4);
}

TEST_F(History, PupilRowAsOfNow) {
    const TPupilRow row = PupilRow(runs, menus, "たろう", At(3, 3, 20, 0));
    EXPECT_EQ(row.Learner, "たろう");
    EXPECT_EQ(row.LastRunDay, Day(3, 3));
    EXPECT_EQ(row.Runs7, 6);   // the 26th to the 3rd: the damaged date counts nowhere
    EXPECT_EQ(row.Days28, 6);  // the 28th had no run
    EXPECT_EQ(row.Streak, 4);  // the 29th to the 3rd
    EXPECT_EQ(row.Step, 4);
    EXPECT_EQ(row.DaysOnStep, 6);
    // As on the test page, the run with the damaged date counts in the gate:
    // black 54 right of 56; red 32 of 33, yellow 30 of 31, blue 29 of 30.
    EXPECT_EQ(row.Weakest, names[3]);
    EXPECT_NEAR(static_cast<double>(row.WeakestRatio), 54.0 / 56, 1e-12);
    EXPECT_NEAR(static_cast<double>(row.FarRatio), 3.0 / 5, 1e-12);
    EXPECT_NEAR(static_cast<double>(row.PitchTestRatio), 32.0 / 36, 1e-12);

    // Long after: nothing recent, the streak broken, the rest as it was.
    const TPupilRow later = PupilRow(runs, menus, "たろう", At(5, 1, 12, 0));
    EXPECT_EQ(later.Runs7, 0);
    EXPECT_EQ(later.Days28, 0);
    EXPECT_EQ(later.Streak, 0);
    EXPECT_LT(later.FarRatio, 0);
    EXPECT_EQ(later.Weakest, names[3]);

    TRecordManager none;
    TMenuManager noMenus;
    const TPupilRow empty = PupilRow(none, noMenus, "はな", At(3, 3, 20, 0));
    EXPECT_FALSE(empty.LastRunDay);
    EXPECT_EQ(empty.Step, 0);
    EXPECT_TRUE(empty.Weakest.empty());
    EXPECT_LT(empty.WeakestRatio, 0);
    EXPECT_LT(empty.PitchTestRatio, 0);
}

}  // namespace
