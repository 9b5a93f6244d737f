/*
 * Steps a run through FState on top of the trainer, which holds the questions and the position.
 * Start fills the trainer's record and sets Ticking; Tick spends the lead-in, then asks a question
 * and sets Awaiting; Press takes the answer and goes back to Ticking, to Pausing after a wrong
 * answer with feedback on, or to Idle after the last one. FInterval is the wait before the next
 * Tick and counts only in Ticking and Pausing. With no run, Press steps through an answer's
 * practice chords instead.
 */
#include "RunSession.h"

#include <algorithm>

#include "PitchTest.h"
#include "WeightedDraw.h"
#include "Texts.h"

void TRunSession::Choose(const TTrainingMenu& m) {
    FTrainer.Initialize(m);
    ResetPractice();
}

void TRunSession::ResetPractice() {
    const TTrainingMenu* m = FTrainer.Menu();
    FPracticePresses.assign(m ? static_cast<size_t>(std::max(0, m->NumAnswers())) : 0, 0);
    FPracticeChord.clear();
}

TRunSession::TStart TRunSession::Start(const TTrainingMenu* m) {
    if (!m) return TStart::NoMenu;
    if (m->Len() < 1) return TStart::TooFewQuestions;
    const TRunKind kind = IsPitchTestMenu(*m) ? TRunKind::PitchTest : TRunKind::Training;
    // Initialize may throw, so it comes before any change to the session's own fields. Both
    // reorderings work on the record it has just drawn; a pitch test never gets the weights.
    FTrainer.Initialize(*m);
    if (kind == TRunKind::PitchTest)
        ApplyPitchTestOrder(FTrainer.Rec());
    else if (FWeights)
        ApplyWeightedDraw(FTrainer.Rec(), FWeights(*m));
    FKind = kind;
    ResetPractice();
    FState = TState::Ticking;
    FLastFeedback.reset();
    FInterval = kLeadInTickMs;
    return TStart::Started;
}

void TRunSession::Stop() { FState = TState::Idle; }

std::optional<int> TRunSession::TickInterval() const {
    if (FState == TState::Ticking || FState == TState::Pausing) return FInterval;
    return std::nullopt;
}

TRunSession::TTick TRunSession::Tick() {
    TTick t;
    if (FState != TState::Ticking && FState != TState::Pausing) return t;
    FState = TState::Ticking;
    t.Play = FTrainer.GetChord();
    if (FTrainer.Current() < -3) {
        t.Status = Tx("RunSession", "くりあたいむ");
        FTrainer.Answer(0);
    } else if (FTrainer.Current() < 0) {
        t.Status = Tx("RunSession", "そろそろ開始");
        FTrainer.Answer(0);
    } else {
        if (FKind == TRunKind::PitchTest) t.SoundMs = kPitchToneMs;
        // Not used while the question waits, as TickInterval gives nullopt then. It is the gap
        // once Press returns to Ticking: 2000 ms in a pitch test, 1 ms in training.
        FInterval = FKind == TRunKind::PitchTest ? kPitchTestGapMs : kNextQuestionTickMs;
        FState = TState::Awaiting;
        FLastFeedback.reset();
        t.Status = Fill(Tx("RunSession", "%1 / %2 問目"),
                        {std::to_string(FTrainer.Current() + 1), std::to_string(FTrainer.Rec().NumRecords())});
    }
    return t;
}

TRunSession::TPress TRunSession::Press(int32_t answer) {
    switch (FState) {
        case TState::Idle: {
            FPracticeChord.clear();
            const TTrainingMenu* m = FTrainer.Menu();
            if (!m || answer < 0 || static_cast<size_t>(answer) >= FPracticePresses.size()) return TPress::Practice;
            int32_t& presses = FPracticePresses[static_cast<size_t>(answer)];
            // The first press passes 1 to GetAnswerChord, the second 2; after 32767 the count goes
            // on from 0.
            presses = presses + 1 > 32767 ? 0 : presses + 1;
            FPracticeChord = m->GetAnswerChord(answer, presses);
            return TPress::Practice;
        }
        case TState::Pausing:
            FState = TState::Ticking;
            FInterval = kNextQuestionTickMs;
            return TPress::Continued;
        case TState::Ticking:
            // Only a question that has been played takes an answer; a second
            // press before the next one is asked is dropped.
            return TPress::Dropped;
        case TState::Awaiting: break;
    }
    if (FTrainer.Current() < 0) return TPress::Dropped;
    FState = TState::Ticking;
    // Filled in before Answer moves the trainer on, so that the correct index and the chord still
    // belong to the question just answered.
    if (FFeedback && FKind == TRunKind::Training) {
        TFeedback f;
        f.Given = answer;
        f.Correct = FTrainer.GetCorrectAnswerIndex();
        f.Right = f.Given == f.Correct;
        if (!f.Right) f.Replay = FTrainer.GetChord();
        FLastFeedback = std::move(f);
    }
    if (FTrainer.Answer(answer)) {
        // Idle is set before the owner is called, so the owner finds Running() false. A wrong last
        // answer also ends here, without a pause.
        FState = TState::Idle;
        if (FOwner) FOwner(FTrainer.Rec());
        return TPress::Finished;
    }
    if (FLastFeedback && !FLastFeedback->Right) {
        FState = TState::Pausing;
        FInterval = kWrongAnswerPauseMs;
    }
    return TPress::Taken;
}

std::optional<TChord> TRunSession::Replay() const {
    if (!AwaitingAnswer() || FKind == TRunKind::PitchTest) return std::nullopt;
    return FTrainer.GetChord();
}

int32_t TRunSession::Answered() const {
    int32_t n = 0;
    const TTestRecord& r = FTrainer.Rec();
    for (int32_t q = 0; q < r.NumRecords(); ++q) n += r.GetAnswers(q) >= 0;
    return n;
}
