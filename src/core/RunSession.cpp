#include "RunSession.h"

#include "WeightedDraw.h"

void TRunSession::Choose(const TTrainingMenu& m) { FTrainer.Initialize(m); }

TRunSession::TStart TRunSession::Start(const TTrainingMenu* m) {
    if (!m) return TStart::NoMenu;
    if (m->Len() < 1) return TStart::TooFewQuestions;
    FTrainer.Initialize(*m);
    if (FWeights) ApplyWeightedDraw(FTrainer.Rec(), FWeights(*m));
    FRunning = true;
    FAwaiting = false;
    FPausing = false;
    FLastFeedback.reset();
    FInterval = kLeadInTickMs;
    return TStart::Started;
}

void TRunSession::Stop() {
    FRunning = false;
    FAwaiting = false;
    FPausing = false;
}

std::optional<int> TRunSession::TickInterval() const {
    if (!FRunning || FAwaiting) return std::nullopt;
    return FInterval;
}

TRunSession::TTick TRunSession::Tick() {
    TTick t;
    if (!FRunning || FAwaiting) return t;
    FPausing = false;
    t.Play = FTrainer.GetChord();
    if (FTrainer.Current() < -3) {
        t.Status = "くりあたいむ";
        FTrainer.Answer(0);
    } else if (FTrainer.Current() < 0) {
        t.Status = "そろそろ開始";
        FTrainer.Answer(0);
    } else {
        FInterval = kNextQuestionTickMs;
        FAwaiting = true;
        FLastFeedback.reset();
        t.Status =
            std::to_string(FTrainer.Current() + 1) + " / " + std::to_string(FTrainer.Rec().NumRecords()) + " 問目";
    }
    return t;
}

TRunSession::TPress TRunSession::Press(int32_t answer) {
    if (!FRunning) return TPress::Practice;
    if (FPausing) {
        FPausing = false;
        FInterval = kNextQuestionTickMs;
        return TPress::Continued;
    }
    // Only a question that has been played takes an answer; a second press
    // before the next one is asked is dropped.
    if (!FAwaiting || FTrainer.Current() < 0) return TPress::Dropped;
    FAwaiting = false;
    if (FFeedback) {
        TFeedback f;
        f.Given = answer;
        f.Correct = FTrainer.GetCorrectAnswerIndex();
        f.Right = f.Given == f.Correct;
        if (!f.Right) f.Replay = FTrainer.GetChord();
        FLastFeedback = std::move(f);
    }
    if (FTrainer.Answer(answer)) {
        FRunning = false;
        return TPress::Finished;
    }
    if (FLastFeedback && !FLastFeedback->Right) {
        FPausing = true;
        FInterval = kWrongAnswerPauseMs;
    }
    return TPress::Taken;
}

std::optional<TChord> TRunSession::Replay() const {
    if (!AwaitingAnswer()) return std::nullopt;
    return FTrainer.GetChord();
}

int32_t TRunSession::Answered() const {
    int32_t n = 0;
    const TTestRecord& r = FTrainer.Rec();
    for (int32_t q = 0; q < r.NumRecords(); ++q) n += r.GetAnswers(q) >= 0;
    return n;
}
