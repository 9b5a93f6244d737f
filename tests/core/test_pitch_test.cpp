/*
 * Checks the single-tone pitch test from its menu through to the absolute-pitch mark. A menu is
 * recognised as the test, an order of questions is drawn from it with the seeded generator, and an
 * answered run is reduced to figures, which feed the text lines, the history and the mark. Tones
 * are note numbers, and a tone modulo 12 is its pitch class, the thing the learner names. The
 * random draws share one global generator, so a test that needs a repeatable order calls MtSeed
 * just before drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "Course.h"
#include "Cp932.h"
#include "Errors.h"
#include "Limits.h"
#include "MTmain.h"
#include "PitchTest.h"
#include "ScoreBoard.h"
#include "answered_run.h"

namespace {

// A menu titled as the test, with the given tones as its chords, each named
// by its pitch class.
std::unique_ptr<TTrainingMenu> ToneMenu(const std::vector<int32_t>& notes, int32_t len) {
    // The length is independent of the number of tones: a shorter one leaves tones out, a longer
    // one needs further rounds.
    auto m = std::make_unique<TTrainingMenu>();
    // The title is part of what makes a menu the pitch test; under another title IsPitchTestMenu
    // turns it down.
    m->SetText(Utf8ToCp932(kPitchTestTitle));
    m->SetLen(len);
    // Tones an octave apart get the same name and so share one answer: 48 and 60 both give index
    // 0, ド.
    for (int32_t n : notes) m->AddChord({n}, Utf8ToCp932(kPitchClassNames[static_cast<size_t>(n % 12)]));
    return m;
}

// Every rule between consecutive questions of order over m's tones.
void ExpectRulesKept(const TTrainingMenu& m, const std::vector<int32_t>& order) {
    // Starts at the second question, so an order of one question or none passes without a check.
    for (size_t q = 1; q < order.size(); ++q) {
        const int32_t a = m.GetChords(order[q - 1])[0], b = m.GetChords(order[q])[0];
        // Neither check covers the other: 60 then 72 is a wide step within one class, while 60
        // then 61 changes class but lies too close.
        EXPECT_NE(a % 12, b % 12) << "question " << q << ": " << a << " then " << b;
        EXPECT_GE(std::abs(a - b), kPitchTestMinStep) << "question " << q << ": " << a << " then " << b;
    }
}

}  // namespace

TEST(PitchTest, MenuAsksTheTonesC3ToB5ByPitchClass) {
    const auto m = CreatePitchTestMenu();
    EXPECT_EQ(Cp932ToUtf8(m->Text()), "単音テスト");
    EXPECT_EQ(m->Len(), 36);
    ASSERT_EQ(m->NumChords(), 36);
    // Chord i is the tone 48 + i, up to 83. Later tests rely on this to turn chord numbers into
    // tones.
    for (int32_t i = 0; i < 36; ++i) EXPECT_EQ(m->GetChords(i), TChord{48 + i});
    const std::vector<std::string> answers = m->AnswerNameList();
    const std::vector<std::string> names = {"ド",    "ド♯", "レ",  "レ♯", "ミ",  "ファ",
                                            "ファ♯", "ソ",  "ソ♯", "ラ",  "ラ♯", "シ"};
    ASSERT_EQ(answers.size(), 12u);
    for (size_t a = 0; a < 12; ++a) EXPECT_EQ(Cp932ToUtf8(answers[a]), names[a]);
    const std::vector<int32_t> answerOf = m->AnswerIndices();
    // 36 chords share 12 answers. As 48 is a multiple of 12, answer numbers equal pitch classes in
    // this menu, with ド at 0; an edited menu need not have that.
    for (int32_t i = 0; i < 36; ++i) EXPECT_EQ(answerOf[static_cast<size_t>(i)], (48 + i) % 12);
}

TEST(PitchTest, WhatCountsAsAPitchTest) {
    EXPECT_TRUE(IsPitchTestMenu(*CreatePitchTestMenu()));
    EXPECT_TRUE(IsPitchTestMenu(*ToneMenu({60, 67}, 10)));  // edited: still the test
    // Each of the next three menus is the real test with one change, so each refusal can be put
    // down to that change.
    auto twoNotes = CreatePitchTestMenu();
    twoNotes->AddChord({60, 64}, "CE");
    auto rest = CreatePitchTestMenu();
    rest->AddChord({}, "rest");
    auto retitled = CreatePitchTestMenu();
    retitled->SetText(Utf8ToCp932("単音テスト2"));
    // noTones keeps the right title, so it must be refused for having no chords.
    const auto noTones = ToneMenu({}, 36), courseNotes = CourseStepMenu(kCourseLastStep), chords = CreateDefaultMenu();
    for (const TTrainingMenu* m :
         {twoNotes.get(), rest.get(), retitled.get(), noTones.get(), courseNotes.get(), chords.get()})
        EXPECT_FALSE(IsPitchTestMenu(*m)) << Cp932ToUtf8(m->Text()) << ", " << m->NumChords() << " chords";

    EXPECT_FALSE(IsPitchTest(TTestRecord()));
    EXPECT_TRUE(IsPitchTest(AnsweredRun(*CreatePitchTestMenu(), {})));
    EXPECT_FALSE(IsPitchTest(AnsweredRun(*CreateDefaultMenu(), {})));
}

TEST(PitchTest, EnsuringTheMenuAddsItOnce) {
    TMenuManager menus;
    menus.Add(CreateDefaultMenu());
    int notified = 0;
    // Set after the first Add, so the count covers only what EnsurePitchTestMenu does.
    menus.SetOnChange([&](void*) { ++notified; });
    // The result is the menu's index. The second call returns the same index without another
    // notification, so calling it again is harmless to listeners.
    EXPECT_EQ(EnsurePitchTestMenu(menus), 1);
    EXPECT_EQ(EnsurePitchTestMenu(menus), 1);
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(menus.Count(), 2);
    EXPECT_TRUE(menus.Menus(0).IsEqual(*CreateDefaultMenu()));
    EXPECT_TRUE(menus.Menus(1).IsEqual(*CreatePitchTestMenu()));

    // The user's edited test is the test.
    TMenuManager edited;
    edited.Add(CreateDefaultMenu());
    edited.Add(ToneMenu({60, 64, 67}, 3));
    // The edited menu has other tones and another length but is still found at index 1, so nothing
    // is added and the user's changes survive.
    EXPECT_EQ(EnsurePitchTestMenu(edited), 1);
    EXPECT_EQ(edited.Count(), 2);
}

TEST(PitchTest, OrderAsksEveryToneOnceAndKeepsTheRules) {
    const auto m = CreatePitchTestMenu();
    std::set<std::vector<int32_t>> seen;
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE(seed);
        MtSeed(seed);
        const std::vector<int32_t> order = DrawPitchTestOrder(*m);
        std::vector<int32_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int32_t> each(36);
        for (int32_t i = 0; i < 36; ++i) each[static_cast<size_t>(i)] = i;
        // The length equals the number of tones, so the order is one full round: sorted, it must
        // be exactly 0 to 35, with no chord repeated or left out.
        ASSERT_EQ(sorted, each);
        ExpectRulesKept(*m, order);
        seen.insert(order);
    }
    EXPECT_EQ(seen.size(), 500u);  // a new order every time
    MtSeed(77);
    const std::vector<int32_t> first = DrawPitchTestOrder(*m);
    MtSeed(77);
    // The same seed gives the same order, so the draw takes its randomness from the shared
    // generator alone.
    EXPECT_EQ(DrawPitchTestOrder(*m), first);
}

TEST(PitchTest, OrderOfEditedMenus) {
    struct Case {
        std::vector<int32_t> notes;
        int32_t len;
    };
    // Fewer questions than tones, rounds beyond them (the rules hold across
    // a round's end), and tones that admit only alternating orders.
    const std::vector<Case> cases = {
        {{48, 50, 52, 53, 55, 57, 59, 60, 62, 64}, 6},
        {{48, 52, 55, 60, 64, 67, 72}, 25},
        {{60, 60, 60, 64, 64, 64}, 6},
        {{60, 63}, 5},
        {{60}, 1},
    };
    for (const Case& c : cases) {
        const auto m = ToneMenu(c.notes, c.len);
        const int32_t n = static_cast<int32_t>(c.notes.size());
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.notes.size() << " tones, Len " << c.len << ", seed " << seed);
            MtSeed(seed);
            const std::vector<int32_t> order = DrawPitchTestOrder(*m);
            ASSERT_EQ(order.size(), static_cast<size_t>(c.len));
            ExpectRulesKept(*m, order);
            // With 7 tones and 25 questions the rounds start at 0, 7, 14 and 21, and the last
            // holds 4 questions. The set holds chord indices, not notes, so the menu with 60 three
            // times still counts six different entries.
            for (int32_t from = 0; from < c.len; from += n) {  // each round asks each tone at most once
                std::set<int32_t> round(order.begin() + from, order.begin() + std::min(c.len, from + n));
                EXPECT_EQ(static_cast<int32_t>(round.size()), std::min(n, c.len - from));
            }
        }
    }
    // No questions is a valid request with an empty answer, unlike the impossible menus below,
    // which throw.
    EXPECT_TRUE(DrawPitchTestOrder(*ToneMenu({60}, 0)).empty());
}

TEST(PitchTest, OrderRefusesWhatCannotBeAsked) {
    // Built by push_back in a lambda because an initializer list would have to copy its elements,
    // and unique_ptr cannot be copied.
    const std::vector<std::unique_ptr<TTrainingMenu>> impossible = [] {
        std::vector<std::unique_ptr<TTrainingMenu>> v;
        v.push_back(ToneMenu({60, 61}, 2));          // too close
        v.push_back(ToneMenu({48, 60, 72}, 3));      // one pitch class
        v.push_back(ToneMenu({60}, 2));              // the tone after itself
        v.push_back(ToneMenu({60, 60, 64}, 6));      // a round starts and ends on 60, so none can follow
        v.push_back(ToneMenu({60, 64, 64, 64}, 4));  // 64 three times among four
        // 16 of 30 tones one class: too many ways to try them all, so the search gives up.
        std::vector<int32_t> many(16, 60);
        // None of these 14 tones has the class of 60. In 30 places at most 15 can hold one class
        // without two being neighbours, so 16 can never fit; the draw must end with the exception
        // and not search on.
        for (int32_t n : {64, 67, 55, 52, 57, 69, 65, 53, 70, 50, 74, 76, 79, 43}) many.push_back(n);
        v.push_back(ToneMenu(many, 30));
        return v;
    }();
    for (const auto& m : impossible) {
        MtSeed(1);
        EXPECT_THROW(DrawPitchTestOrder(*m), std::invalid_argument) << m->NumChords() << " tones, Len " << m->Len();
    }
    EXPECT_THROW(DrawPitchTestOrder(*CreateDefaultMenu()), std::invalid_argument);
    // 60 and 64 can alternate for any length, so only the length is at fault here, and it is
    // reported with a different exception type.
    EXPECT_THROW(DrawPitchTestOrder(*ToneMenu({60, 64}, kMaxQuestions + 1)), ELimitError);
}

TEST(PitchTest, ApplyingTheOrderReplacesTheQuestions) {
    MtSeed(3);
    TTestRecord r;
    // SetMenu already gives the record its questions; ApplyPitchTestOrder then overwrites the
    // chords asked.
    r.SetMenu(*CreatePitchTestMenu());
    ApplyPitchTestOrder(r);
    std::vector<int32_t> order;
    for (int32_t q = 0; q < r.NumRecords(); ++q) {
        order.push_back(r.GetCorrects(q));
        // -1 marks a question as not yet answered, so replacing the order must leave the run
        // unanswered.
        EXPECT_EQ(r.GetAnswers(q), -1);
    }
    std::set<int32_t> each(order.begin(), order.end());
    EXPECT_EQ(each.size(), 36u);
    ExpectRulesKept(*r.Menu(), order);

    TTestRecord none, other;
    // A record without a menu and one with another menu are both refused.
    EXPECT_THROW(ApplyPitchTestOrder(none), std::invalid_argument);
    other.SetMenu(*CreateDefaultMenu());
    EXPECT_THROW(ApplyPitchTestOrder(other), std::invalid_argument);
}

TEST(PitchTest, DistanceRunsAroundTheCircle) {
    const struct {
        int32_t a, b, distance;
    } cases[] = {
        {0, 0, 0}, {0, 11, 1}, {11, 0, 1}, {0, 6, 6}, {3, 9, 6}, {2, 9, 5}, {60, 71, 1}, {48, 83, 1}, {-1, 0, 1},
    };
    // The arguments may be whole note numbers: 60 and 71 are classes 0 and 11, one step apart
    // around the circle. Six is the greatest distance, and -1 counts as class 11.
    for (const auto& c : cases) EXPECT_EQ(PitchClassDistance(c.a, c.b), c.distance) << c.a << ", " << c.b;
}

TEST(PitchTest, ChanceIsWhatRandomAnswersScore) {
    int32_t right = 0, within1 = 0, error = 0;
    for (int32_t tone = 0; tone < 12; ++tone)
        for (int32_t said = 0; said < 12; ++said) {
            const int32_t d = PitchClassDistance(tone, said);
            right += d == 0;
            within1 += d <= 1;
            error += d;
        }
    // All 144 pairs of tone and answer are equally likely. Each tone has one exact answer and
    // three within a semitone, giving 12/144 (8.3 %) and 36/144 (25 %). Its distances add up to 2
    // × (1+2+3+4+5) + 6 = 36, so the mean error is 432/144 = 3 semitones.
    EXPECT_DOUBLE_EQ(kPitchChanceRight, right / 144.0);
    EXPECT_DOUBLE_EQ(kPitchChanceWithin1, within1 / 144.0);
    EXPECT_DOUBLE_EQ(kPitchChanceMeanError, error / 144.0);
}

TEST(PitchTest, FiguresOfHandMadeRuns) {
    const auto m = CreatePitchTestMenu();  // chord i is 48 + i, answer a pitch class a
    // ドレミ ordered differently: answer 0 is レ, so an answer's number is no pitch class.
    const auto edited = ToneMenu({62, 60, 64}, 3);
    // Edited so that one answer, ド, names tones of two pitch classes (C and C♯).
    auto shared = ToneMenu({60, 64}, 4);
    // Reusing the name ド joins this chord to answer 0, which 60 already has, so there are still
    // two answers for three chords.
    shared->AddChord({61}, Utf8ToCp932("ド"));
    struct Case {
        const char* what;
        const TTrainingMenu* menu;
        std::vector<TAsked> asked;  // the chord asked, the answer given
        int32_t questions, unanswered, right, within1;
        double meanError;
    };
    // Questions counts answered questions only, and the rest of the menu's length goes to
    // unanswered: 3 answers in a 36-question run leave 33. Right, within1 and the mean error leave
    // the unanswered ones out.
    const std::vector<Case> cases = {
        {"all right", m.get(), {{0, 0}, {13, 1}, {35, 11}}, 3, 33, 3, 3, 0.0},
        // ド as シ 1, ド as ファ♯ 6, シ as ド 1, ド as レ 2, ファ♯ as ド 6.
        {"around the circle", m.get(), {{12, 11}, {24, 6}, {11, 0}, {0, 2}, {18, 0}}, 5, 31, 0, 2, 16.0 / 5},
        {"unanswered left out", m.get(), {{0, -1}, {1, 1}, {2, -1}}, 1, 35, 1, 1, 0.0},
        {"nothing answered", m.get(), {}, 0, 36, 0, 0, 0.0},
        // ド answered レ (answer 0), レ answered ド (answer 1), ミ right (answer 2).
        {"classes from the notes", edited.get(), {{1, 0}, {0, 1}, {2, 2}}, 3, 0, 1, 1, 4.0 / 3},
        // C♯ answered ド, its own answer: right. ミ answered ド: C, the answer's
        // first tone, 4 off. C answered ミ: 4 off.
        {"an answer shared by two classes", shared.get(), {{2, 0}, {1, 0}, {0, 1}, {2, -1}}, 3, 1, 1, 1, 8.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs each case through a whole record, so a pitch class has to be worked out from the
        // menu's notes and answers and not from the numbers in the table.
        const TPitchTestFigures f = PitchTestFigures(AnsweredRun(*c.menu, c.asked));
        EXPECT_EQ(f.Questions, c.questions);
        EXPECT_EQ(f.Unanswered, c.unanswered);
        EXPECT_EQ(f.Right, c.right);
        EXPECT_EQ(f.Within1, c.within1);
        EXPECT_DOUBLE_EQ(f.MeanError, c.meanError);
    }

    const TPitchTestFigures f = PitchTestFigures(AnsweredRun(*m, {{12, 11}, {24, 6}, {11, 0}, {0, 2}, {18, 0}}));
    // Chords 12, 24 and 0 are all ド in different octaves, so their three questions fall into one
    // class.
    EXPECT_EQ(f.AskedPerClass[0], 3);
    EXPECT_EQ(f.AskedPerClass[11], 1);
    EXPECT_EQ(f.AskedPerClass[6], 1);
    EXPECT_EQ(f.RightPerClass[0], 0);
    // The first index is the class asked and the second the class answered; swapping them would
    // mix up the two ド and シ confusions.
    EXPECT_EQ(f.Given[0][11], 1);  // ド answered シ
    EXPECT_EQ(f.Given[11][0], 1);  // シ answered ド
    EXPECT_EQ(f.Given[6][0], 1);
    EXPECT_EQ(f.Given[0][0], 0);

    EXPECT_THROW(PitchTestFigures(AnsweredRun(*CreateDefaultMenu(), {})), std::invalid_argument);
    EXPECT_THROW(PitchTestFigures(TTestRecord()), std::invalid_argument);
}

TEST(PitchTest, LinesShowEachFigureWithChance) {
    const auto m = CreatePitchTestMenu();
    // 5 answered: ド right twice, ド as シ, シ as ド, ラ as ファ.
    const TPitchTestFigures f = PitchTestFigures(AnsweredRun(*m, {{0, 0}, {12, 0}, {24, 11}, {35, 0}, {21, 5}}));
    // 2 of 5 right is 40 %. The two mix-ups of ド and シ are one semitone each, so 4 of 5 are within
    // one. ラ as ファ is 4 off, which makes the mean (1 + 1 + 4) / 5 = 1.20.
    EXPECT_EQ(PitchTestLines(f), (std::vector<std::string>{
                                     "音名の正答率 40.0 %（偶然なら 8.3 %）",
                                     "±1半音以内 80.0 %（偶然なら 25.0 %）",
                                     "平均のずれ 1.20 半音（偶然なら 3.0 半音）",
                                 }));
    // Classes that were not asked are left out, and the rest follow pitch class order: ラ comes
    // before シ although it was asked after it.
    EXPECT_EQ(PitchClassLines(f), (std::vector<std::string>{"ド 2/3", "ラ 0/1", "シ 0/1"}));

    const TPitchTestFigures none = PitchTestFigures(AnsweredRun(*m, {}));
    // With nothing answered there is no rate to divide out, so a fixed text takes its place while
    // the chance values stay.
    EXPECT_EQ(PitchTestLines(none), (std::vector<std::string>{
                                        std::string("音名の正答率 ") + kNoRateText + "（偶然なら 8.3 %）",
                                        std::string("±1半音以内 ") + kNoRateText + "（偶然なら 25.0 %）",
                                        std::string("平均のずれ ") + kNoRateText + "（偶然なら 3.0 半音）",
                                    }));
    EXPECT_TRUE(PitchClassLines(none).empty());
    EXPECT_EQ(ReferencePitchLine(442), "A4 = 442 Hz");
}

TEST(PitchTest, HistoryHoldsThePitchTestsOldestFirst) {
    const auto m = CreatePitchTestMenu();
    auto rightOf = [&](int32_t right) {  // the first `right` questions right, the rest one semitone off
        std::vector<TAsked> asked;
        // Chord q has class q % 12, which is also its right answer. Adding 1 before the remainder
        // gives the next semitone, and for q = 35 it wraps from シ to ド, still one step off.
        for (int32_t q = 0; q < 36; ++q) asked.push_back({q, (q + (q < right ? 0 : 1)) % 12});
        return AnsweredRun(*m, asked);
    };
    TRecordManager store;
    store.AddRecord(rightOf(30), 41010.5);
    store.AddRecord(AnsweredRun(*CreateDefaultMenu(), {{0, 0}}), 41011.0);
    store.AddRecord(rightOf(20), 41003.25);  // the clock went back
    store.AddRecord(rightOf(10), std::nan(""));
    store.AddRecord(rightOf(25), 41010.5);
    const std::vector<TPitchTestPoint> history = PitchTestHistory(store);
    // Five runs go in and three come out: the default menu's run is no pitch test, and the run
    // dated NaN has no place in an order by date.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].Date, 41003.25);
    EXPECT_EQ(history[0].Figures.Right, 20);
    EXPECT_EQ(history[1].Figures.Right, 30);  // equal dates in the store's order
    EXPECT_EQ(history[2].Figures.Right, 25);
    // The 11 wrong answers are each one semitone off, so all 36 are within one.
    EXPECT_EQ(history[2].Figures.Within1, 36);
    EXPECT_TRUE(PitchTestHistory(TRecordManager()).empty());
}

TEST(PitchTest, AbsolutePitchMark) {
    const TDateTime day1 = EncodeDateTime({2026, 3, 1, 21, 5, 17, 250});
    // The same time of day to the millisecond, so the two are exactly 7 days apart. Dates count in
    // days, so subtracting 0.1 below gives 6.9.
    const TDateTime day8 = EncodeDateTime({2026, 3, 8, 21, 5, 17, 250});
    // Questions is the number answered, so unanswered ones are passed separately.
    auto test = [](TDateTime date, int32_t right, int32_t questions, int32_t unanswered = 0) {
        TPitchTestPoint p;
        p.Date = date;
        p.Figures.Right = right;
        p.Figures.Questions = questions;
        p.Figures.Unanswered = unanswered;
        return p;
    };
    struct Case {
        const char* what;
        std::vector<TPitchTestPoint> history;
        bool reached;
    };
    // The mark needs two tests at least 7 days apart, each with 90 % or more right out of answered
    // and unanswered together. 33 of 36 is 91.7 % and passes, 32 of 36 is 88.9 % and fails; 9
    // right with 2 unanswered is 9 of 11, also too few. 179 of 200 shows that 89.5 % is not
    // rounded up. A weak test between two good ones does not cancel them.
    const std::vector<Case> cases = {
        {"exactly 7 days apart", {test(day1, 33, 36), test(day8, 33, 36)}, true},
        {"6.9 days apart", {test(day1, 33, 36), test(day8 - 0.1, 33, 36)}, false},
        {"one below 90 %", {test(day1, 33, 36), test(day8, 32, 36)}, false},
        {"exactly 90 %", {test(day1, 9, 10), test(day8, 27, 30)}, true},
        // Tests of other lengths than 36 are held to the same share.
        {"89 % of 100", {test(day1, 90, 100), test(day8, 89, 100)}, false},
        {"89.5 % of 200", {test(day1, 180, 200), test(day8, 179, 200)}, false},
        {"90 % of 100 and 200", {test(day1, 90, 100), test(day8, 180, 200)}, true},
        {"unanswered count as wrong", {test(day1, 9, 9, 1), test(day8, 9, 9, 2)}, false},
        {"apart across a weak test", {test(day1, 36, 36), test(day1 + 3, 20, 36), test(day8 + 1, 34, 36)}, true},
        {"any order", {test(day8, 36, 36), test(day1, 36, 36)}, true},
        {"one test", {test(day1, 36, 36)}, false},
        {"none answered", {test(day1, 0, 0), test(day8, 0, 0)}, false},
        {"no tests", {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReachedAbsolutePitchMark(c.history), c.reached) << c.what;
    EXPECT_STREQ(kAbsolutePitchText, "絶対音感の目安に届きました");
}
