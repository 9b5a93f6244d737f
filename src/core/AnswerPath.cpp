/*
 * Carries an answer from any registered input to the run, then translates the run's reaction into
 * a TAnswerShown for the face and the caller. Inputs reach the path through the pointer that
 * Register sets. The path also guards stopping a run that already has answers.
 */
#include "AnswerPath.h"

// An input that is not registered yet has no path; its answer comes back as Refused and reaches no
// run.
TAnswerShown TAnswerInput::Answer(int32_t answer) { return FPath ? FPath->Answer(answer) : TAnswerShown{}; }

TAnswerShown TAnswerPath::Answer(int32_t answer) {
    using K = TAnswerShown::TKind;
    TAnswerShown shown;
    shown.Given = answer;
    switch (FRun.Press(answer)) {
        case TRunSession::TPress::Practice:
            shown.Kind = K::Practice;
            shown.Sound = FRun.PracticeChord();
            break;
        case TRunSession::TPress::Dropped: shown.Kind = K::Refused; break;
        case TRunSession::TPress::Continued: shown.Kind = K::Continued; break;
        case TRunSession::TPress::Finished: shown.Finished = true; [[fallthrough]];
        case TRunSession::TPress::Taken:
            // Feedback is cleared by the next question, so what is there now is this answer's.
            if (const auto& f = FRun.LastFeedback(); f && f->Given == answer) {
                shown.Kind = f->Right ? K::Right : K::Wrong;
                shown.Correct = f->Correct;
                shown.Sound = f->Replay;
            } else {
                shown.Kind = K::Taken;
            }
            break;
    }
    // The face is told last, when the run has already moved on, and it also hears of refused
    // presses.
    if (FFace) FFace->ShowAnswer(shown);
    return shown;
}

bool TAnswerPath::Abort(const std::function<bool(const std::string&)>& confirm) {
    if (!FRun.Running()) return true;
    // A missing confirm counts as a no: once an answer has been given, the run goes on. With no
    // answers yet, nothing is asked.
    if (FRun.Answered() > 0 && !(confirm && confirm(Tx("AnswerPath", kAbortQuestion)))) return false;
    FRun.Stop();
    return true;
}

TAnswerInput& TAnswerPath::Register(std::unique_ptr<TAnswerInput> input) {
    // The input keeps this raw address, so the path must not move while its inputs live. The
    // returned reference stays valid as FInputs grows, since the vector moves only the pointers.
    input->FPath = this;
    FInputs.push_back(std::move(input));
    return *FInputs.back();
}
