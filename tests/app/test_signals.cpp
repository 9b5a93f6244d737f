// The built program ends promptly on a signal whatever box is open, and what
// it saves on the way out is saved.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

class TestSignals : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;

    void Start(QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SORVENNA_DATA_DIR", FDir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SORVENNA_SOUNDFONT", "/nonexistent.sf2");
        p.setProcessEnvironment(env);
        p.start(SORVENNA_EXE, {});
        QVERIFY(p.waitForStarted());
    }
    // Sends sig and gives the program 2 s to be gone.
    void EndsWithin2s(QProcess& p, int sig) {
        QElapsedTimer t;
        t.start();
        ::kill(static_cast<pid_t>(p.processId()), sig);
        QVERIFY2(p.waitForFinished(2000), "still running 2 s after the signal");
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    }

private slots:
    void init() { QVERIFY(FDir.isValid()); }
    void startUpErrorBoxDoesNotHoldOffTheSignal_data();
    void startUpErrorBoxDoesNotHoldOffTheSignal();
};

void TestSignals::startUpErrorBoxDoesNotHoldOffTheSignal_data() {
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestSignals::startUpErrorBoxDoesNotHoldOffTheSignal() {
    QFETCH(int, sig);
    // A menus.dat that cannot be read: start-up shows a box and waits for OK.
    QFile bad(FDir.filePath("menus.dat"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("this is not a zlib stream");
    bad.close();
    QProcess p;
    Start(p);
    // The box is up once the damaged file has been set aside.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(FDir.path()).entryList({"menus.dat.damaged-*"}).isEmpty(), 10000);
    QTest::qWait(300);
    QCOMPARE(p.state(), QProcess::Running);
    EndsWithin2s(p, sig);
    // It went the orderly way: the default menu it installed was saved.
    QVERIFY(QFile::exists(FDir.filePath("menus.dat")));
}

QTEST_MAIN(TestSignals)
#include "test_signals.moc"
