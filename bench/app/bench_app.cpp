// The program's start-up time, idle cost and memory, measured on child
// processes of this program (which build the window just as main() does).
//
//   bench_app                 all figures
//   bench_app --child MODE DIR  (internal) MODE: minimal | minimal-text | window | idle
//
// Start-up is the wall time from starting the child to its window's first
// paint, the median of several starts. Idle is read from /proc over 10 s on
// the test page: context switches of all threads (each wake-up is at least
// one) and CPU time. Exit is the wall time from SIGTERM to the end of the
// real program (files saved), the median of several, with and without the
// built-in synth playing through a private PulseAudio server.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <random>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include <QLabel>
#include <csignal>

#include "PulseServer.h"

#include "Controls.h"
#include "PageControl.h"
#include "AuthoringPages.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "Unit1.h"

namespace {

// Quits at the first paint of the watched window, saying so on stdout.
class TFirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !FDone) {
            FDone = true;
            std::puts("shown");
            std::fflush(stdout);
            if (!FStay) QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return false;
    }
    bool FStay = false;

private:
    bool FDone = false;
};

int Child(int argc, char** argv) {
    const QString mode = argv[2];
    // The window starts as main() starts it; the minimal windows as plain Qt programs do.
    if (!mode.startsWith("minimal")) StartFontSetup();
    QApplication app(argc, argv);
    if (mode.startsWith("minimal")) QApplication::setFont(UiFont(11));
    TFirstPaint watch;
    watch.FStay = mode == "idle";
    if (mode == "minimal" || mode == "minimal-text") {
        QWidget w;
        w.resize(695, 702);
        // The same window with one Japanese label: what the CJK font alone costs.
        if (mode == "minimal-text") (new QLabel("設定", &w))->move(10, 10);
        w.installEventFilter(&watch);
        w.show();
        return app.exec();
    }
    TForm1Options o;
    o.DataDir = argv[3];
    TForm1 form(std::move(o));
    form.installEventFilter(&watch);
    if (mode == "idle") {
        form.PageControl1->setCurrentIndex(1);
        std::printf("port %s\n",
                    form.Device().IsOpen() ? "open" : qPrintable("closed: " + form.SettingsPage->PortStatus->text()));
        std::fflush(stdout);
    }
    form.show();
    return app.exec();
}

QStringList ChildArgs(const QString& mode, const QString& dir) { return {"--child", mode, dir}; }

double StartOnce(const QString& mode, const QString& dir, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), ChildArgs(mode, dir));
    if (!p.waitForReadyRead(60000)) {
        std::fprintf(stderr, "child %s did not show its window\n", qPrintable(mode));
        return -1;
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    p.waitForFinished(30000);
    return seconds;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct TStartKind {
    QString Mode, Dir;
    std::vector<double> Seconds;  // one per round
};

// One start of each kind per round, so that a shared machine growing busier
// or quieter meanwhile moves every kind alike; a kind's ratio to the first
// kind is the median of the rounds' ratios. The order within a round is
// shuffled: a start right after another's exit runs slower, and a fixed
// order would give that to the same kind every time.
void StartRounds(std::vector<TStartKind>& kinds, int rounds, const QProcessEnvironment& env) {
    std::mt19937 random(20261216);
    std::vector<TStartKind*> order;
    for (TStartKind& k : kinds) order.push_back(&k);
    for (int r = 0; r < rounds; ++r) {
        std::shuffle(order.begin(), order.end(), random);
        for (TStartKind* k : order) k->Seconds.push_back(StartOnce(k->Mode, k->Dir, env));
    }
}

double RatioToFirst(const std::vector<TStartKind>& kinds, size_t i) {
    std::vector<double> ratios;
    for (size_t r = 0; r < kinds[i].Seconds.size(); ++r) ratios.push_back(kinds[i].Seconds[r] / kinds[0].Seconds[r]);
    return Median(ratios);
}

struct TProcStat {
    long long switches = 0;  // voluntary + involuntary, all threads
    long long ticks = 0;     // utime + stime
    long long rssKb = 0;
    int threads = 0;
};

TProcStat ReadProc(qint64 pid) {
    TProcStat s;
    const QString base = QString("/proc/%1").arg(pid);
    for (const QString& task : QDir(base + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(base + "/task/" + task + "/status");
        if (!f.open(QIODevice::ReadOnly)) continue;
        ++s.threads;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.endsWith("ctxt_switches:") || line.contains("ctxt_switches:"))
                s.switches += line.split(':').last().trimmed().toLongLong();
    }
    QFile stat(base + "/stat");
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray all = stat.readAll();
        const QList<QByteArray> f = all.mid(all.lastIndexOf(')') + 2).split(' ');
        s.ticks = f[11].toLongLong() + f[12].toLongLong();  // fields 14 and 15
    }
    QFile status(base + "/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:")) s.rssKb = line.mid(6).trimmed().split(' ').first().toLongLong();
    return s;
}

void Idle(const char* label, const QString& dir, int settleSeconds = 2) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), ChildArgs("idle", dir));
    if (!p.waitForReadyRead(60000)) {
        std::fprintf(stderr, "idle child did not start\n");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));  // let start-up settle
    const QByteArray port = p.readAllStandardOutput().split('\n').first();
    const TProcStat a = ReadProc(p.processId());
    const auto seconds = 10.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const TProcStat b = ReadProc(p.processId());
    const double hz = sysconf(_SC_CLK_TCK);
    std::printf("%-34s (%s) %7.1f wake-ups/s  %6.2f %% CPU  RSS %6.1f MiB  %d threads\n", label, port.constData(),
                (b.switches - a.switches) / seconds, 100.0 * (b.ticks - a.ticks) / hz / seconds, b.rssKb / 1024.0,
                b.threads);
    // A thread's switches leave /proc with it: then the figure is too low.
    if (b.threads < a.threads) std::printf("  (a thread ended during the measure: the wake-ups are undercounted)\n");
    p.terminate();
    p.waitForFinished(10000);
}

// The real program in dir, SIGTERM once it runs: milliseconds to its end.
double ExitMs(const QString& dir) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QFile::remove(QDir(dir).filePath("sorvenna.lock"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SORVENNA_DATA_DIR", dir);
        p.setProcessEnvironment(env);
        p.start(SORVENNA_EXE, {});
        QElapsedTimer up;
        up.start();
        while (!QFile::exists(QDir(dir).filePath("sorvenna.lock")) && up.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // start-up chord and records load done
        QElapsedTimer t;
        t.start();
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        if (!p.waitForFinished(20000)) {
            std::fprintf(stderr, "the program did not end on SIGTERM\n");
            p.kill();
            p.waitForFinished();
            return -1;
        }
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void WriteRuns(const QString& dir, int n) {
    auto menu = CreateDefaultMenu();
    TTestRecord r;
    r.SetMenu(*menu);
    for (int q = 0; q < r.NumRecords(); ++q) r.SetAnswers(q, q % menu->NumAnswers());
    TRecordManager store;
    for (int i = 0; i < n; ++i) store.AddRecord(r, 45000.0 + i / 100.0);
    store.SaveToFile(QDir(dir).filePath("records.dat").toStdString());
}

// Start-up to first paint of every kind, in the given environment. The
// synth folder has no "dev" key: a first start, which chooses the built-in
// synth (and opens it after the first paint); the others have no port.
void ReportStartUp(const QProcessEnvironment& env, const QString& empty, const QString& full, const QString& synth) {
    std::vector<TStartKind> kinds = {{"minimal", empty, {}},
                                     {"minimal-text", empty, {}},
                                     {"window", empty, {}},
                                     {"window", full, {}},
                                     {"window", synth, {}}};
    const int rounds = 31;
    StartRounds(kinds, rounds, env);
    const char* names[] = {"minimal Qt window", "minimal, one Japanese label", "empty data folder",
                           "100,000 stored runs", "first start, built-in synth"};
    std::printf("start-up to first paint (median of %d rounds, each kind once a round):\n", rounds);
    for (size_t i = 0; i < kinds.size(); ++i) {
        std::printf("  %-28s %6.3f s", names[i], Median(kinds[i].Seconds));
        if (i > 0) std::printf("  (%.2f x minimal)", RatioToFirst(kinds, i));
        std::printf("\n");
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && QByteArray(argv[1]) == "--child") return Child(argc, argv);
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::printf("platform: %s\n",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData());

    QTemporaryDir empty, full, synth;
    WriteRuns(full.path(), 100000);
    // No port: without a "dev" key a first start opens the built-in synth.
    for (const QString& dir : {empty.path(), full.path()}) {
        QSettings ini(QDir(dir).filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("a/dev", "");
    }
    ReportStartUp(QProcessEnvironment::systemEnvironment(), empty.path(), full.path(), synth.path());
    // Offscreen leaves out what a desktop adds (the X connection, a real
    // window): the same starts on a private X server, where one is installed.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        QProcess x;
        x.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        QByteArray display;
        while (x.waitForReadyRead(10000) && !display.endsWith('\n')) display += x.readAllStandardOutput();
        if (!display.trimmed().isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove("QT_QPA_PLATFORM");
            env.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
            std::printf("platform: xcb (a private Xvfb)\n");
            ReportStartUp(env, empty.path(), full.path(), synth.path());
        }
        x.terminate();
        x.waitForFinished(5000);
    }

    Idle("idle on the test page, no port", empty.path());
    {
        QSettings ini(QDir(synth.path()).filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("a/dev", "内蔵シンセサイザー");
    }
    // The synth plays into a private server, as on a desktop.
    TPulseServer server;
    const bool sound = server.Start();
    if (!sound) std::printf("no PulseAudio server (%s): the synth cannot open\n", server.Error().c_str());
    // Past the synth's idle release (10 s after the start-up chord).
    Idle("idle on the test page, synth open", synth.path(), 13);

    std::printf("SIGTERM to the end of the program, files saved (median of 5):\n");
    std::printf("  empty data folder, no port          %6.0f ms\n", ExitMs(empty.path()));
    std::printf("  100,000 stored runs, no port        %6.0f ms\n", ExitMs(full.path()));
    if (sound) {
        std::printf("  synth open, PulseAudio null sink    %6.0f ms\n", ExitMs(synth.path()));
        QSettings ini(QDir(full.path()).filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("a/dev", "内蔵シンセサイザー");
        ini.sync();
        std::printf("  synth open, 100,000 stored runs     %6.0f ms\n", ExitMs(full.path()));
    }
    return 0;
}
