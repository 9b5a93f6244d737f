#include <gtest/gtest.h>

#include <cmath>

#include <map>

#include "Course.h"
#include "MTmain.h"
#include "Stream.h"
#include "WeightedDraw.h"
#include "answered_run.h"

namespace {

TDateTime At(int day, int hour = 12) { return EncodeDateTime({2026, 3, day, hour, 0, 0, 0}); }

// The longest stretch of questions of one answer.
int LongestRun(const std::vector<int32_t>& drawn, const std::vector<int32_t>& answerOf) {
    int longest = 0, run = 0;
    for (size_t q = 0; q < drawn.size(); ++q) {
        run = q > 0 && answerOf[drawn[q]] == answerOf[drawn[q - 1]] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

}  // namespace

// Off, the caller keeps the record's own draw: the questions a seed gave
// before the weighting existed.
TEST(WeightedDraw, OffKeepsThePresentDraw) {
    MtSeed(4357);
    TTestRecord r;
    r.SetMenu(*CreateDefaultMenu());
    const int32_t before[30] = {4, 5, 3, 0, 0, 5, 3, 0, 2, 0, 5, 5, 5, 1, 2,
                                2, 4, 0, 2, 2, 3, 1, 5, 4, 2, 3, 0, 1, 1, 4};
    for (int32_t q = 0; q < 30; ++q) EXPECT_EQ(r.GetCorrects(q), before[q]) << q;
}

TEST(WeightedDraw, WeightsFromMissesAndWrongPicksOfTheLastWeek) {
    const auto m = CourseStepMenu(4);  // ドミソ4, ドファラ4, シレソ3, ラドファ3
    TRecordManager store;
    // Within the week: chord 1 missed 4 times (answered 2, 2, 2, 3); chord 0 right.
    store.AddRecord(AnsweredRun(*m, {{1, 2}, {1, 2}, {1, 2}, {1, 3}, {0, 0}}), At(8));
    // Outside the week, another menu, a question left unanswered: none count.
    store.AddRecord(AnsweredRun(*m, {{0, 1}, {0, 1}, {0, 1}}), At(1));
    store.AddRecord(AnsweredRun(*CourseStepMenu(5), {{0, 3}, {0, 3}}), At(9));
    store.AddRecord(AnsweredRun(*m, {{3, -1}}), At(9));
    store.AddRecord(AnsweredRun(*m, {{0, 1}}), std::nan(""));

    TDrawParams p;
    const std::vector<double> w = ConfusionWeights(*m, store, At(10), p);
    ASSERT_EQ(w.size(), 4u);
    // raw: chord 1 2*4 = 8, chord 2 1*3 = 3, chord 3 1*1 = 1, chord 0 none; 12 in all.
    const double floor = p.FloorShare / 4;
    EXPECT_DOUBLE_EQ(w[0], floor);
    EXPECT_DOUBLE_EQ(w[1], floor + (1 - p.FloorShare) * 8 / 12);
    EXPECT_DOUBLE_EQ(w[2], floor + (1 - p.FloorShare) * 3 / 12);
    EXPECT_DOUBLE_EQ(w[3], floor + (1 - p.FloorShare) * 1 / 12);
    EXPECT_DOUBLE_EQ(w[0] + w[1] + w[2] + w[3], 1.0);

    // No errors in the week: even weights.
    EXPECT_EQ(ConfusionWeights(*m, store, At(16), p), std::vector<double>(4, 0.25));
}

TEST(WeightedDraw, WrongPicksAreSharedByTheChordsOfAnAnswer) {
    TTrainingMenu m;
    m.SetLen(2);
    m.AddChord({60}, "ド");
    m.AddChord({62}, "レ");
    m.AddChord({72}, "ド");
    TRecordManager store;
    store.AddRecord(AnsweredRun(m, {{1, 0}, {1, 0}}), At(9));  // レ missed twice, ド picked twice
    TDrawParams p;
    p.FloorShare = 0;
    const std::vector<double> w = ConfusionWeights(m, store, At(10), p);
    // raw: ド 1 + 1, レ 2*2 = 4.
    EXPECT_DOUBLE_EQ(w[0], 1.0 / 6);
    EXPECT_DOUBLE_EQ(w[1], 4.0 / 6);
    EXPECT_DOUBLE_EQ(w[2], 1.0 / 6);
}

TEST(WeightedDraw, FrequenciesOverManyDraws) {
    const std::vector<double> weights = {0.1, 0.5, 0.25, 0.05, 0.05, 0.05};  // floor 0.05 of six
    const std::vector<int32_t> answerOf = {0, 1, 2, 3, 4, 5};
    MtSeed(20261215);
    const std::vector<int32_t> drawn = DrawWeighted(weights, answerOf, 100000);
    ASSERT_EQ(drawn.size(), 100000u);
    std::vector<int> count(6, 0);
    for (int32_t c : drawn) ++count[c];
    // The confused chords come most. The rule against three in a row takes
    // from the heaviest and gives to the rest: as a Markov chain over (last
    // chord, run length) the shares are 11.5, 43.7, 27.3 and 5.8 % each.
    EXPECT_NEAR(count[0], 11538, 800);
    EXPECT_NEAR(count[1], 43706, 1000);
    EXPECT_NEAR(count[2], 27316, 1000);
    for (int c : {3, 4, 5}) {
        EXPECT_NEAR(count[c], 5813, 500) << c;
        EXPECT_GE(count[c], 5000) << c;  // the floor
    }
    EXPECT_LE(LongestRun(drawn, answerOf), 2);

    // The same seed draws the same questions.
    MtSeed(20261215);
    EXPECT_EQ(DrawWeighted(weights, answerOf, 100000), drawn);
}

TEST(WeightedDraw, NeverThreeOfOneAnswerInARow) {
    // Two chords share an answer and carry nearly all the weight.
    const std::vector<double> weights = {0.45, 0.1, 0.45};
    const std::vector<int32_t> answerOf = {0, 1, 0};
    MtSeed(7);
    const std::vector<int32_t> drawn = DrawWeighted(weights, answerOf, 100000);
    EXPECT_LE(LongestRun(drawn, answerOf), 2);
    std::map<int32_t, int> count;
    for (int32_t c : drawn) ++count[c];
    EXPECT_GT(count[0], 0);
    EXPECT_GT(count[2], 0);

    // With a single answer (or no weight elsewhere) the rule cannot hold: the run goes on.
    EXPECT_EQ(DrawWeighted({1.0}, {0}, 5), std::vector<int32_t>(5, 0));
    EXPECT_EQ(DrawWeighted({1.0, 0.0}, {0, 1}, 4), std::vector<int32_t>(4, 0));
    EXPECT_TRUE(DrawWeighted({1.0}, {0}, 0).empty());
    EXPECT_THROW(DrawWeighted({1.0}, {0, 1}, 3), std::invalid_argument);
    EXPECT_THROW(DrawWeighted({1.0, -0.5}, {0, 1}, 3), std::invalid_argument);
    EXPECT_THROW(DrawWeighted({1.0, std::nan("")}, {0, 1}, 3), std::invalid_argument);
}

TEST(WeightedDraw, AppliedRunKeepsTheStoredForm) {
    const auto m = CourseStepMenu(3);
    TTestRecord r;
    r.SetMenu(*m);
    ApplyWeightedDraw(r, {0.0, 0.0, 1.0});
    for (int32_t q = 0; q < 25; ++q) EXPECT_EQ(r.GetAnswers(q), -1);
    EXPECT_EQ(r.GetCorrects(0), 2);
    EXPECT_EQ(r.GetCorrects(1), 2);
    for (int32_t q = 0; q < 25; ++q) EXPECT_EQ(r.GetCorrects(q), 2);  // nothing else has weight
    for (int32_t q = 0; q < 25; ++q) r.SetAnswers(q, q % 3);
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    TTestRecord back;
    back.LoadFromStream(s);
    EXPECT_TRUE(back.Menu()->IsEqual(*m));
    for (int32_t q = 0; q < 25; ++q) EXPECT_EQ(back.GetCorrects(q), r.GetCorrects(q));

    EXPECT_THROW(ApplyWeightedDraw(r, {0.5, 0.5}), std::invalid_argument);
    TTestRecord empty;
    EXPECT_THROW(ApplyWeightedDraw(empty, {}), std::invalid_argument);
}
