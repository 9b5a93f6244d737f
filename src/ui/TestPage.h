#pragma once
// The test page: the answer keys, the menu list, the start button and the
// run's status. The run itself is TRunSession; the handlers here pass the
// user's actions to it and show what it returns.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "AnswerPath.h"
#include "Clock.h"
#include "Notify.h"
#include "PageContext.h"
#include "RunSession.h"
#include "Settings.h"
#include "TrainingMenu.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTableWidget;
class TKeyButton;
struct TGateParams;

class TTestPage : public QWidget, public TAnswerFace {
    Q_OBJECT

public:
    TTestPage(TPageContext& context, bool canning);
    ~TTestPage() override;

    QWidget* FlowPanel1 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* ReplayButton = nullptr;  // もう一度: the waiting question's chord again
    QLabel* Label2 = nullptr;
    QPushButton* Button12 = nullptr;
    QLabel* Label3 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;      // hidden: velocity of the lower notes
    QLabel* Label5 = nullptr;              // hidden, beside ScrollBar1
    QLabel* Notice = nullptr;              // a short line: why a click did nothing
    QLabel* OutputHint = nullptr;          // says so when nothing will sound
    QLabel* Summary = nullptr;             // the finished run's score
    QPushButton* ResultsButton = nullptr;  // to the results page, the new run selected
    // The chord-method course: enter it, step back or on, and its gate.
    QPushButton* CourseButton = nullptr;        // 和音コース
    QPushButton* PreviousStepButton = nullptr;  // 前の段階へ
    QPushButton* NextStepButton = nullptr;      // 次の和音へ: only once the gate is passed
    QLabel* GateLabel = nullptr;                // the gate of the chosen course step
    QLabel* TodayLabel = nullptr;               // today's runs against the goal
    // The single-tone pitch test: its button, and its result after the last tone.
    QPushButton* PitchTestButton = nullptr;  // 単音テスト
    QLabel* PitchResult = nullptr;           // the three figures with chance, right/asked per pitch class
    QTableWidget* PitchGrid = nullptr;       // which names were given for which tones (12 × 12)
    // Scrolls what a finished run shows (the summary, the pitch result) and
    // the course's gate under the run's buttons.
    QScrollArea* ResultsArea = nullptr;
    QPushButton* ChildButton = nullptr;         // こどもモード: the child's screen
    // Ticks only while the run has something to do (TRunSession::TickInterval),
    // on the window's clock.
    std::unique_ptr<TClockTimer> Timer1;
    // The menu list's follower is its selection-change signal; its tag keeps
    // the index seen last (-255: nothing seen yet).
    int32_t Timer2Tag = -255;

    void MakeKies();
    void KeyClick(QObject* Sender);
    // soundMs: how long the chord sounds; 0: the player's own release.
    void PlayChord(const TChord& c, int soundMs = 0);
    void Button12Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void ReplayButtonClick(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void Timer2Timer(QObject* Sender);
    // The menu store changed: the list is filled again.
    void MenusChange();
    // Says why something the user did was refused.
    void ShowNotice(const QString& text);
    // The output's state: empty when chords will sound, else what to do.
    void ShowOutputState(const QString& problem);
    void CourseButtonClick(QObject* Sender);
    void PitchTestButtonClick(QObject* Sender);
    void StepButtonClick(QObject* Sender);
    // The records changed (a run stored, the history loaded): the gate and
    // today's count follow.
    void RecordsChange();
    // A learner setting changed: the keys, the count and the gate follow.
    void SettingChange(TSettingKey key);
    // A key's colour chosen by the user, kept in config.ini by answer name;
    // an invalid colour goes back to the default.
    void SetKeyColour(TKeyButton* key, const QColor& colour);
    QList<TKeyButton*> Keys() const;
    // What an answer came to, from whichever input: marks, the right answer, the run's end.
    void ShowAnswer(const TAnswerShown& shown) override;
    // The menu list's selected row (-1: none), and selecting one (out of range: nothing).
    int32_t SelectedMenu() const;
    void SelectMenu(int32_t index);

signals:
    // The results button: the window shows the newest run.
    void ShowResultsRequested();
    // こどもモード: the window shows the child's screen.
    void ChildModeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Starts or stops Timer1 as the run needs.
    void FollowRun();
    // The page as it is outside a run.
    void ShowStopped();
    void ShowFeedback(const TAnswerShown& shown);
    // Another learner's stores are open (or the page is new): their menus and run.
    void LearnerOpened();
    void ClearMarks();
    void PaintKeys();
    void KeyMenu(TKeyButton* key, const QPoint& at);
    void ShowSummary();
    void ShowPitchResult();
    void HideResults();
    void Finished();
    // Starts a run of the menu at index (the menu list's row) and shows it;
    // false when it could not start (said, or beeped).
    bool StartRun(int index);
    // A key typed on this page; true when it was used.
    bool TypedKey(const class QKeyEvent* e);

    void ShowCourse();
    void ShowKeyLabels();
    TGateParams Gate() const;

    TPageContext& FContext;
    TSubscriptions FListening;
    std::unique_ptr<TClockTimer> FMarkTimer;  // clears the marks of a right answer
    int64_t FRunStartMs = 0;
};
