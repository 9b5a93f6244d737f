// The built program as a child process: single instance and orderly signals.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

// Runs the built program as a child process and judges it from outside: by its exit status, its
// output and the files in its data folder. Start launches a child on the shared folder FDir and
// WaitUntilRunning lets it settle; the tests then signal it, start a rival beside it or put
// something in place of sorvenna.lock beforehand. FDir lives as long as the test object, so files
// left by one test or data row are still there for the next. Tests that need a file absent
// therefore remove it before they start a child.
class TestProgram : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;

    // The caller owns p. QProcess kills a child that is still running when it is destroyed, so a
    // test that stops halfway leaves no program holding the lock. The environment has to be set
    // before start, because the child gets its copy then.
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
        // The lock file appears before the start is complete, so its existence alone is not
        // enough; this pause covers the rest. The state check after it catches a program that took
        // the lock and then quit.
        QTest::qWait(1000);
        QCOMPARE(p.state(), QProcess::Running);
    }

private slots:
    void init() { QVERIFY(FDir.isValid()); }
    void secondInstanceLeavesAtOnce();
    void lockOfACrashedProcessDoesNotBlock();
    void leftoverLockIsTakenOver_data();
    void leftoverLockIsTakenOver();
    void lockThatIsNoFileIsRefused_data();
    void lockThatIsNoFileIsRefused();
    void sigtermSaves_data();
    void sigtermSaves();
    void textsFollowTheDesktopLanguage_data();
    void textsFollowTheDesktopLanguage();
};

void TestProgram::secondInstanceLeavesAtOnce() {
    QProcess first;
    Start(first);
    WaitUntilRunning(first);
    QProcess second;
    Start(second, {"-canning"});
    QVERIFY(second.waitForFinished(5000));
    // An exit code means something only after a normal exit, so this is checked first.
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
    // SIGKILL cannot be caught, so the program gets no chance to tidy up and its lock file stays,
    // as the check below confirms.
    crashed.kill();
    QVERIFY(crashed.waitForFinished(5000));
    QVERIFY(QFile::exists(FDir.filePath("sorvenna.lock")));
    QProcess next;
    Start(next);
    // waitForFinished returns false on a timeout, so a passing run takes the full three seconds
    // here.
    QVERIFY(!next.waitForFinished(3000));  // still running: it took the lock over
    next.terminate();
    QVERIFY(next.waitForFinished(10000));
}

// What a crash or a power loss can leave: none of it may keep the program
// from starting.
void TestProgram::leftoverLockIsTakenOver_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::newRow("empty") << QByteArray() << 0644;
    // The length is given because the first byte is NUL: 3 + 7 + 3 = 13 bytes. Without it the
    // array would end at once and this row would repeat the empty one.
    QTest::newRow("garbled") << QByteArray("\x00\xff\x13garbage\n\n\n", 13) << 0644;
    QTest::newRow("another program's, live pid") << QByteArray("1\ninit\nlocalhost\n") << 0644;
    // The pid is that of this test, alive for the whole row. Together with the row above, this
    // demands that a live pid does not block the start, even beside the program's own name.
    QTest::newRow("this program's, live pid") << QByteArray::number(::getpid()) + "\nsorvenna\n" << 0644;
    // Without permission bits an ordinary user cannot open the file; root still can.
    QTest::newRow("unreadable") << QByteArray("123\n") << 0000;
}

void TestProgram::leftoverLockIsTakenOver() {
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    const QString lock = FDir.filePath("sorvenna.lock");
    QFile::remove(lock);
    {
        // The block closes the file, so its content is written out before the program starts.
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QVERIFY(QFile::setPermissions(lock, QFile::Permissions::fromInt(mode)));
    QProcess p;
    Start(p);
    QVERIFY2(!p.waitForFinished(3000), p.readAllStandardError().constData());  // still running: it took the lock
    // Had this one taken the lock over as well, it would keep running and the wait below would
    // time out.
    QProcess second;                                                           // and holds it
    Start(second);
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    p.terminate();
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
}

// A lock that is a folder or a link is never followed nor replaced: the
// program says so and ends with status 1, by itself without a display, and
// once its box is closed with one.
void TestProgram::lockThatIsNoFileIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("display");
    for (const char* kind : {"folder", "symlink", "dangling symlink"}) {
        QTest::newRow(QByteArray(kind) + ", no display") << QString(kind) << false;
        QTest::newRow(QByteArray(kind) + ", box") << QString(kind) << true;
    }
}

void TestProgram::lockThatIsNoFileIsRefused() {
    QFETCH(QString, kind);
    QFETCH(bool, display);
    const QString lock = FDir.filePath("sorvenna.lock");
    const QString target = FDir.filePath("target");
    // Clears what an earlier row or test left. QFile::remove unlinks a file or a link but fails on
    // a folder, which removeRecursively then takes. The target goes too, or the dangling link
    // would point to a real file.
    QFile::remove(lock);
    QDir(lock).removeRecursively();
    QFile::remove(target);
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(lock));
    } else {
        if (kind == "symlink") {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep");
        }
        // The link is made whether or not its target exists, which gives the dangling case.
        QVERIFY(QFile::link(target, lock));
    }
    QProcess p;
    if (!display) {
        // Start would set the offscreen platform, so the environment is built here without any
        // display setting.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SORVENNA_DATA_DIR", FDir.path());
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.start(SORVENNA_EXE, {});
        QVERIFY(p.waitForStarted());
    } else {
        Start(p);
    }
    QByteArray err;
    // Each retry reads only what is new on stderr, so the pieces are added up until the file name
    // has arrived.
    QTRY_VERIFY_WITH_TIMEOUT((err += p.readAllStandardError()).contains("sorvenna.lock"), 10000);
    // Both kinds of link must be reported as a link; a dangling one must not pass for a missing
    // file.
    QVERIFY2(QString::fromLocal8Bit(err).contains(kind == "folder" ? "フォルダー" : "シンボリックリンク"),
             err.constData());
    if (display) {
        QVERIFY(!p.waitForFinished(1000));  // the box waits for the user
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    }
    // The child may already have ended while stderr was polled, and waitForFinished returns false
    // for a process that is not running.
    QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(!QFile::exists(FDir.filePath("menus.dat")));
    if (kind == "symlink") {
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }
    // Creating a file through a dangling link would make its target appear, so the target must
    // still be absent.
    QVERIFY(!QFile::exists(target) || kind == "symlink");
    QFile::remove(lock);
    QDir(lock).removeRecursively();
}

void TestProgram::sigtermSaves_data() {
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestProgram::sigtermSaves() {
    QFETCH(int, sig);
    // Earlier tests share this folder and may have saved these files.
    QFile::remove(FDir.filePath("menus.dat"));
    QFile::remove(FDir.filePath("records.dat"));
    QProcess p;
    Start(p);
    WaitUntilRunning(p);
    // Nothing is saved merely by starting, so the files found after the signal come from the
    // orderly exit.
    QVERIFY(!QFile::exists(FDir.filePath("menus.dat")));
    ::kill(static_cast<pid_t>(p.processId()), sig);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFile::exists(FDir.filePath("menus.dat")));
    QVERIFY(QFile::exists(FDir.filePath("records.dat")));
    QVERIFY(!QFile::exists(FDir.filePath("sorvenna.lock")));
}

// The test itself needs no display, as only its children open windows.
QTEST_GUILESS_MAIN(TestProgram)
#include "test_program.moc"

void TestProgram::textsFollowTheDesktopLanguage_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("lockError");
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "usage: sorvenna"
                           << "cannot start because the lock file";
    QTest::newRow("ja_JP") << "ja_JP.UTF-8"
                           << "使い方: sorvenna"
                           << "を使えないため、起動できません";
    // Without a language in the locale, the Japanese texts are expected.
    QTest::newRow("C") << "C"
                       << "使い方: sorvenna"
                       << "を使えないため、起動できません";
}

// The program as started from a desktop: its help and an error box's text
// (also on stderr) in the desktop's language.
void TestProgram::textsFollowTheDesktopLanguage() {
    QFETCH(QString, lang);
    QFETCH(QString, usage);
    QFETCH(QString, lockError);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SORVENNA_DATA_DIR", FDir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANG", lang);
    // These variables take precedence over LANG, so one inherited from the test's own environment
    // would decide the language instead.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(name);

    QProcess help;
    help.setProcessEnvironment(env);
    help.start(SORVENNA_EXE, {"--help"});
    QVERIFY(help.waitForFinished(10000));
    QCOMPARE(help.exitCode(), 0);
    QVERIFY(QString::fromUtf8(help.readAllStandardOutput()).startsWith(usage));

    const QString lock = FDir.filePath("sorvenna.lock");
    // A folder in the lock's place provokes the error box. mkdir fails if anything is already
    // there, so each row removes its folder at the end.
    QVERIFY(QDir().mkdir(lock));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(SORVENNA_EXE, {});
    QVERIFY(p.waitForStarted());
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT((err += p.readAllStandardError()).contains("sorvenna.lock"), 10000);
    QVERIFY2(QString::fromUtf8(err).contains(lockError), err.constData());
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(10000));
    QDir(lock).removeRecursively();
}
