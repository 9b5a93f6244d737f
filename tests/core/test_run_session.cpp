// The test run as explicit steps: no timer, no waiting.
#include <gtest/gtest.h>

#include "MTmain.h"
#include "RunSession.h"

namespace {

std::unique_ptr<TTrainingMenu> Menu(int32_t len) {
    auto m = CreateDefaultMenu();
    m->SetLen(len);
    return m;
}

// Ticks through the silent lead-in; returns the tick that asked question 1.
TRunSession::TTick ThroughLeadIn(TRunSession& s) {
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

TEST(RunSession, WholeRunAsksEachQuestionOnceAndFinishesWithTheAnswers) {
    MtSeed(7);
    const auto menu = Menu(5);
    TRunSession s;
    ASSERT_EQ(s.Start(menu.get()), TRunSession::TStart::Started);
    EXPECT_TRUE(s.Running());
    auto t = ThroughLeadIn(s);
    for (int q = 0; q < 5; ++q) {
        if (q > 0) {
            EXPECT_EQ(s.TickInterval(), TRunSession::kNextQuestionTickMs);
            t = s.Tick();
        }
        EXPECT_EQ(t.Play, menu->GetChords(s.Record().GetCorrects(q)));
        EXPECT_EQ(t.Status, std::to_string(q + 1) + " / 5 問目");
        EXPECT_TRUE(s.AwaitingAnswer());
        EXPECT_EQ(s.TickInterval(), std::nullopt) << "nothing ticks while the answer is awaited";
        EXPECT_EQ(s.Press(q % 6), q == 4 ? TRunSession::TPress::Finished : TRunSession::TPress::Taken);
    }
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.TickInterval(), std::nullopt);
    for (int q = 0; q < 5; ++q) EXPECT_EQ(s.Record().GetAnswers(q), q % 6);
}

TEST(RunSession, RefusedStartsLeaveNoRun) {
    struct Case {
        const char* name;
        std::unique_ptr<TTrainingMenu> menu;
        TRunSession::TStart outcome;
    };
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
    EXPECT_THROW(s.Start(&empty), std::exception);
    EXPECT_FALSE(s.Running());
}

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
    EXPECT_TRUE(s.Tick().Status.empty());
    EXPECT_EQ(s.Press(0), TRunSession::TPress::Practice);
}

TEST(RunSession, ReplayGivesTheWaitingChordAndChangesNothing) {
    const auto menu = Menu(2);
    TRunSession s;
    s.Start(menu.get());
    EXPECT_EQ(s.Replay(), std::nullopt) << "lead-in";
    const auto asked = ThroughLeadIn(s);
    ASSERT_EQ(s.Replay(), asked.Play);
    EXPECT_EQ(s.Replay(), asked.Play);
    EXPECT_EQ(s.Trainer().Current(), 0);
    EXPECT_EQ(s.Record().GetAnswers(0), -1);
    s.Press(0);
    EXPECT_EQ(s.Replay(), std::nullopt) << "answered, next not yet asked";
}

TEST(RunSession, ChooseDrawsOutsideARun) {
    const auto menu = Menu(4);
    TRunSession s;
    s.Choose(*menu);
    EXPECT_FALSE(s.Running());
    ASSERT_NE(s.Trainer().Menu(), nullptr);
    EXPECT_TRUE(s.Trainer().Menu()->IsEqual(*menu));
    EXPECT_EQ(s.Record().NumRecords(), 4);
}
