// The test run as explicit steps: no timer, no waiting.
#include <gtest/gtest.h>

#include "MTmain.h"
#include "AnswerKeys.h"
#include "RunSession.h"
#include "PitchTest.h"
#include "RunSummary.h"

#include <set>

namespace {

// The length is passed on as it is, also 0 or below, which the tests of refused starts rely on.
std::unique_ptr<TTrainingMenu> Menu(int32_t len) {
    auto m = CreateDefaultMenu();
    m->SetLen(len);
    return m;
}

// Ticks through the silent lead-in; returns the tick that asked question 1.
TRunSession::TTick ThroughLeadIn(TRunSession& s) {
    // To be called straight after Start: three ticks stay silent, and the fourth, whose result is
    // returned, plays the first chord.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.TickInterval(), TRunSession::kLeadInTickMs);
        const auto t = s.Tick();
        EXPECT_TRUE(t.Play.empty());
        EXPECT_EQ(t.Status, "そろそろ開始");
        EXPECT_FALSE(s.AwaitingAnswer());
    }
    return s.Tick();
}

}  // namespace

// Walks through a complete run by hand, playing the timer through Tick and the learner through
// Press, and checks the state after each.
TEST(RunSession, WholeRunAsksEachQuestionOnceAndFinishesWithTheAnswers) {
    // The questions are drawn at random, so a fixed seed makes the same run come up each time.
    MtSeed(7);
    const auto menu = Menu(5);
    TRunSession s;
    ASSERT_EQ(s.Start(menu.get()), TRunSession::TStart::Started);
    EXPECT_TRUE(s.Running());
    auto t = ThroughLeadIn(s);
    for (int q = 0; q < 5; ++q) {
        // Question 1 has already been asked by the last lead-in tick, so only the later ones need
        // a tick of their own.
        if (q > 0) {
            EXPECT_EQ(s.TickInterval(), TRunSession::kNextQuestionTickMs);
            t = s.Tick();
        }
        // The record keeps the index of the chord asked, and the menu turns that index into notes.
        EXPECT_EQ(t.Play, menu->GetChords(s.Record().GetCorrects(q)));
        EXPECT_EQ(t.Status, std::to_string(q + 1) + " / 5 問目");
        EXPECT_TRUE(s.AwaitingAnswer());
        EXPECT_EQ(s.TickInterval(), std::nullopt) << "nothing ticks while the answer is awaited";
        // The answers 0 to 4 are given without regard to right or wrong, since only the order and
        // the storing matter here. The press on the last question ends the run with no further
        // tick.
        EXPECT_EQ(s.Press(q % 6), q == 4 ? TRunSession::TPress::Finished : TRunSession::TPress::Taken);
    }
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.TickInterval(), std::nullopt);
    // The record stays readable after the run, which is what a summary needs.
    for (int q = 0; q < 5; ++q) EXPECT_EQ(s.Record().GetAnswers(q), q % 6);
}

TEST(RunSession, RefusedStartsLeaveNoRun) {
    struct Case {
        const char* name;
        std::unique_ptr<TTrainingMenu> menu;
        TRunSession::TStart outcome;
    };
    // A plain array, because a Case owns its menu through a unique_ptr and a vector filled from a
    // list would have to copy it.
    Case cases[] = {{"no menu", nullptr, TRunSession::TStart::NoMenu},
                    {"count 0", Menu(0), TRunSession::TStart::TooFewQuestions},
                    {"count -1", Menu(-1), TRunSession::TStart::TooFewQuestions}};
    for (auto& c : cases) {
        TRunSession s;
        EXPECT_EQ(s.Start(c.menu.get()), c.outcome) << c.name;
        EXPECT_FALSE(s.Running()) << c.name;
        EXPECT_EQ(s.TickInterval(), std::nullopt) << c.name;
    }
    // Questions but no chord to ask: the trainer refuses, and nothing started.
    TTrainingMenu empty;
    empty.SetLen(3);
    TRunSession s;
    // This case is an exception and not a TStart value, and the session must still be idle
    // afterwards.
    EXPECT_THROW(s.Start(&empty), std::exception);
    EXPECT_FALSE(s.Running());
}

// The meaning of a press depends on the moment: practice outside a run, dropped while a run has no
// open question, an answer only while one is waiting.
TEST(RunSession, PressesWithoutAWaitingQuestionAreDropped) {
    const auto menu = Menu(3);
    TRunSession s;
    EXPECT_EQ(s.Press(1), TRunSession::TPress::Practice);
    s.Start(menu.get());
    EXPECT_EQ(s.Press(1), TRunSession::TPress::Dropped) << "lead-in";
    ThroughLeadIn(s);
    EXPECT_EQ(s.Press(2), TRunSession::TPress::Taken);
    // A second press before the next question was asked must not answer it.
    EXPECT_EQ(s.Press(3), TRunSession::TPress::Dropped);
    EXPECT_EQ(s.Record().GetAnswers(0), 2);
    // -1 marks a question not yet answered.
    EXPECT_EQ(s.Record().GetAnswers(1), -1);
    s.Tick();
    EXPECT_EQ(s.Press(4), TRunSession::TPress::Taken);
    EXPECT_EQ(s.Record().GetAnswers(1), 4);
}

TEST(RunSession, StopEndsTheRunAndKeysPractiseAgain) {
    const auto menu = Menu(3);
    TRunSession s;
    s.Start(menu.get());
    ThroughLeadIn(s);
    s.Stop();
    EXPECT_FALSE(s.Running());
    EXPECT_FALSE(s.AwaitingAnswer());
    EXPECT_EQ(s.TickInterval(), std::nullopt);
    // A tick that still arrives after Stop asks nothing and returns an empty status.
    EXPECT_TRUE(s.Tick().Status.empty());
    EXPECT_EQ(s.Press(0), TRunSession::TPress::Practice);
}

TEST(RunSession, ReplayGivesTheWaitingChordAndChangesNothing) {
    const auto menu = Menu(2);
    TRunSession s;
    s.Start(menu.get());
    EXPECT_EQ(s.Replay(), std::nullopt) << "lead-in";
    const auto asked = ThroughLeadIn(s);
    // The replayed notes are those of the tick that asked the question. The second call shows that
    // replaying does not use them up.
    ASSERT_EQ(s.Replay(), asked.Play);
    EXPECT_EQ(s.Replay(), asked.Play);
    // Still at question 1 and still unanswered, so replaying neither moves on nor counts as an
    // answer.
    EXPECT_EQ(s.Trainer().Current(), 0);
    EXPECT_EQ(s.Record().GetAnswers(0), -1);
    s.Press(0);
    EXPECT_EQ(s.Replay(), std::nullopt) << "answered, next not yet asked";
}

TEST(RunSession, ChooseDrawsOutsideARun) {
    const auto menu = Menu(4);
    TRunSession s;
    // Choose draws questions for the menu without starting, so that there is a menu to practise on
    // and a record of its length, here 4.
    s.Choose(*menu);
    EXPECT_FALSE(s.Running());
    ASSERT_NE(s.Trainer().Menu(), nullptr);
    EXPECT_TRUE(s.Trainer().Menu()->IsEqual(*menu));
    EXPECT_EQ(s.Record().NumRecords(), 4);
}

namespace {

// A run with feedback at its first question.
struct FeedbackRun {
    // Declared before the session, so it is destroyed after it. Start receives only a raw pointer
    // to this menu.
    std::unique_ptr<TTrainingMenu> menu = Menu(3);
    TRunSession s;
    explicit FeedbackRun(bool feedback = true) {
        MtSeed(3);
        // Set before Start, so the setting is in place for the whole run.
        s.SetFeedback(feedback);
        s.Start(menu.get());
        ThroughLeadIn(s);
    }
    // The index of an answer, not of a chord. Several chords can share one answer, so this value
    // must not be used to look up notes.
    int32_t Correct() const { return s.Trainer().GetCorrectAnswerIndex(); }
    // The next answer, going back to 0 after the last, so it is always a valid index and, with two
    // or more answers, a wrong one.
    int32_t Wrong() const { return (Correct() + 1) % menu->NumAnswers(); }
};

}  // namespace

TEST(RunSessionFeedback, RightAnswerGoesOnAtOnce) {
    FeedbackRun r;
    const int32_t c = r.Correct();
    EXPECT_EQ(r.s.Press(c), TRunSession::TPress::Taken);
    // ASSERT, because the lines below reach into the optional.
    ASSERT_TRUE(r.s.LastFeedback());
    EXPECT_TRUE(r.s.LastFeedback()->Right);
    EXPECT_EQ(r.s.LastFeedback()->Given, c);
    EXPECT_EQ(r.s.LastFeedback()->Correct, c);
    // A right answer has nothing to play again, and an empty chord says so.
    EXPECT_TRUE(r.s.LastFeedback()->Replay.empty());
    EXPECT_EQ(r.s.TickInterval(), TRunSession::kNextQuestionTickMs);
    r.s.Tick();
    EXPECT_FALSE(r.s.LastFeedback()) << "the next question clears it";
}

TEST(RunSessionFeedback, WrongAnswerReplaysTheRightChordAndPauses) {
    FeedbackRun r;
    const int32_t c = r.Correct(), w = r.Wrong();
    // Taken while the question is open, because Replay gives nothing once it has been answered.
    const TChord asked = *r.s.Replay();
    EXPECT_EQ(r.s.Press(w), TRunSession::TPress::Taken);
    ASSERT_TRUE(r.s.LastFeedback());
    EXPECT_FALSE(r.s.LastFeedback()->Right);
    EXPECT_EQ(r.s.LastFeedback()->Given, w);
    EXPECT_EQ(r.s.LastFeedback()->Correct, c);
    EXPECT_EQ(r.s.LastFeedback()->Replay, asked);
    // The session stays on a timer here, only a longer one, so the run goes on even if no key is
    // pressed.
    EXPECT_EQ(r.s.TickInterval(), TRunSession::kWrongAnswerPauseMs);
    EXPECT_EQ(r.s.Record().GetAnswers(0), w) << "what is stored is the answer given";
    // The pause ends by itself: the next tick asks question 2.
    EXPECT_EQ(r.s.Tick().Status, "2 / 3 問目");
}

TEST(RunSessionFeedback, AKeyDuringThePauseGoesOnWithoutAnswering) {
    FeedbackRun r;
    r.s.Press(r.Wrong());
    // The key ends the pause and its value is ignored.
    EXPECT_EQ(r.s.Press(0), TRunSession::TPress::Continued);
    // Ending the pause brings back the short interval but does not ask the question yet. That
    // takes a tick, so the press after this is dropped.
    EXPECT_EQ(r.s.TickInterval(), TRunSession::kNextQuestionTickMs);
    EXPECT_EQ(r.s.Press(0), TRunSession::TPress::Dropped) << "question 2 is not asked yet";
    EXPECT_EQ(r.s.Tick().Status, "2 / 3 問目");
    // Neither of the two extra presses was stored as the answer to question 2.
    EXPECT_EQ(r.s.Record().GetAnswers(1), -1);
}

TEST(RunSessionFeedback, OffGivesTheRunAsWithoutIt) {
    FeedbackRun r(false);
    EXPECT_EQ(r.s.Press(r.Wrong()), TRunSession::TPress::Taken);
    EXPECT_FALSE(r.s.LastFeedback());
    EXPECT_EQ(r.s.TickInterval(), TRunSession::kNextQuestionTickMs);
}

TEST(RunSessionFeedback, AWrongLastAnswerFinishesAtOnce) {
    FeedbackRun r;
    // Two right answers, each followed by its tick, leave the third and last question open.
    for (int q = 0; q < 2; ++q) {
        r.s.Press(r.Correct());
        r.s.Tick();
    }
    EXPECT_EQ(r.s.Press(r.Wrong()), TRunSession::TPress::Finished);
    EXPECT_FALSE(r.s.Running());
    ASSERT_TRUE(r.s.LastFeedback());
    // The run is over without a pause, but the feedback still carries the chord, so it can be
    // played to the learner afterwards.
    EXPECT_FALSE(r.s.LastFeedback()->Replay.empty());
    EXPECT_EQ(r.s.Answered(), 3);
}

TEST(AnswerKeys, TopRowAnswersTheFirstTwelveInOrder) {
    // The keys 1 to 9 give 0 to 8, 0 gives 9 and - gives 10. Both ^ and = give 11, which KeyLabel
    // prints as one or the other depending on its second argument. Full-width digits are not
    // accepted.
    const std::pair<char32_t, std::optional<int32_t>> cases[] = {{U'1', 0},
                                                                 {U'5', 4},
                                                                 {U'9', 8},
                                                                 {U'0', 9},
                                                                 {U'-', 10},
                                                                 {U'^', 11},
                                                                 {U'=', 11},
                                                                 {U'a', std::nullopt},
                                                                 {U' ', std::nullopt},
                                                                 {U'１', std::nullopt},
                                                                 {U'+', std::nullopt}};
    // Printed as a number, since a failing key may be a blank or outside ASCII.
    for (const auto& [typed, answer] : cases) EXPECT_EQ(AnswerOfKey(typed), answer) << static_cast<uint32_t>(typed);
    for (int32_t i = 0; i < kKeyboardAnswers; ++i) {
        // Alternates the two layouts, so even keys are checked with one and odd keys with the
        // other. The two forms of key 11 are compared separately below.
        const std::string label = KeyLabel(i, i % 2 == 0);
        ASSERT_EQ(label.size(), 1u);
        EXPECT_EQ(AnswerOfKey(static_cast<char32_t>(label[0])), i) << "each printed key answers its own key";
    }
    EXPECT_EQ(KeyLabel(11, true), "^");
    EXPECT_EQ(KeyLabel(11, false), "=");
    // Answers past the twelfth have no key, so their label is empty.
    EXPECT_EQ(KeyLabel(12, true), "");
}

TEST(RunSummary, CountsMatchTheStoredRecord) {
    MtSeed(11);
    const auto menu = Menu(30);
    TRunSession s;
    s.Start(menu.get());
    ThroughLeadIn(s);
    for (int q = 0; q < 30; ++q) {
        const int32_t c = s.Trainer().GetCorrectAnswerIndex();
        // Questions 0, 5, 10, 15, 20 and 25 are answered wrongly, which leaves 24 of 30 right, or
        // 80%.
        s.Press(q % 5 == 0 ? (c + 1) % 6 : c);  // every fifth wrong
        s.Tick();
    }
    const TRunSummary sum = SummarizeRun(s.Record());
    EXPECT_EQ(sum.Questions, 30);
    EXPECT_EQ(sum.Right, 24);
    EXPECT_EQ(sum.ScoreText(), "30問中24問正解（80%）");
    int32_t asked = 0, right = 0;
    for (const auto& line : sum.Answers) {
        // An answer that was never asked gets no line, so each line has a count above zero to
        // divide by.
        EXPECT_GT(line.Asked, 0);
        asked += line.Asked;
        right += line.Right;
    }
    // The lines by answer have to add up to the totals, so no question is lost or counted twice
    // when chords are grouped under their answer.
    EXPECT_EQ(asked, 30);
    EXPECT_EQ(right, 24);
    EXPECT_EQ(sum.Answers.front().Name.empty(), false);
    EXPECT_EQ(TRunSummary::LineText({"ドミソ4", 4, 5}), "ドミソ4: 4/5");
}

TEST(RunSummary, PercentRoundsHalfToEvenAndTimeReads) {
    // Exact halves go to the even neighbour, so 12.5 becomes 12 but 37.5 becomes 38. A run without
    // questions gives 0% and not a division by zero.
    const std::pair<std::pair<int, int>, std::string> cases[] = {
        {{8, 1}, "8問中1問正解（12%）"},  // 12.5 -> 12
        {{8, 3}, "8問中3問正解（38%）"},  // 37.5 -> 38
        {{3, 2}, "3問中2問正解（67%）"},
        {{0, 0}, "0問中0問正解（0%）"},
    };
    for (const auto& [qr, text] : cases) {
        TRunSummary s;
        s.Questions = qr.first;
        s.Right = qr.second;
        EXPECT_EQ(s.ScoreText(), text);
    }
    // Parts of a second are cut off, not rounded: 125.9 s gives 2 minutes and 05 seconds, and
    // 59.999 s stays at 59 seconds without turning into a minute.
    EXPECT_EQ(DurationText(125'900), "かかった時間: 2分05秒");
    EXPECT_EQ(DurationText(59'999), "かかった時間: 59秒");
}

TEST(RunSession, WeightsRedrawTheRunAndTheirAbsenceKeepsTheDraw) {
    const auto menu = Menu(30);
    MtSeed(99);
    TRunSession plain;
    plain.Start(menu.get());
    // The same seed again: a session without weights must use the random numbers exactly as a
    // plain SetMenu does, or the two draws would drift apart.
    MtSeed(99);
    TTestRecord reference;
    reference.SetMenu(*menu);
    for (int q = 0; q < 30; ++q) EXPECT_EQ(plain.Record().GetCorrects(q), reference.GetCorrects(q));

    // All weight on chord 2, whose answer may not come three times in a row:
    // the draw follows the weights as far as that rule lets it.
    TRunSession weighted;
    weighted.SetWeights([](const TTrainingMenu& m) {
        // One weight for each chord of the menu, in chord order.
        std::vector<double> w(static_cast<size_t>(m.NumChords()), 0.0);
        w[2] = 1.0;
        // Tiny but not zero, so there is something to draw when the rule bars chord 2. The pattern
        // 2, 2, 0 repeated ten times over 30 questions gives the 20 expected below.
        w[0] = 1e-9;
        return w;
    });
    weighted.Start(menu.get());
    int twos = 0;
    for (int q = 0; q < 30; ++q) twos += weighted.Record().GetCorrects(q) == 2;
    EXPECT_GE(twos, 20);
    EXPECT_EQ(weighted.Record().NumRecords(), 30);
}

TEST(RunSession, StartBeginsAfreshWhateverTheLastRunLeft) {
    MtSeed(3);
    const auto menu = Menu(3);
    TRunSession s;
    s.SetFeedback(true);
    ASSERT_EQ(s.Start(menu.get()), TRunSession::TStart::Started);
    ThroughLeadIn(s);
    // A wrong answer leaves the run pausing on the long interval.
    const int32_t wrong = (s.Trainer().GetCorrectAnswerIndex() + 1) % menu->NumAnswers();
    // These assertions make sure the run really is in its pause before it is stopped. Otherwise
    // the restart below would prove nothing.
    ASSERT_EQ(s.Press(wrong), TRunSession::TPress::Taken);
    ASSERT_EQ(s.State(), TRunSession::TState::Pausing);
    ASSERT_EQ(s.TickInterval(), TRunSession::kWrongAnswerPauseMs);
    s.Stop();
    EXPECT_EQ(s.State(), TRunSession::TState::Idle);

    ASSERT_EQ(s.Start(menu.get()), TRunSession::TStart::Started);
    EXPECT_EQ(s.State(), TRunSession::TState::Ticking);
    // The lead-in interval, not the pause interval that was in force when the last run stopped.
    EXPECT_EQ(s.TickInterval(), TRunSession::kLeadInTickMs);
    EXPECT_FALSE(s.LastFeedback());
    EXPECT_EQ(s.Press(0), TRunSession::TPress::Dropped) << "a press in the lead-in is no answer, nor the pause's end";
    EXPECT_EQ(s.Answered(), 0);
}

TEST(RunSession, TheNextTickEndsThePauseAfterAWrongAnswer) {
    MtSeed(5);
    const auto menu = Menu(3);
    TRunSession s;
    s.SetFeedback(true);
    s.Start(menu.get());
    ThroughLeadIn(s);
    const int32_t correct = s.Trainer().GetCorrectAnswerIndex();
    s.Press((correct + 1) % menu->NumAnswers());
    ASSERT_EQ(s.State(), TRunSession::TState::Pausing);
    const auto t = s.Tick();  // the pause ran out: question 2 is asked
    EXPECT_EQ(t.Status, "2 / 3 問目");
    EXPECT_EQ(s.State(), TRunSession::TState::Awaiting);
    EXPECT_EQ(s.TickInterval(), std::nullopt);
    // The value is the right answer to question 1, used here only as some valid index. It counts
    // as Taken and is stored for question 2 whether or not it is right there.
    EXPECT_EQ(s.Press(correct), TRunSession::TPress::Taken) << "the press answers question 2, not the pause";
    EXPECT_EQ(s.Record().GetAnswers(1), correct);
}

TEST(RunSession, AOneQuestionMenuRunsAndItsRunGoesToTheOwnerOnce) {
    const auto menu = Menu(1);
    TRunSession s;
    std::vector<std::vector<int32_t>> owned;
    // The owner gets a reference to the record, so the test copies out the numbers it wants to
    // compare later.
    s.SetOwner([&](const TTestRecord& r) { owned.push_back({r.GetCorrects(0), r.GetAnswers(0)}); });
    ASSERT_EQ(s.Start(menu.get()), TRunSession::TStart::Started);
    ThroughLeadIn(s);
    // Read before the press, to show that the owner receives the chord that was really asked along
    // with the answer 2.
    const int32_t correctChord = s.Record().GetCorrects(0);
    EXPECT_EQ(s.Press(2), TRunSession::TPress::Finished);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0], (std::vector<int32_t>{correctChord, 2}));
    EXPECT_EQ(s.Press(2), TRunSession::TPress::Practice) << "after the end a press practises";
    EXPECT_EQ(owned.size(), 1u);
    s.Start(menu.get());
    // Stop ends the run without calling the owner, so the count stays at 1.
    s.Stop();
    EXPECT_EQ(owned.size(), 1u) << "an aborted run is nobody's";
}

// Three chords share the answer C, with D in between, so stepping through the voicings has to go
// by answer and skip chords of other answers.
TEST(RunSession, PracticePressesStepThroughAnAnswersVoicings) {
    TTrainingMenu m;
    m.SetText("voicings");
    m.SetLen(3);
    m.AddChord({60, 64, 67}, "C");
    m.AddChord({62}, "D");
    m.AddChord({64, 67, 72}, "C");
    m.AddChord({67, 72, 76}, "C");
    TRunSession s;
    s.Choose(m);
    // The first press already moves on from C's first voicing to its second. After the third it
    // starts again at the first.
    const TChord expected[] = {{64, 67, 72}, {67, 72, 76}, {60, 64, 67}, {64, 67, 72}};
    for (const TChord& c : expected) {
        EXPECT_EQ(s.Press(0), TRunSession::TPress::Practice);
        EXPECT_EQ(s.PracticeChord(), c);
    }
    s.Press(1);
    EXPECT_EQ(s.PracticeChord(), (TChord{62}));
    // Without the reset the next press would continue from where the last one left off and give
    // {67, 72, 76}.
    s.Choose(m);  // another choice starts the voicings over
    s.Press(0);
    EXPECT_EQ(s.PracticeChord(), (TChord{64, 67, 72}));
    // The menu has only two answers, so there is no chord for 7. The press is harmless and leaves
    // an empty one.
    s.Press(7);  // no such answer
    EXPECT_TRUE(s.PracticeChord().empty());
}

// A test menu switches the session to other rules: single tones, a fixed gap, no replay and no
// feedback. The last part shows that these rules end with the test.
TEST(RunSession, APitchTestMeasuresWithoutFeedbackOrReplay) {
    MtSeed(11);
    const auto menu = CreatePitchTestMenu();
    TRunSession s;
    s.SetFeedback(true);  // the learner's setting does not reach a test
    std::vector<int32_t> stored;
    // Appends to the list, so an owner called twice would give too many answers and fail the size
    // check after the loop.
    s.SetOwner([&](const TTestRecord& r) {
        for (int32_t q = 0; q < r.NumRecords(); ++q) stored.push_back(r.GetAnswers(q));
    });
    ASSERT_EQ(s.Start(menu.get()), TRunSession::TStart::Started);
    EXPECT_EQ(s.Kind(), TRunSession::TRunKind::PitchTest);
    auto t = ThroughLeadIn(s);
    std::set<int32_t> asked;
    // Far below the tones asked, so the first one passes the check for the smallest step.
    int32_t before = -100;
    for (int q = 0; q < kPitchTestTones; ++q) {
        if (q > 0) {
            EXPECT_EQ(s.TickInterval(), TRunSession::kPitchTestGapMs) << "at least 2 s after an answer";
            t = s.Tick();
        }
        ASSERT_EQ(t.Play.size(), 1u);
        EXPECT_EQ(t.SoundMs, TRunSession::kPitchToneMs);
        const int32_t tone = t.Play[0];
        // insert reports false for a tone that is already in the set.
        EXPECT_TRUE(asked.insert(tone).second) << "each tone once";
        EXPECT_GE(std::abs(tone - before), kPitchTestMinStep);
        before = tone;
        EXPECT_FALSE(s.Replay()) << "no replay in a test";
        // The offset grows by one with each question, so the answers vary against the tones. None
        // of them may bring feedback or a pause.
        const TRunSession::TPress p = s.Press((tone + q) % 12);
        EXPECT_FALSE(s.LastFeedback());
        EXPECT_NE(s.State(), TRunSession::TState::Pausing);
        EXPECT_EQ(p, q == kPitchTestTones - 1 ? TRunSession::TPress::Finished : TRunSession::TPress::Taken);
    }
    ASSERT_EQ(stored.size(), size_t(kPitchTestTones));
    EXPECT_EQ(PitchTestFigures(s.Record()).Questions, kPitchTestTones);

    // The same session trains again as before with another menu.
    const auto chords = Menu(2);
    // Feedback was switched on at the top and never set again, so its return here shows that the
    // test held it back without changing the setting.
    s.Start(chords.get());
    EXPECT_EQ(s.Kind(), TRunSession::TRunKind::Training);
    ThroughLeadIn(s);
    EXPECT_TRUE(s.Replay());
    s.Press((s.Trainer().GetCorrectAnswerIndex() + 1) % chords->NumAnswers());
    EXPECT_TRUE(s.LastFeedback());
}
