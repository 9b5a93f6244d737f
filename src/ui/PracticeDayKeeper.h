#pragma once
// The practice day around the window: the session times' reminders (a desktop
// notification, or the taskbar's attention where there is no notification
// service), the tray icon with today's count, the timer of each local
// midnight, and the entry that starts the program at login. It listens to the
// learner session itself; the window only makes it and says when the desktop
// may be asked (after the first paint).
#include <QObject>
#include <functional>
#include <memory>

#include "Clock.h"
#include "LearnerSession.h"
#include "Notify.h"
#include "Reminders.h"

class QSystemTrayIcon;
class QWidget;
class TDesktopNotifier;

class TPracticeDayKeeper : public QObject {
    Q_OBJECT

public:
    struct TOptions {
        // Asks for attention when a reminder cannot be a notification; none: the taskbar's urgency hint.
        std::function<void()> Alert;
        // Runs a handler, a model error shown instead of escaping into Qt.
        std::function<void(const std::function<void()>&)> Guarded;
    };

    TPracticeDayKeeper(TLearnerSession& learner, TClock& clock, QWidget* window, TOptions options);
    ~TPracticeDayKeeper() override;

    // The desktop's bus and tray are asked only now: both wait for answers.
    void ConnectDesktop();

    // The session times' reminders as kept (today's sent ones marked).
    const TReminderSchedule& Reminders() const { return FReminders; }
    // Null where the desktop has no system tray (or before ConnectDesktop).
    QSystemTrayIcon* TrayIcon() const { return FTray; }

    // The entry in the desktop's autostart folder that starts the program at
    // login, waiting minimized; throws when it cannot be written or removed.
    bool StartsAtLogin() const;
    void SetStartsAtLogin(bool on);

signals:
    // The learner asked to practise (the notification's action, the tray).
    void PracticeRequested();
    // The tray's 終了.
    void QuitRequested();

private:
    void ArmReminder();
    void CheckReminders();
    void ShowToday();
    void MakeNotifier();
    void MakeTray();
    void ArmDayChange();

    TLearnerSession& FLearner;
    TClock& FClock;
    QWidget* FWindow;
    TOptions FOptions;
    TReminderSchedule FReminders;
    std::unique_ptr<TClockTimer> FReminderTimer, FDayTimer;
    bool FWaitsForRecords = false;  // the timer ran out while the history was still read
    TDesktopNotifier* FNotifier = nullptr;
    QSystemTrayIcon* FTray = nullptr;
    TSubscriptions FListening;
};
