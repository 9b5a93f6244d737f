// The one answer path: what an answer comes to in each state of the run, the
// same for the caller and the face, and the abort question asked once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnswerPath.h"
#include "MTmain.h"
#include "PitchTest.h"
#include "RunSession.h"

namespace {

using K = TAnswerShown::TKind;

// Keeps every report it is handed, so a test can count the calls and compare them with what Answer
// returned.
struct TFace : TAnswerFace {
    std::vector<TAnswerShown> Shown;
    void ShowAnswer(const TAnswerShown& shown) override { Shown.push_back(shown); }
};

// A face's own input: answers through the registered seam.
struct TTestInput : TAnswerInput {
    using TAnswerInput::Answer;
};

// The caller has to keep the returned menu alive itself, as Start is given only a plain pointer to
// it.
std::unique_ptr<TTrainingMenu> Menu(int32_t len) {
    auto m = CreateDefaultMenu();
    m->SetLen(len);
    return m;
}

// Plays the timer by hand. An interval of zero means the run has no timed step left and waits for
// an answer, so this carries it through the lead-in or the pause after an answer.
void ToQuestion(TRunSession& s) {
    while (s.TickInterval()) s.Tick();
}

}  // namespace

TEST(AnswerPath, EachStateOfTheRunGivesItsOwnAnswer) {
    enum class TState { Idle, LeadIn, AwaitingRight, AwaitingWrong, Pausing, LastQuestion, FeedbackOff, PitchTest };
    // The last three columns say whether the report carries a sound, whether it ends the run, and
    // whether it tells the right answer.
    struct Case {
        const char* what;
        TState state;
        K kind;
        bool sound, finished, correctShown;
    };
    const Case cases[] = {
        {"no run: the key's chord is practised", TState::Idle, K::Practice, true, false, false},
        {"the lead-in: nothing waits yet", TState::LeadIn, K::Refused, false, false, false},
        {"the right answer", TState::AwaitingRight, K::Right, false, false, true},
        {"a wrong answer: the right one named and sounded", TState::AwaitingWrong, K::Wrong, true, false, true},
        {"a press in the pause after a wrong answer ends it", TState::Pausing, K::Continued, false, false, false},
        {"the last answer finishes the run", TState::LastQuestion, K::Right, false, true, true},
        {"feedback off: taken, nothing shown", TState::FeedbackOff, K::Taken, false, false, false},
        {"the pitch test never tells", TState::PitchTest, K::Taken, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded afresh for each row, so the questions drawn do not depend on the rows before it.
        MtSeed(11);
        TRunSession run;
        run.SetFeedback(c.state != TState::FeedbackOff);
        // With a single question the first answer is also the last.
        const auto menu = Menu(c.state == TState::LastQuestion ? 1 : 5);
        auto pitch = CreatePitchTestMenu();
        TAnswerPath path(run);
        TFace face;
        path.SetFace(&face);
        // Without a run there is no right or wrong, so the idle row simply presses key 0.
        int32_t answer = 0;
        if (c.state == TState::Idle) {
            run.Choose(*menu);
        } else {
            ASSERT_EQ(run.Start(c.state == TState::PitchTest ? pitch.get() : menu.get()),
                      TRunSession::TStart::Started);
            // The lead-in row stops short of the first question, so its answer arrives while
            // nothing is being asked.
            if (c.state != TState::LeadIn) ToQuestion(run);
            const int32_t right = run.Trainer().GetCorrectAnswerIndex();
            // The next answer, wrapping at the end so the index stays valid: with six answers,
            // right 5 gives (5 + 1) % 6 = 0.
            const int32_t wrong = (right + 1) % run.Trainer().Menu()->NumAnswers();
            answer = c.state == TState::AwaitingWrong || c.state == TState::Pausing ? wrong : right;
            // This first wrong answer only brings the run into its pause; the press examined is
            // the one below. ToQuestion must not follow, as it would tick the pause away.
            if (c.state == TState::Pausing) path.Answer(answer);
        }
        // Drops the report of that preparing answer, so exactly one is left to count.
        face.Shown.clear();
        const TAnswerShown shown = path.Answer(answer);
        EXPECT_EQ(shown.Kind, c.kind);
        EXPECT_EQ(!shown.Sound.empty(), c.sound);
        EXPECT_EQ(shown.Finished, c.finished);
        // A negative Correct means that the right answer is not told.
        EXPECT_EQ(shown.Correct >= 0, c.correctShown);
        // An ASSERT, because the next line reads the first element.
        ASSERT_EQ(face.Shown.size(), 1u) << "the face is handed what the caller gets";
        EXPECT_EQ(face.Shown[0], shown);
        if (c.finished) {
            EXPECT_FALSE(run.Running());
        }
    }
}

// One run is answered through a registered input and then directly through the path, with the face
// exchanged in between. Each face must get only the answer given while it was set.
TEST(AnswerPath, EveryInputAndFaceMeetTheSameRun) {
    MtSeed(3);
    TRunSession run;
    run.SetFeedback(true);
    const auto menu = Menu(2);
    TAnswerPath path(run);
    // Register takes ownership and returns the base type. The cast back is valid because the
    // object was made as a TTestInput right here, and it gives the test the Answer that the using
    // declaration exposes.
    auto& input = static_cast<TTestInput&>(path.Register(std::make_unique<TTestInput>()));
    TFace testPage, childScreen;
    ASSERT_EQ(run.Start(menu.get()), TRunSession::TStart::Started);
    ToQuestion(run);
    path.SetFace(&testPage);
    const TAnswerShown first = input.Answer(run.Trainer().GetCorrectAnswerIndex());
    EXPECT_EQ(first.Kind, K::Right);
    ToQuestion(run);
    path.SetFace(&childScreen);  // the window switched faces between the questions
    EXPECT_TRUE(path.Answer(run.Trainer().GetCorrectAnswerIndex()).Finished);
    EXPECT_EQ(testPage.Shown.size(), 1u);
    EXPECT_EQ(childScreen.Shown.size(), 1u);
    path.SetFace(nullptr);
    // The second of two questions finished the run, so this press is practice again.
    EXPECT_EQ(path.Answer(0).Kind, K::Practice) << "without a face the run still answers";
}

TEST(AnswerPath, AbortAsksOnlyWhenAnswersWouldBeLost) {
    struct Case {
        const char* what;
        bool answerFirst, yes;
        int asked;
        bool stopped;
    };
    const Case cases[] = {
        {"nothing answered yet: stopped without asking", false, false, 0, true},
        {"answers given, the learner says no: the run goes on", true, false, 1, false},
        {"answers given, the learner says yes: stopped", true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MtSeed(5);
        TRunSession run;
        const auto menu = Menu(5);
        TAnswerPath path(run);
        ASSERT_EQ(run.Start(menu.get()), TRunSession::TStart::Started);
        ToQuestion(run);
        // Right or wrong does not matter here; one given answer is enough for Abort to ask.
        if (c.answerFirst) path.Answer(0);
        int asked = 0;
        std::string question;
        // The callback stands in for the dialog: it counts the questions, keeps the text and gives
        // the row's reply. Abort returns true when no run is left going, whether or not it had to
        // ask.
        const bool stopped = path.Abort([&](const std::string& q) {
            ++asked;
            question = q;
            return c.yes;
        });
        EXPECT_EQ(stopped, c.stopped);
        EXPECT_EQ(run.Running(), !c.stopped);
        EXPECT_EQ(asked, c.asked);
        if (asked) {
            EXPECT_EQ(question, "この回の答えは保存されません。中止しますか？");
        }
    }
    TRunSession idle;
    TAnswerPath path(idle);
    // An empty callback will do, since no question is put.
    EXPECT_TRUE(path.Abort({})) << "no run: nothing to stop";
}
