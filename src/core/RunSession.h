#pragma once
// The test run as a machine of explicit steps over TTrainer: a silent lead-in
// of three ticks, then per question a tick that asks it and a press that
// answers it. The window's timer only calls Tick when TickInterval says so.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Trainer.h"
#include "Texts.h"

class TRunSession {
public:
    static constexpr int kLeadInTickMs = 500;
    // After an answer the next question follows at once.
    static constexpr int kNextQuestionTickMs = 1;
    static constexpr const char* kTooFewQuestions = TxMark("RunSession", "問題数が1未満のメニューは開始できません");
    // With feedback, a wrong answer holds the run this long (or until the
    // next key press) while the right chord sounds again.
    static constexpr int kWrongAnswerPauseMs = 1200;

    // A pitch test asks single tones, each once, and measures: no feedback,
    // no replay, each tone held kPitchToneMs, the next one at least
    // kPitchTestGapMs after an answer.
    static constexpr int kPitchToneMs = 1000;
    static constexpr int kPitchTestGapMs = 2000;

    enum class TRunKind { Training, PitchTest };
    enum class TStart { Started, NoMenu, TooFewQuestions };
    enum class TPress {
        Practice,   // no run: the key plays its answer's chords
        Dropped,    // a run, but no question waits for an answer
        Taken,      // the answer to the question that waited
        Finished,   // ... and it was the last: Record() is the finished run
        Continued,  // a press that ended the pause after a wrong answer
    };
    // What the learner is shown about the answer just taken (feedback on).
    struct TFeedback {
        bool Right = false;
        int32_t Given = -1;    // answer index pressed
        int32_t Correct = -1;  // answer index of the chord that was asked
        TChord Replay;         // played again after a wrong answer; empty when right
    };
    struct TTick {
        TChord Play;         // to play now; empty: silence
        std::string Status;  // the run's status line (UTF-8)
        int SoundMs = 0;     // how long it sounds; 0: the player's own release
    };

    // What the run is doing; one value, so no two flags can disagree.
    enum class TState {
        Idle,      // no run
        Ticking,   // the lead-in, or the next question is due
        Awaiting,  // a question was asked and waits for its answer
        Pausing,   // after a wrong answer (feedback on): the right chord sounds again
    };

    // Receives every finished run, once, before Press returns Finished (the
    // learner's stores keep it).
    using TOwner = std::function<void(const TTestRecord&)>;
    void SetOwner(TOwner owner) { FOwner = std::move(owner); }

    // Feedback after each answer; off gives the run exactly as without it.
    bool Feedback() const { return FFeedback; }
    void SetFeedback(bool on) { FFeedback = on; }
    // Weighted practice: when set, a started run's questions are drawn again
    // with the chances it gives per chord of the menu. Unset: the trainer's
    // own draw, exactly as always.
    using TWeights = std::function<std::vector<double>(const TTrainingMenu&)>;
    void SetWeights(TWeights weights) { FWeights = std::move(weights); }

    TTrainer& Trainer() { return FTrainer; }
    const TTrainer& Trainer() const { return FTrainer; }
    const TTestRecord& Record() const { return FTrainer.Rec(); }

    // Outside a run: draws from the chosen menu so that its keys can be shown
    // and practised. Throws as TTrainer::Initialize.
    void Choose(const TTrainingMenu& m);
    // Starts a run of m (null: no menu chosen). When Initialize refuses the
    // menu it throws and nothing has changed. A menu of IsPitchTestMenu is
    // always run as a pitch test, its tones in the pitch test's order.
    TStart Start(const TTrainingMenu* m);
    TRunKind Kind() const { return FKind; }
    // Ends the run; its answers are dropped.
    void Stop();
    TTick Tick();
    TPress Press(int32_t answer);
    // The chord of the question that waits for its answer.
    std::optional<TChord> Replay() const;
    // About the last answer taken, when feedback is on; cleared by the next
    // question and by Start.
    const std::optional<TFeedback>& LastFeedback() const { return FLastFeedback; }
    // Answers given so far in this run.
    int32_t Answered() const;
    // After a Practice press: the answer's next voicing, stepping through its
    // chords press by press (starting over when another menu is chosen).
    const TChord& PracticeChord() const { return FPracticeChord; }

    TState State() const { return FState; }
    bool Running() const { return FState != TState::Idle; }
    bool AwaitingAnswer() const { return FState == TState::Awaiting; }
    // Milliseconds until the next Tick; nullopt while nothing is due (no run,
    // or a question waits for its answer).
    std::optional<int> TickInterval() const;

private:
    void ResetPractice();

    TTrainer FTrainer;
    TState FState = TState::Idle;
    TRunKind FKind = TRunKind::Training;
    bool FFeedback = false;
    TOwner FOwner;
    std::vector<int32_t> FPracticePresses;  // per answer
    TChord FPracticeChord;
    int FInterval = kLeadInTickMs;
    std::optional<TFeedback> FLastFeedback;
    TWeights FWeights;
};
