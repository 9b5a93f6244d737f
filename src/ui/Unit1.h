#pragma once
// The main window: it makes the objects below the pages, the pages and the
// child's screen, places them, stages the start-up and words problems. The
// pages listen to the learner session themselves.
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ChordPlayer.h"
#include "Clock.h"
#include "DataFolder.h"
#include "LearnerSession.h"
#include "AnswerPath.h"
#include "OutputCheck.h"
#include "PageContext.h"
#include "uMidi.h"

class QStackedWidget;
class QWidget;
class TAuthoringPages;
class TChildScreen;
class TPageControl;
class TPracticeDayKeeper;
class TResultsPage;
class TSettingsPage;
class TSyncWatcher;
class TTestPage;

// What the window takes from outside; main() leaves everything at its default,
// tests fill it in.
struct TForm1Options {
    QString DataDir;                                // empty: DataFolder() from the environment
    QString Profile;                                // the learner to start as; empty: the first
    std::unique_ptr<TMidiPortService> Ports;        // null: DefaultPortService()
    QStringList Arguments;                          // the command line after the program's path
    std::optional<uint32_t> Seed;                   // none: seeded from the time-stamp counter
    std::function<void(const QString&)> ShowError;  // none: a message box
    std::function<void()> Beep;                     // none: the system beep
    std::function<bool(const QString&)> Confirm;    // none: a yes/no box
    std::function<void()> BeforeRecordsLoad;        // runs on the loading thread first (tests: a slow disk)
    // Moves a damaged data file aside (tests: a rename that fails); none: SetAside().
    std::function<std::string(const std::string&)> SetAside;
    // Time for the run's ticks, the marks, the MIDI worker and today's date;
    // none: the event loop's (tests: a clock they move by hand).
    std::shared_ptr<TClock> Clock;
    // Asks for the user's attention when a reminder cannot be shown as a
    // notification; none: QApplication::alert (the taskbar's urgency hint).
    std::function<void()> Alert;
    // Where the desktop's language is read (LANGUAGE, LC_ALL ...); none: the
    // process's environment.
    TEnvironment Environment;
};

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(TForm1Options options = {});
    ~TForm1() override;  // runs FormDestroy while every object still exists

    bool CanningMode = false;    // "-canning": the peek button is shown
    bool AuthoringMode = false;  // "-authoring": the three authoring pages' tabs are shown

    TPageControl* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // 設定
    QWidget* TabSheet2 = nullptr;  // テスト
    QWidget* TabSheet3 = nullptr;  // 成績
    QWidget* TabSheet4 = nullptr;  // メニューの作成 (hidden)
    QWidget* TabSheet5 = nullptr;  // メニュー補助 (hidden)
    QWidget* TabSheet6 = nullptr;  // メニュー補助2 (hidden)

    TSettingsPage* SettingsPage = nullptr;
    TTestPage* TestPage = nullptr;
    TResultsPage* ResultsPage = nullptr;
    TAuthoringPages* AuthoringPages = nullptr;
    // The child's screen: the whole window in place of the pages, which stay alive.
    TChildScreen* ChildScreen = nullptr;
    // What another computer's files bring through a sync engine.
    TSyncWatcher* SyncWatcher = nullptr;

    // Shows the child's screen, maximised, with the course's step or the
    // test page's menu; ChildScreenShown says whether it is up.
    void ShowChildScreen();
    // Back to the pages, the window as it was before.
    void LeaveChildScreen();
    bool ChildScreenShown() const;

    TDataStores& Stores() { return FLearners->Stores(); }
    // Null when the list of learners could not be read: then only the first learner trains.
    const TProfiles* Profiles() const { return FLearners->Profiles(); }
    QString Learner() const;
    TLearnerSession& Learners() { return *FLearners; }
    TMidiDevice& Device() { return *FDevice; }
    const TRunSession& Session() const { return FLearners->Run(); }
    TClock& Clock() { return *FClock; }
    TAnswerPath& Answers() { return *FAnswers; }
    // Reminders, the tray, midnight and the start at login.
    TPracticeDayKeeper& Day() { return *FDay; }

    // Makes what waits for the first paint (the pages after the first, the
    // chart, the output); runs by itself right after it, or when first needed.
    void FinishStartUp();

    // A signal asks the program to end: every open box is closed, and from
    // now on nothing waits for a person (errors go to standard error).
    static void RequestExitBySignal();
    static bool ExitRequested();

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void PageControl1Changing(QObject* Sender, bool& AllowChange);

    // Brings the window up from the taskbar or the tray onto the test page.
    void BringToPractice();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Fills in what the first page shows but its first paint did not wait for.
    void FillFirstPage();
    void RunGuarded(const std::function<void()>& handler);
    void ShowErrorBox(const QString& text);
    void SoundBeep();
    bool AskYesNo(const QString& question);
    void ShowProblem(const TDataProblem& p);
    void ShowNewestRun();

    TForm1Options FOptions;
    std::shared_ptr<TClock> FClock;
    std::unique_ptr<TLearnerSession> FLearners;
    std::unique_ptr<TMidiDevice> FDevice;
    std::unique_ptr<TChordPlayer> FPlayer;
    std::unique_ptr<TOutputCheck> FOutput;
    std::unique_ptr<TAnswerPath> FAnswers;
    TPracticeDayKeeper* FDay = nullptr;
    TPageContext FContext;
    TSubscriptions FListening;
    QStackedWidget* FScreens = nullptr;  // the pages, or the child's screen
    bool FMaximisedBeforeChild = false;
    QRect FGeometryBeforeChild;
    bool FDestroying = false;     // FormDestroy done: handlers no longer run
    bool FStarted = false;        // FormCreate done
    bool FFinished = false;       // FinishStartUp done
    bool FFirstPageFull = false;  // FillFirstPage done
};
