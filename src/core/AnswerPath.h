#pragma once
// The one way an answer reaches the run. Whatever the learner answers with (a
// key, a click, a touch, a MIDI keyboard) says "answer N now" here; the path
// presses it on the run and hands what to show to the face that runs the test
// now (the test page or the child's screen) and back to the caller. A new kind
// of input is one TAnswerInput and one Register.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RunSession.h"
#include "Texts.h"

// What one answer comes to, for the face to show.
struct TAnswerShown {
    enum class TKind {
        Practice,   // no run: the answer's chord sounds (Sound)
        Refused,    // nothing waited for an answer (the lead-in, between questions)
        Right,      // taken, and right (feedback on)
        Wrong,      // taken, and wrong: Correct is the right answer, Sound its chord again (feedback on)
        Taken,      // taken, nothing to show about it (feedback off, the pitch test)
        Continued,  // ended the pause after a wrong answer
    };
    TKind Kind = TKind::Refused;
    int32_t Given = -1;
    int32_t Correct = -1;   // Wrong: the answer that was right
    TChord Sound;           // to sound now; empty: nothing
    bool Finished = false;  // it was the run's last answer: the run is stored

    bool operator==(const TAnswerShown&) const = default;
};

// Shows answers: the test page and the child's screen.
class TAnswerFace {
public:
    virtual ~TAnswerFace() = default;
    virtual void ShowAnswer(const TAnswerShown& shown) = 0;
};

class TAnswerPath;

// A source of answers. Registered once with the path, it answers through
// Answer() from then on, whichever face shows the run.
class TAnswerInput {
public:
    virtual ~TAnswerInput() = default;

protected:
    // "Answer N now": what the face was handed.
    TAnswerShown Answer(int32_t answer);

private:
    friend class TAnswerPath;
    TAnswerPath* FPath = nullptr;
};

class TAnswerPath {
public:
    static constexpr const char* kAbortQuestion = TxMark("AnswerPath", "この回の答えは保存されません。中止しますか？");

    explicit TAnswerPath(TRunSession& run) : FRun(run) {}

    // The face that shows answers now; null: none (answers still reach the run).
    void SetFace(TAnswerFace* face) { FFace = face; }
    TAnswerFace* Face() const { return FFace; }

    // Presses answer on the run; the face is handed what to show, and so is the caller.
    TAnswerShown Answer(int32_t answer);

    // Stops the run going. When answers would be lost, confirm is asked
    // kAbortQuestion first (Japanese, or its translation). True when no run goes
    // any more.
    bool Abort(const std::function<bool(const std::string& question)>& confirm);

    // Keeps an input for the path's life; it answers through the path from now on.
    TAnswerInput& Register(std::unique_ptr<TAnswerInput> input);

private:
    TRunSession& FRun;
    TAnswerFace* FFace = nullptr;
    std::vector<std::unique_ptr<TAnswerInput>> FInputs;
};
