/*
 * Keeps two timers, one for the next reminder and one for the next local midnight, and shows
 * today's count in the tray. Learner session events refresh the tray text, set the reminder times
 * and resume a check that had to wait for the records. CheckReminders sends what is due and arms
 * its timer again, while the midnight timer tells the session of the new day. The notifier and the
 * tray icon are made late, so the code must work while either is still null.
 */
#include "PracticeDayKeeper.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Autostart.h"
#include "DateTime.h"
#include "DesktopNotifier.h"
#include "TodayCount.h"
#include "UiText.h"

namespace {

// Milliseconds from now until `at`, at least 1: the dates are read to the
// millisecond, and a timer that fires a moment early finds nothing due and
// is armed again, never in a loop without delay.
int MsUntil(TDateTime now, TDateTime at) {
    // Dates count in days, so half a day gives 43,200,000 ms.
    const double ms = std::round((at - now) * 86'400'000.0);
    // A moment already past gives 1 ms. The limit of two days fits an int, and a longer wait just
    // ends early and is armed again.
    return static_cast<int>(std::clamp(ms, 1.0, 2.0 * 86'400'000.0));
}

}  // namespace

TPracticeDayKeeper::TPracticeDayKeeper(TLearnerSession& learner, TClock& clock, QWidget* window, TOptions options)
    : QObject(window), FLearner(learner), FClock(clock), FWindow(window), FOptions(std::move(options)),
      FReminders({}, 0) {
    auto guarded = [this](std::function<void()> f) {
        // The wrapper holds its own copy of the handler, and calls it directly when no Guarded was
        // given.
        return [this, f = std::move(f)] { FOptions.Guarded ? FOptions.Guarded(f) : f(); };
    };
    FReminderTimer = FClock.MakeTimer(guarded([this] { CheckReminders(); }));
    FDayTimer = FClock.MakeTimer(guarded([this] {
        FLearner.NewDay();
        ArmDayChange();
    }));
    FListening += FLearner.OnSettingChange.Subscribe([this](TSettingKey key) {
        if (key == TSettingKey::Reminders) {
            // Times already reached today are not reminded today, as at the start.
            const auto times = ParseReminderTimes(FLearner.Settings().Text(key));
            // Text that does not parse leaves no times, and ArmReminder then stops the timer.
            FReminders.SetTimes(times.value_or(std::vector<int32_t>{}), FClock.LocalNow());
            ArmReminder();
        }
        if (key == TSettingKey::DailyGoal) ShowToday();
    });
    FListening += FLearner.OnRecordsChange.Subscribe([this](void*) {
        ShowToday();
        // CheckReminders left its timer unarmed while the records were loading; this takes it up
        // again.
        if (FWaitsForRecords) CheckReminders();
    });
    FListening += FLearner.OnLearnerOpened.Subscribe([this] { ShowToday(); });
    FListening += FLearner.OnDayChange.Subscribe([this] { ShowToday(); });
    ArmDayChange();
}

// FListening is the last member and so is destroyed first, while the timers and options its
// handlers use still exist.
TPracticeDayKeeper::~TPracticeDayKeeper() = default;

void TPracticeDayKeeper::ConnectDesktop() {
    MakeNotifier();
    MakeTray();
}

bool TPracticeDayKeeper::StartsAtLogin() const { return AutostartEnabled(AutostartFile()); }

void TPracticeDayKeeper::SetStartsAtLogin(bool on) {
    const std::string file = AutostartFile();
    if (on)
        WriteAutostart(file);
    else
        RemoveAutostart(file);
}

void TPracticeDayKeeper::ArmReminder() {
    const TDateTime now = FClock.LocalNow();
    if (const auto next = FReminders.NextCheck(now))
        FReminderTimer->Start(MsUntil(now, *next));
    else
        FReminderTimer->Stop();
}

void TPracticeDayKeeper::CheckReminders() {
    TDataStores& stores = FLearner.Stores();
    // A run finished earlier today may still be on its way from the disk.
    FWaitsForRecords = stores.RecordsLoading();
    // Returns without arming the timer: the next records change calls this again.
    if (FWaitsForRecords) return;
    const TRecordManager& records = stores.Records();
    std::optional<TDateTime> lastRun;
    // Looks for the latest date without relying on the records' order, and skips dates that are no
    // calendar date. With no runs lastRun stays empty.
    for (int32_t i = 0; i < records.Count(); ++i)
        if (IsCalendarDate(records.Dates(i)) && (!lastRun || records.Dates(i) > *lastRun)) lastRun = records.Dates(i);
    const TDateTime now = FClock.LocalNow();
    if (const auto due = FReminders.Due(now, lastRun)) {
        FReminders.MarkSent(now, *due);
        const TTodayCount today = TodayCount(records, now);
        // A reminder can fall due before ConnectDesktop has made the notifier.
        MakeNotifier();
        FNotifier->Notify(
            kReminderAppName, UiTx("Reminders", kReminderSummary),
            FromUtf8(ReminderBody(FLearner.Learner(), today.Runs, FLearner.Settings().Int(TSettingKey::DailyGoal))),
            "practice", UiTx("Reminders", kReminderAction));
    }
    // Comes after MarkSent, so the next check is worked out with this reminder already counted as
    // sent.
    ArmReminder();
}

void TPracticeDayKeeper::MakeNotifier() {
    if (FNotifier) return;
    // Connecting to the session bus waits for it: after the first paint.
    FNotifier = new TDesktopNotifier(this);
    connect(FNotifier, &TDesktopNotifier::ActionInvoked, this, &TPracticeDayKeeper::PracticeRequested);
    connect(FNotifier, &TDesktopNotifier::Unavailable, this, [this] {
        if (FOptions.Alert)
            FOptions.Alert();
        else
            QApplication::alert(FWindow);
    });
}

void TPracticeDayKeeper::MakeTray() {
    if (FTray || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    // The installed icon; a stock one where the theme has none (a build run in place).
    FTray = new QSystemTrayIcon(QIcon::fromTheme("sorvenna", FWindow->style()->standardIcon(QStyle::SP_MediaVolume)),
                                this);
    // The tray icon does not take ownership of its menu, so the window owns it.
    auto* menu = new QMenu(FWindow);
    menu->addAction(tr("開く"), this, &TPracticeDayKeeper::PracticeRequested);
    menu->addAction(tr("終了"), this, &TPracticeDayKeeper::QuitRequested);
    FTray->setContextMenu(menu);
    connect(FTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) emit PracticeRequested();
    });
    // Needs FTray set, and gives the icon its text before it appears.
    ShowToday();
    FTray->show();
}

void TPracticeDayKeeper::ShowToday() {
    if (!FTray) return;
    TDataStores& stores = FLearner.Stores();
    // Shows a count of zero while the records load; their change event brings the real one.
    const TTodayCount today =
        stores.RecordsLoading() ? TTodayCount{} : TodayCount(stores.Records(), FClock.LocalNow());
    FTray->setToolTip("Sorvenna\n" + FromUtf8(ReminderBody(FLearner.Learner(), today.Runs,
                                                           FLearner.Settings().Int(TSettingKey::DailyGoal))));
}

void TPracticeDayKeeper::ArmDayChange() {
    const TDateTime now = FClock.LocalNow();
    // The next midnight is the following whole day: from 45000.75 to 45001 is a quarter day,
    // 21,600,000 ms.
    FDayTimer->Start(MsUntil(now, static_cast<TDateTime>(LocalDay(now) + 1)));
}
