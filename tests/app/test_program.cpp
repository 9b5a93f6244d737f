// The built program as a child process: single instance and orderly signals.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

class TestProgram : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;

    void Start(QProcess& p, const QStringList& args = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SORVENNA_DATA_DIR", FDir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SORVENNA_SOUNDFONT", "/nonexistent.sf2");  // no audio needed
        p.setProcessEnvironment(env);
        p.start(SORVENNA_EXE, args);
        QVERIFY(p.waitForStarted());
    }
    // The window is up once the lock is held and FormCreate's files are read.
    void WaitUntilRunning(QProcess& p) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(FDir.filePath("sorvenna.lock")), 10000);
        QTest::qWait(1000);
        QCOMPARE(p.state(), QProcess::Running);
    }

private slots:
    void init() { QVERIFY(FDir.isValid()); }
    void secondInstanceLeavesAtOnce();
    void lockOfACrashedProcessDoesNotBlock();
    void sigtermSaves_data();
    void sigtermSaves();
};

void TestProgram::secondInstanceLeavesAtOnce() {
    QProcess first;
    Start(first);
    WaitUntilRunning(first);
    QProcess second;
    Start(second, {"-canning"});
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!QFile::exists(FDir.filePath("menus.dat")));  // the second one wrote nothing
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

void TestProgram::lockOfACrashedProcessDoesNotBlock() {
    QProcess crashed;
    Start(crashed);
    WaitUntilRunning(crashed);
    crashed.kill();
    QVERIFY(crashed.waitForFinished(5000));
    QVERIFY(QFile::exists(FDir.filePath("sorvenna.lock")));
    QProcess next;
    Start(next);
    QVERIFY(!next.waitForFinished(3000));  // still running: it took the lock over
    next.terminate();
    QVERIFY(next.waitForFinished(10000));
}

void TestProgram::sigtermSaves_data() {
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestProgram::sigtermSaves() {
    QFETCH(int, sig);
    QFile::remove(FDir.filePath("menus.dat"));
    QFile::remove(FDir.filePath("records.dat"));
    QProcess p;
    Start(p);
    WaitUntilRunning(p);
    QVERIFY(!QFile::exists(FDir.filePath("menus.dat")));
    ::kill(static_cast<pid_t>(p.processId()), sig);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFile::exists(FDir.filePath("menus.dat")));
    QVERIFY(QFile::exists(FDir.filePath("records.dat")));
    QVERIFY(!QFile::exists(FDir.filePath("sorvenna.lock")));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"
