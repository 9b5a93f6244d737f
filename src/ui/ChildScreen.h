#pragma once
// The child's screen: the menu's answers as big colour flags to tap, a start
// flag, a replay button, a row of dots for the run's progress and, at the
// end, a star for each run of today. Nothing on it is meant to be read but
// the parent's small score line. The run is TRunSession as on the test page;
// this screen only passes taps to it and shows what it returns.
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "AnswerPath.h"
#include "ChildMode.h"
#include "Notify.h"
#include "Clock.h"
#include "PageContext.h"
#include "Settings.h"
#include "TrainingMenu.h"

class QLabel;

// One answer's flag. A touch answers on its first contact; the mouse click
// Qt may make of the same touch is dropped.
class TFlagButton : public QPushButton {
    Q_OBJECT

public:
    enum class TMark { None, Praise, Pulse };

    TFlagButton(int32_t answer, QWidget* parent);
    const int32_t Answer;

    void SetLook(const QColor& background, const QColor& border, bool showName);
    // A mark and how far through it the flag is (0 .. 1).
    void SetMark(TMark mark, double phase);
    TMark Mark() const { return FMark; }

signals:
    // A touch or a click chose this flag.
    void Chosen();

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QColor FBackground, FBorder;
    bool FShowName = false;
    TMark FMark = TMark::None;
    double FPhase = 0;
};

class TChildScreen : public QWidget, public TAnswerFace {
    Q_OBJECT

public:
    static constexpr int kPraiseMs = 500;
    static constexpr int kMargin = 16;
    static constexpr int kFlagGap = 16;
    static constexpr int kTopRow = 84;  // the leave button, the dots and the replay button

    explicit TChildScreen(TPageContext& context);
    ~TChildScreen() override;

    QPushButton* StartButton = nullptr;   // スタート: a ▶ in the middle while no run goes
    QPushButton* ReplayButton = nullptr;  // もう一度
    QPushButton* LeaveButton = nullptr;   // おとなへ戻る: held for two seconds
    QWidget* Dots = nullptr;              // one dot per question, filled as answered
    QLabel* StarsLabel = nullptr;         // the end: a star per run of today
    QLabel* ScoreLabel = nullptr;         // the end, small, for the parent: 25問中23問
    QList<TFlagButton*> Flags() const;

    // Shows menu i of the learner's menus as flags, no run going.
    void ShowMenu(int32_t menuIndex);
    int32_t MenuIndex() const { return FMenuIndex; }
    void SettingChange(TSettingKey key);

    void StartClick();
    void ReplayClick();
    void Choose(int32_t answer);
    void ShowAnswer(const TAnswerShown& shown) override;
    void TimerTick();
    // Leaves (asking first during a run, as the test page's abort does).
    void Leave();
    const THoldToLeave& Hold() const { return FHold; }

signals:
    // The parent held the leave button or Esc: the window shows its pages.
    void LeaveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void MakeFlags();
    void PaintFlags();
    void PlaceAll();
    void FollowRun();
    void ShowIdle();
    void ShowEnd();
    void ShowFeedback(const TAnswerShown& shown);
    void ClearMarks();
    void Animate();
    void Play(const TChord& c);
    void EndRun();
    void HoldPress();
    void HoldRelease();
    void HoldTick();
    const TTrainingMenu* Menu() const;

    TPageContext& FContext;
    TSubscriptions FListening;
    int32_t FMenuIndex = -1;
    bool FRunning = false;        // a run of this screen goes
    bool FSavedFeedback = false;  // the session's feedback before the run
    THoldToLeave FHold;
    std::unique_ptr<TClockTimer> FRunTimer;   // the run's ticks
    std::unique_ptr<TClockTimer> FAnimTimer;  // praise and pulse frames
    std::unique_ptr<TClockTimer> FHoldTimer;  // the ring while held
    int64_t FMarkStart = 0;
    int32_t FMarked = -1;  // the flag with a mark
    TFlagButton::TMark FMark = TFlagButton::TMark::None;
};
