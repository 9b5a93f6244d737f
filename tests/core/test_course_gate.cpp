/*
 * Checks the rule that decides when a learner may leave a course step, and the count of today's
 * runs. The tests fill a record store with made-up runs, mostly through AddRuns, ask for the gate
 * or the day's count at a chosen moment, and compare the figures and the text lines made from
 * them. The order of questions matters, because the gate judges each chord on its latest answers,
 * so the histories are built oldest first. The current time is passed in rather than read from the
 * clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Course.h"
#include "CourseGate.h"
#include "Cp932.h"
#include "TodayCount.h"

namespace {

TDateTime At(int day, int hour = 12, int minute = 0) { return EncodeDateTime({2026, 3, day, hour, minute, 0, 0}); }

// One question: the chord asked and whether it was answered right.
struct Q {
    int32_t chord;
    bool right;
};

// Stores qs as runs of menu m (Len questions each, the last run padded with
// right answers of chord 0), all dated date.
void AddRuns(TRecordManager& store, const TTrainingMenu& m, TDateTime date, std::vector<Q> qs) {
    // Chords are asked by index but answered by answer index, and the two differ where chords
    // share a name, so the right answer has to be looked up.
    const std::vector<int32_t> answerOf = m.AnswerIndices();
    while (qs.size() % static_cast<size_t>(m.Len())) qs.push_back({0, true});
    for (size_t start = 0; start < qs.size(); start += static_cast<size_t>(m.Len())) {
        TTestRecord r;
        r.SetMenu(m);
        for (int32_t q = 0; q < m.Len(); ++q) {
            const Q& x = qs[start + static_cast<size_t>(q)];
            const int32_t answer = answerOf[static_cast<size_t>(x.chord)];
            r.SetCorrects(q, x.chord);
            // A wrong answer is the next one, wrapping at the end: with 2 answers, 1 becomes 0.
            // This needs a menu with at least two answers.
            r.SetAnswers(q, x.right ? answer : (answer + 1) % m.NumAnswers());
        }
        store.AddRecord(r, date);
    }
}

// n questions of chord, the first wrong of them wrong.
std::vector<Q> Answers(int32_t chord, int n, int wrong = 0) {
    std::vector<Q> qs;
    // The errors come first and so are the oldest: Answers(0, 150, 50) has its last 100 all right.
    for (int i = 0; i < n; ++i) qs.push_back({chord, i >= wrong});
    return qs;
}

std::vector<Q> operator+(std::vector<Q> a, const std::vector<Q>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// 95 of 100 right meets the default threshold and 94 does not; 99 answers are too few even when
// none is wrong. Counted from day 1, day 15 is the first with 14 days behind it.
TEST(CourseGate, ThresholdWindowAndDays) {
    const auto step2 = CourseStepMenu(2);
    struct Case {
        const char* what;
        std::vector<Q> history;  // all on day 1
        TDateTime now;
        bool met0, met1, passed;
    } cases[] = {
        {"at the threshold", Answers(0, 100, 5) + Answers(1, 100, 5), At(15), true, true, true},
        {"just below", Answers(0, 100, 6) + Answers(1, 100, 5), At(15), false, true, false},
        {"too few answers", Answers(0, 100) + Answers(1, 99), At(15), true, false, false},
        {"too few days", Answers(0, 100) + Answers(1, 100), At(14), true, true, false},
        {"old errors fall out of the window", Answers(0, 150, 50) + Answers(1, 100), At(15), true, true, true},
        {"recent errors stay in", Answers(0, 150) + Answers(0, 6, 6) + Answers(1, 100), At(20), false, true, false},
    };
    for (const Case& c : cases) {
        TRecordManager store;
        // The padding counts too. In the last case 256 questions fill up to 275 with 19 right
        // answers of chord 0, so its last 100 are 75 right, 6 wrong and 19 right: 94%, still below
        // the threshold.
        AddRuns(store, *step2, At(1), c.history);
        const TCourseGate g = CourseGate(store, 2, c.now);
        ASSERT_EQ(g.Chords.size(), 2u) << c.what;
        EXPECT_EQ(g.Chords[0].Met, c.met0) << c.what;
        EXPECT_EQ(g.Chords[1].Met, c.met1) << c.what;
        EXPECT_EQ(g.Passed, c.passed) << c.what;
        EXPECT_FALSE(g.Plateau) << c.what;
    }
}

TEST(CourseGate, FiguresPerChord) {
    const auto step3 = CourseStepMenu(3);
    TRecordManager store;
    AddRuns(store, *step3, At(2), Answers(0, 130, 40) + Answers(1, 20, 3));  // 150 questions, 6 runs
    AddRuns(store, *step3, At(5), Answers(0, 25));
    const TCourseGate g = CourseGate(store, 3, At(9));
    EXPECT_EQ(g.Step, 3);
    EXPECT_EQ(g.Runs, 7);
    EXPECT_EQ(g.Began, At(2));
    EXPECT_EQ(g.Days, 7);
    ASSERT_EQ(g.Chords.size(), 3u);
    EXPECT_EQ(Cp932ToUtf8(g.Chords[0].Name), "ドミソ4");
    // 130 + 25 answers. The window takes the 25 from day 5 and the last 75 from day 2, which lie
    // past that day's 40 errors, so it holds no error.
    EXPECT_EQ(g.Chords[0].Answers, 155);
    EXPECT_EQ(g.Chords[0].WindowAnswers, 100);
    EXPECT_EQ(g.Chords[0].WindowRight, 100);
    EXPECT_EQ(g.Chords[1].Answers, 20);
    EXPECT_EQ(g.Chords[1].WindowAnswers, 20);
    EXPECT_EQ(g.Chords[1].WindowRight, 17);
    EXPECT_EQ(g.Chords[2].Answers, 0);

    const std::vector<std::string> lines = GateLines(g);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "始めてから 7日（14日以上で次へ）",
                         "ドミソ4: 直近100問で100%（100/100）、これまで155問 ○",
                         "ドファラ4: 直近20問で85%（17/20）、これまで20問",
                         "シレソ3: まだ出題されていません",
                         "次の和音へ: どの和音も直近100問で95%以上、かつ14日以上で進めます。",
                     }));
}

TEST(CourseGate, OtherMenusRunsAndUnansweredQuestionsAreIgnored) {
    const auto step2 = CourseStepMenu(2);
    TRecordManager store;
    // The default menu shares ドミソ4 and ドファラ4; step 3 and an edited step 2 too.
    AddRuns(store, *CreateDefaultMenu(), At(1), Answers(0, 30, 30));
    AddRuns(store, *CourseStepMenu(3), At(1), Answers(0, 25, 25));
    auto edited = CourseStepMenu(2);
    edited->SetLen(20);
    AddRuns(store, *edited, At(1), Answers(0, 20, 20));
    TTestRecord unanswered;
    unanswered.SetMenu(*step2);  // questions drawn, none answered
    store.AddRecord(unanswered, At(3));
    // Runs with damaged dates count their answers but do not begin the step.
    store.AddRecord(unanswered, std::nan(""));
    store.AddRecord(unanswered, -1e300);
    AddRuns(store, *step2, At(4), Answers(0, 100) + Answers(1, 100));

    const TCourseGate g = CourseGate(store, 2, At(18));
    // Three unanswered runs, two of them with unusable dates, and 200 questions in runs of 25: 3 +
    // 8 = 11.
    EXPECT_EQ(g.Runs, 11);
    // The unanswered run of day 3 begins the step, ahead of the first answers on day 4.
    EXPECT_EQ(g.Began, At(3));
    EXPECT_EQ(g.Chords[0].Answers, 100);
    EXPECT_EQ(g.Chords[0].WindowRight, 100);
    EXPECT_EQ(g.Chords[1].Answers, 100);
    EXPECT_TRUE(g.Passed);

    // Nothing was stored for step 4, so Began stays empty and the text shrinks to a single line.
    const TCourseGate none = CourseGate(store, 4, At(18));
    EXPECT_EQ(none.Runs, 0);
    EXPECT_FALSE(none.Began);
    EXPECT_FALSE(none.Passed);
    EXPECT_EQ(GateLines(none), std::vector<std::string>{"この段階はまだ始めていません。"});
    EXPECT_THROW(CourseGate(store, 1, At(18)), std::out_of_range);
}

TEST(CourseGate, DaysCountAtMidnight) {
    const auto step2 = CourseStepMenu(2);
    TRecordManager store;
    AddRuns(store, *step2, At(1, 23, 59), Answers(0, 100) + Answers(1, 100));
    // Calendar days are counted, not spans of 24 hours: from 23:59 on day 1 to 0:00 on day 2 is
    // one minute but already 1.
    const std::pair<TDateTime, int32_t> cases[] = {
        {At(15, 0, 0), 14},  // 13 days and a minute later, but the 14th midnight has passed
        {At(14, 23, 59), 13},
        {At(1, 23, 59), 0},
        {At(2, 0, 0), 1},
    };
    for (const auto& [now, days] : cases) {
        const TCourseGate g = CourseGate(store, 2, now);
        EXPECT_EQ(g.Days, days) << DateTimeToText(now);
        EXPECT_EQ(g.Passed, days >= 14) << DateTimeToText(now);
    }
}

TEST(CourseGate, PlateauOnStepsFiveToSevenAfterFourWeeks) {
    struct Case {
        int32_t step;
        int nowDay;  // March; the step began on March 1
        bool allRight;
        bool plateau;
    } cases[] = {
        {5, 30, false, true},                                                // 29 days
        {7, 30, false, true},  {6, 29, false, false},                        // 28 days: not yet over four weeks
        {4, 30, false, false}, {8, 30, false, false}, {5, 30, true, false},  // passed
    };
    for (const Case& c : cases) {
        const auto m = CourseStepMenu(c.step);
        std::vector<Q> qs;
        // Ten errors in 100 answers leave each chord at 90%, below the threshold. Each chord gets
        // 100 questions, a multiple of 25, so no padding shifts the figures.
        for (int32_t k = 0; k < c.step; ++k) qs = qs + Answers(k, 100, c.allRight ? 0 : 10);
        TRecordManager store;
        AddRuns(store, *m, At(1), qs);
        const TCourseGate g = CourseGate(store, c.step, At(c.nowDay));
        EXPECT_EQ(g.Plateau, c.plateau) << c.step << " " << c.nowDay;
        const std::vector<std::string> lines = GateLines(g);
        EXPECT_EQ(lines.back() == kPlateauText, c.plateau) << c.step;
    }
}

TEST(CourseGate, ParametersAreUsed) {
    const auto step2 = CourseStepMenu(2);
    TRecordManager store;
    AddRuns(store, *step2, At(1), Answers(0, 50) + Answers(1, 50, 1));
    TGateParams p;
    p.Window = 50;
    p.ThresholdPercent = 100;  // no errors, as the published protocol asks
    p.MinDays = 3;
    TCourseGate g = CourseGate(store, 2, At(4), p);
    EXPECT_TRUE(g.Chords[0].Met);
    EXPECT_FALSE(g.Chords[1].Met);
    // One more right answer pushes chord 1's oldest, its only error, out of the window of 50; the
    // rest of this run is padding for chord 0.
    AddRuns(store, *step2, At(2), Answers(1, 1));
    g = CourseGate(store, 2, At(4), p);
    EXPECT_TRUE(g.Passed);
    EXPECT_EQ(GateLines(g, p).back(), "次の和音へ進めます。");
    // The longest gate the settings allow, a year, counts every day of it.
    p.MinDays = 365;
    // One unit of TDateTime is a day, so 364 falls a day short.
    EXPECT_FALSE(CourseGate(store, 2, At(1) + 364, p).Passed);
    EXPECT_TRUE(CourseGate(store, 2, At(1) + 365, p).Passed);
}

TEST(TodayCount, RunsAndAnswersOfTheLocalDay) {
    const auto step2 = CourseStepMenu(2);
    TRecordManager store;
    AddRuns(store, *step2, At(1, 23, 59), Answers(0, 25));
    AddRuns(store, *step2, At(2, 0, 0), Answers(0, 25));
    AddRuns(store, *CreateDefaultMenu(), At(2, 12, 0), Answers(0, 30));
    TTestRecord partly;
    partly.SetMenu(*step2);
    // The other 15 questions stay unanswered: the run counts as a run but adds only 10 answers, so
    // day 2 has 25 + 30 + 10 = 65.
    for (int32_t q = 0; q < 10; ++q) partly.SetAnswers(q, 0);
    store.AddRecord(partly, At(2, 23, 59));
    AddRuns(store, *step2, At(3, 0, 0), Answers(0, 25));
    // Dates that are no real day must match no day and must not break the count.
    AddRuns(store, *step2, std::nan(""), Answers(0, 25));
    AddRuns(store, *step2, 1e300, Answers(0, 25));

    const std::pair<TDateTime, TTodayCount> cases[] = {
        {At(1, 23, 59), {1, 25}}, {At(2, 0, 0), {3, 65}},  // today's runs, also those stored later in the day
        {At(2, 23, 59), {3, 65}}, {At(3, 0, 0), {1, 25}}, {At(4, 12, 0), {0, 0}},
    };
    for (const auto& [now, want] : cases) {
        const TTodayCount c = TodayCount(store, now);
        EXPECT_EQ(c.Runs, want.Runs) << DateTimeToText(now);
        EXPECT_EQ(c.Answers, want.Answers) << DateTimeToText(now);
    }
    EXPECT_EQ(TodayLine({3, 65}, kDefaultDailyGoal), "今日 3/4回（65問）");
    EXPECT_EQ(TodayLine({5, 125}, 4), "今日 5/4回（125問）");
    // A goal of 0 turns the line off.
    EXPECT_EQ(TodayLine({3, 65}, 0), "");
}
