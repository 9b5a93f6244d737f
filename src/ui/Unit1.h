#pragma once
// The main window: the page control with its six pages, and the objects
// below them that it owns for its whole life.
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
#include "PageContext.h"
#include "Reminders.h"
#include "uMidi.h"

class QStackedWidget;
class QSystemTrayIcon;
class QWidget;
class TAuthoringPages;
class TChildScreen;
class TDesktopNotifier;
class TPageControl;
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

    // The learners of the data folder. Each returns false after saying why
    // (a refused name, a run in progress, a file that could not be moved).
    bool AddLearner(const QString& name);
    bool RenameLearner(const QString& name, const QString& newName);
    // Moves the learner's files aside (never deletes them); asks first.
    bool RemoveLearner(const QString& name);
    // Saves everything, then works on that learner's files.
    bool SwitchLearner(const QString& name);
    TMidiDevice& Device() { return *FDevice; }
    const TRunSession& Session() const { return FLearners->Run(); }
    TClock& Clock() { return *FClock; }

    // Makes what waits for the first paint (the pages after the first, the
    // chart, the output); runs by itself right after it, or when first needed.
    void FinishStartUp();

    // A signal asks the program to end: every open box is closed, and from
    // now on nothing waits for a person (errors go to standard error).
    static void RequestExitBySignal();
    static bool ExitRequested();

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void MenusChange(void* Sender);
    void PageControl1Changing(QObject* Sender, bool& AllowChange);

    // Saves every page as a PNG into folder: settings, test, a run (its first
    // question, right and wrong feedback, the summary), results and, with
    // -authoring, the authoring pages, and the child's screen (before a run,
    // during it, after a right and a wrong answer, at its end). It plays two
    // whole runs, which are stored:
    // call it on a copy of the data. False when a file could not be written.
    bool SaveScreenshots(const QString& folder);
    // The child's screen's part of it: before a run, during it, after a
    // right and a wrong answer, and at its end.
    bool SaveChildScreenshots(const QString& folder);

    // The session times' reminders as the window keeps them (today's sent ones marked).
    const TReminderSchedule& Reminders() const { return FReminders; }
    // Null where the desktop has no system tray.
    QSystemTrayIcon* TrayIcon() const { return FTray; }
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
    // Says why a change of learners did not happen; true when it did.
    bool ShowChange(const TLearnerChange& change);
    void ShowNewestRun();
    // The current learner's stores are open: the pages show them.
    void LearnerOpened();
    void SettingChange(TSettingKey key);
    void MakeTestPage();
    void ShowNotice(const QString& text);
    void PortChanged();
    // Shows whether the output sounds (a sound server gone says so on both pages).
    void CheckOutput();
    void ShowLearners();
    // Arms the one reminder timer for the next session time.
    void ArmReminder();
    // The timer ran out: a reminder is sent when one is due.
    void CheckReminders();
    // Today's count in the tray's tooltip.
    void ShowToday();
    void MakeTray();
    void MakeNotifier();
    // A new local day: the calendar and the tray show it.
    void DayChange();
    void ArmDayChange();

    TForm1Options FOptions;
    std::shared_ptr<TClock> FClock;
    std::unique_ptr<TLearnerSession> FLearners;
    std::unique_ptr<TMidiDevice> FDevice;
    std::unique_ptr<TChordPlayer> FPlayer;
    std::unique_ptr<TClockTimer> FOutputCheck;  // a failed output shows after the note that met it
    TPageContext FContext;
    QStackedWidget* FScreens = nullptr;  // the pages, or the child's screen
    bool FMaximisedBeforeChild = false;
    QRect FGeometryBeforeChild;
    bool FDestroying = false;     // FormDestroy done: handlers no longer run
    bool FStarted = false;        // FormCreate done
    bool FFinished = false;       // FinishStartUp done
    bool FFirstPageFull = false;  // FillFirstPage done
    bool FOutputProblemShown = false;
    TReminderSchedule FReminders;
    std::unique_ptr<TClockTimer> FReminderTimer;
    bool FReminderWaitsForRecords = false;  // the timer ran out while the history was still read
    TDesktopNotifier* FNotifier = nullptr;
    QSystemTrayIcon* FTray = nullptr;
    std::unique_ptr<TClockTimer> FDayTimer;
};
