// The practice day in the window: reminders sent over a private session bus
// to a notification service of the test's own, the start at login, the
// session times' field, the learner of the last start and the calendar.
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Autostart.h"
#include "CourseGate.h"
#include "LayoutCheck.h"
#include "PageControl.h"
#include "PracticeCalendarView.h"
#include "PracticeDayKeeper.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "TodayCount.h"
#include "Unit1.h"
#include "answered_run.h"
#include "window_rig.h"

namespace {

const char* const kNotifications = "org.freedesktop.Notifications";
const char* const kNotificationsPath = "/org/freedesktop/Notifications";

// A session bus of the test's own: dbus-daemon with no service files, so
// nothing is started on demand and only the test's service answers.
class TPrivateBus {
public:
    TPrivateBus() {
        FInstalled = access("/usr/bin/dbus-daemon", X_OK) == 0 || access("/bin/dbus-daemon", X_OK) == 0;
        if (!FInstalled) return;
        QFile config(FDir.filePath("session.conf"));
        if (!config.open(QIODevice::WriteOnly)) return;
        config.write(QString("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                             "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                         .arg(FDir.path())
                         .toUtf8());
        config.close();
        int out[2];
        if (pipe(out) != 0) return;
        const QByteArray arg = ("--config-file=" + config.fileName()).toLocal8Bit();
        FPid = fork();
        if (FPid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the test, even when it crashes
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execlp("dbus-daemon", "dbus-daemon", arg.constData(), "--nofork", "--print-address", nullptr);
            _exit(127);
        }
        close(out[1]);
        char c;
        while (FPid > 0 && read(out[0], &c, 1) == 1 && c != '\n') FAddress += c;
        close(out[0]);
    }
    ~TPrivateBus() {
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
    }
    bool Installed() const { return FInstalled; }
    bool Running() const { return FPid > 0 && !FAddress.isEmpty(); }
    const QByteArray& Address() const { return FAddress; }

private:
    QTemporaryDir FDir;
    bool FInstalled = false;
    pid_t FPid = -1;
    QByteArray FAddress;
};

TPrivateBus* Bus = nullptr;

struct TNotifyCall {
    QString AppName, Summary, Body;
    QStringList Actions;
};

// The notification service: records each Notify and gives ids from 1.
class TNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<TNotifyCall> Calls;

public slots:
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        Calls.append({appName, summary, body, actions});
        return static_cast<uint>(Calls.size());
    }
    QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion) {
        vendor = "test";
        version = "1";
        protocolVersion = "1.2";
        return "recorder";
    }
};

// Runs the event loop until cond holds, for what does not follow the
// window's clock: the bus's messages come from another process, the history
// from the loading thread. It waits for them (at most 10 s, to fail rather
// than hang).
bool AwaitOutside(const std::function<bool()>& cond) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

// n answered runs of the default menu dated at each of dates.
void WriteRuns(const QString& path, const std::vector<TDateTime>& dates) {
    const TTestRecord r = AnsweredRun(*CreateDefaultMenu(), {}, {.Others = 0});
    TRecordManager store;
    for (TDateTime d : dates) store.AddRecord(r, d);
    store.SaveToFile(path.toStdString());
}

// A run finished now by the window's clock (the stores date theirs by the wall's).
void AddRunNow(TForm1& w, const TClock& clock) {
    w.Stores().Records().AddRecord(AnsweredRun(*CreateDefaultMenu()), clock.LocalNow());
}

TDateTime At(int day, int hour, int minute = 0) { return EncodeDateTime({2026, 12, day, hour, minute, 0, 0}); }
constexpr int64_t kMinute = 60'000;

// A window on a fresh data folder with the given session times, its clock at
// 2026-12-15 10:00, and (when the bus runs) the notification service owned on
// a connection of the test's own.
struct Fixture : TWindowRig {
    TNotificationService service;
    QString connectionName;

    explicit Fixture(const QString& reminders = {}, bool withService = true)
        : TWindowRig({{"a/reminders", reminders.isEmpty() ? QVariant() : QVariant(reminders)}}) {
        if (!withService || !Bus || !Bus->Running()) return;
        static int connections = 0;
        connectionName = QString("notifications%1").arg(++connections);
        QDBusConnection c = QDBusConnection::connectToBus(QString::fromLatin1(Bus->Address()), connectionName);
        c.registerObject(kNotificationsPath, &service, QDBusConnection::ExportAllSlots);
        c.registerService(kNotifications);
    }
    ~Fixture() override {
        form.reset();
        if (connectionName.isEmpty()) return;
        QDBusConnection c(connectionName);
        c.unregisterService(kNotifications);
        c.unregisterObject(kNotificationsPath);
        QDBusConnection::disconnectFromBus(connectionName);
    }
    // Every call the window made so far has reached the service: a call of
    // the test's own on the window's connection comes after them.
    void Flush() {
        QDBusMessage ping =
            QDBusMessage::createMethodCall(kNotifications, kNotificationsPath, kNotifications, "GetServerInformation");
        QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(ping);
        QVERIFY(AwaitOutside([&] { return call.isFinished(); }));
        QCoreApplication::processEvents();
    }
};

#define SKIP_WITHOUT_BUS()                                                                              \
    do {                                                                                                \
        if (!Bus->Installed()) QSKIP("dbus-daemon is not installed: the reminders need a session bus"); \
        QVERIFY2(Bus->Running(), "dbus-daemon did not start");                                          \
    } while (0)

}  // namespace

class TestPracticeDay : public QObject {
    Q_OBJECT

private slots:
    void dueTimeSendsOneNotification();
    void noReminderForTimePassedAtStart();
    void noReminderWhenSessionDone();
    void eachTimeOnceADay();
    void actionBringsTheWindowUp();
    void windowWaitingMinimizedReminds();
    void withoutServiceTheWindowAsksForAttention();
    void autostartFollowsTheCheckBox();
    void reminderField_data();
    void reminderField();
    void lastLearnerOpensAtTheNextStart();
    void calendarShowsTheDaysAndStreak();
};

void TestPracticeDay::dueTimeSendsOneNotification() {
    SKIP_WITHOUT_BUS();
    Fixture f("10:30");
    WriteRuns(f.File("records.dat"), {At(14, 20)});
    TForm1& w = f.Start();
    f.clock->Advance(30 * kMinute - 1);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 0);
    f.clock->Advance(1);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 1);
    const TNotifyCall& call = f.service.Calls[0];
    QCOMPARE(call.AppName, QString("Sorvenna"));
    QCOMPARE(call.Summary, QString("練習の時間です"));
    QCOMPARE(call.Body, QString::fromStdString(ReminderBody(w.Learners().Learner(), 0, kDefaultDailyGoal)));
    QCOMPARE(call.Actions.size(), 2);
    QCOMPARE(call.Actions[1], QString("はじめる"));
    QCOMPARE(f.alerts, 0);
    QVERIFY(f.errors.isEmpty());
}

void TestPracticeDay::noReminderForTimePassedAtStart() {
    SKIP_WITHOUT_BUS();
    Fixture f("09:30,10:00");
    f.Start();
    f.clock->Advance(12 * 60 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 0);
}

void TestPracticeDay::noReminderWhenSessionDone() {
    SKIP_WITHOUT_BUS();
    // A run this morning counts for 10:30, not for 11:00 (since 10:30).
    Fixture f("10:30,11:00");
    WriteRuns(f.File("records.dat"), {At(15, 9, 15)});
    TForm1& w = f.Start();
    f.clock->Advance(30 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 0);
    f.clock->Advance(30 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 1);
    // One finished while the program runs counts as well.
    w.Learners().Set(TSettingKey::Reminders, std::string("11:00,11:30"));
    f.clock->Advance(5 * kMinute);
    AddRunNow(w, *f.clock);
    f.clock->Advance(25 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 1);
}

void TestPracticeDay::eachTimeOnceADay() {
    SKIP_WITHOUT_BUS();
    Fixture f("10:30,12:00");
    f.Start();
    f.clock->Advance(30 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 1);
    // The clock set back: 10:30 is crossed again the same day.
    f.clock->SetLocalNow(At(15, 10, 29));
    f.clock->Advance(89 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 1);
    f.clock->Advance(2 * kMinute);  // past 12:00, and nothing finished since 10:30
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 2);
    // The next day both times again.
    f.clock->Advance(24 * 60 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 4);
}

void TestPracticeDay::actionBringsTheWindowUp() {
    SKIP_WITHOUT_BUS();
    Fixture f("10:30");
    TForm1& w = f.Start();
    w.PageControl1->setCurrentIndex(0);
    w.showMinimized();
    f.clock->Advance(30 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 1);
    auto invoke = [&](uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(kNotificationsPath, kNotifications, "ActionInvoked");
        signal << id << f.service.Calls[0].Actions[0];
        QVERIFY(QDBusConnection(f.connectionName).send(signal));
    };
    // Another program's notification is not ours.
    invoke(7);
    f.Flush();
    QVERIFY(w.isMinimized());
    invoke(1);
    QVERIFY(AwaitOutside([&] { return !w.isMinimized(); }));
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet2);
}

// At login the window waits minimized and paints nothing until raised: the
// runs it reads only after its first paint must not hold its reminders back.
void TestPracticeDay::windowWaitingMinimizedReminds() {
    SKIP_WITHOUT_BUS();
    Fixture f("10:30");
    WriteRuns(f.File("records.dat"), {At(14, 20)});
    TForm1& w = f.Start({.How = TStartUp::Minimized});
    QVERIFY(AwaitOutside([&] { return !w.Stores().RecordsLoading(); }));
    f.clock->Advance(30 * kMinute);
    f.Flush();
    QCOMPARE(f.service.Calls.size(), 1);
    QVERIFY(w.isMinimized());
    QVERIFY(f.errors.isEmpty());
}

void TestPracticeDay::withoutServiceTheWindowAsksForAttention() {
    // With the bus up, nobody owns the name; without it, there is no bus at all.
    Fixture f("10:30", false);
    f.Start();
    f.clock->Advance(30 * kMinute);
    QVERIFY(AwaitOutside([&] { return f.alerts == 1; }));
    f.clock->Advance(60 * kMinute);
    QCoreApplication::processEvents();
    QCOMPARE(f.alerts, 1);
}

void TestPracticeDay::autostartFollowsTheCheckBox() {
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", before); });
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const std::string file = AutostartFile();
    QCOMPARE(QString::fromStdString(file), config.filePath("autostart/sorvenna.desktop"));
    {
        Fixture f;
        TForm1& w = f.Start();
        QCheckBox* box = Find<QCheckBox>(w.SettingsPage, "ログイン時に起動して待つ");
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(AutostartEnabled(file));
        QFile entry(QString::fromStdString(file));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(entry.readAll().contains("Exec=sorvenna --minimized\n"));
        // Not a setting of config.ini: the entry itself is what the box shows.
        QFile ini(f.File("config.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("autostart"));
    }
    {
        Fixture f;
        TForm1& w = f.Start();
        QCheckBox* box = Find<QCheckBox>(w.SettingsPage, "ログイン時に起動して待つ");
        QVERIFY(box->isChecked());
        box->click();
        QVERIFY(!QFile::exists(QString::fromStdString(file)));
        QVERIFY(f.errors.isEmpty());

        // A folder that cannot be made: said, and the box stays off.
        QFile blocker(config.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_HOME", config.filePath("blocker").toLocal8Bit());
        box->click();
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].startsWith("ログイン時に起動する設定を書けませんでした。"), qPrintable(f.errors[0]));
        QVERIFY(!box->isChecked());
    }
}

void TestPracticeDay::reminderField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");   // config.ini's value afterwards
    QTest::addColumn<QString>("shown");  // the field afterwards
    QTest::addColumn<bool>("refused");
    QTest::newRow("sorted and spaced") << " 19:00,08:00 ,12:30"
                                       << "08:00,12:30,19:00"
                                       << "08:00, 12:30, 19:00" << false;
    QTest::newRow("emptied") << ""
                             << ""
                             << "" << false;
    QTest::newRow("hour past 23") << "08:00, 24:00"
                                  << "07:00"
                                  << "08:00, 24:00" << true;
    QTest::newRow("one digit") << "8:00"
                               << "07:00"
                               << "8:00" << true;
    QTest::newRow("words") << "朝と夜"
                           << "07:00"
                           << "朝と夜" << true;
}

void TestPracticeDay::reminderField() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    Fixture f("07:00");
    TForm1& w = f.Start();
    w.PageControl1->setCurrentIndex(0);
    QLineEdit* edit = Find<QLineEdit>(w.SettingsPage, "練習の時刻");
    auto* status = Find<QLabel>(w.SettingsPage, "練習の時刻について");
    QCOMPARE(edit->text(), QString("07:00"));
    QCOMPARE(edit->placeholderText(), QString("例: 08:00, 12:00, 16:00, 19:00"));
    edit->setFocus();
    edit->selectAll();
    edit->insert(typed);  // as typed, also the kana (which keyClicks cannot send)
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(status->isVisibleTo(w.SettingsPage), refused);
    if (refused) QVERIFY(status->text().contains("保存していません"));
    QCOMPARE(QString::fromStdString(w.Learners().Settings().Text(TSettingKey::Reminders)), kept);
    QSettings ini(f.File("config.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("a/reminders").toString(), kept);
    // The window's schedule follows what is kept.
    QCOMPARE(QString::fromStdString(FormatReminderTimes(w.Day().Reminders().Times())), kept);
    QVERIFY(f.errors.isEmpty());
}

void TestPracticeDay::lastLearnerOpensAtTheNextStart() {
    Fixture f;
    {
        TForm1& w = f.Start();
        QVERIFY(w.SettingsPage->AddLearner("たろう"));
        QVERIFY(w.SettingsPage->AddLearner("はなこ"));
        QVERIFY(w.SettingsPage->SwitchLearner("たろう"));
        f.form.reset();
    }
    TForm1& w = f.Start();
    QCOMPARE(w.Learner(), QString("たろう"));
    QCOMPARE(w.windowTitle(), QString("Sorvenna — たろう"));
    QVERIFY(w.SettingsPage->SwitchLearner("はなこ"));
    f.form.reset();
    QCOMPARE(f.Start().Learner(), QString("はなこ"));
    QVERIFY(f.errors.isEmpty());
}

void TestPracticeDay::calendarShowsTheDaysAndStreak() {
    Fixture f;
    {
        QSettings ini(f.File("config.ini"), QSettings::IniFormat);
        ini.setValue("a/dailyGoal", 2);
    }
    // The 10th and the 12th to 14th practised; the 14th met the goal of 2.
    WriteRuns(f.File("records.dat"), {At(10, 9), At(12, 9), At(13, 20), At(14, 8), At(14, 21)});
    TForm1& w = f.Start();
    QCOMPARE(w.Learners().Settings().Int(TSettingKey::DailyGoal), 2);
    w.PageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    auto* calendar = Find<TPracticeCalendarView>(w.ResultsPage, "練習カレンダー");
    auto* streak = Find<QLabel>(w.ResultsPage, "連続日数");
    auto markOf = [&](int day) {
        for (const TCalendarDay& d : calendar->Days())
            if (d.Day == static_cast<int32_t>(At(day, 0))) return std::optional<TDayMark>(d.Mark);
        return std::optional<TDayMark>();
    };
    auto painted = [&](int day) {
        for (const TCalendarDay& d : calendar->Days())
            if (d.Day == static_cast<int32_t>(At(day, 0)))
                return calendar->grab().toImage().pixelColor(calendar->SquareOf(d).center());
        return QColor();
    };
    QCOMPARE(calendar->Days().back().Day, static_cast<int32_t>(At(15, 0)));  // today is the last day shown
    QCOMPARE(calendar->Days().front().Weekday, 0);
    const struct {
        int day;
        TDayMark mark;
    } expected[] = {{10, TDayMark::Some},
                    {11, TDayMark::NoRuns},
                    {12, TDayMark::Some},
                    {14, TDayMark::GoalMet},
                    {15, TDayMark::NoRuns}};
    for (const auto& e : expected) {
        QCOMPARE(markOf(e.day), std::optional<TDayMark>(e.mark));
        QCOMPARE(painted(e.day), TPracticeCalendarView::MarkColour(e.mark));
    }
    QCOMPARE(streak->text(), QString("連続 3日（最長 3日）"));

    // Two runs today: the goal met, the streak one longer.
    AddRunNow(w, *f.clock);
    AddRunNow(w, *f.clock);
    QCOMPARE(markOf(15), std::optional<TDayMark>(TDayMark::GoalMet));
    QCOMPARE(painted(15), TPracticeCalendarView::MarkColour(TDayMark::GoalMet));
    QCOMPARE(streak->text(), QString("連続 4日（最長 4日）"));

    // At midnight the new day is shown; two days later the streak is over.
    f.clock->Advance(14 * 60 * kMinute);
    QCOMPARE(calendar->Days().back().Day, static_cast<int32_t>(At(16, 0)));
    QCOMPARE(streak->text(), QString("連続 4日（最長 4日）"));
    f.clock->Advance(24 * 60 * kMinute);
    QCOMPARE(calendar->Days().back().Day, static_cast<int32_t>(At(17, 0)));
    QCOMPARE(streak->text(), QString("連続 0日（最長 4日）"));

    // The results page keeps every control whole at the window's minimum size.
    w.resize(300, 200);
    QApplication::processEvents();
    const QStringList problems = LayoutCheck::Problems(w.ResultsPage);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    QVERIFY(f.errors.isEmpty());
}

int main(int argc, char** argv) {
    // The bus and the desktop's folders are the test's before Qt reads them.
    TPrivateBus bus;
    Bus = &bus;
    if (bus.Running())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sorvenna-test-bus");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestPracticeDay test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_practice_day.moc"
