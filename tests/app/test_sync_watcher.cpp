// The window on a data folder kept by a sync engine: files brought in by
// another process (mv, as an engine renames what it wrote into place) while
// the window runs, the watcher's look after the folder has settled on the
// fake clock, and what the window says.
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "FakeClock.h"
#include "KeyButton.h"
#include "PageControl.h"
#include "RecordingPort.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "SyncWatcher.h"
#include "TestPage.h"
#include "Unit1.h"

namespace {

const char* const kCopy = "records.sync-conflict-20261217-101010-ABCDEFG.dat";

// Run n: the default menu's questions, answered so that runs differ, dated n hours into a day.
TTestRecord RunNo(int n) {
    auto menu = CreateDefaultMenu();
    TTestRecord r;
    r.SetMenu(*menu);
    for (int q = 0; q < r.NumRecords(); ++q) {
        r.SetCorrects(q, (q * 5 + n) % menu->NumChords());
        r.SetAnswers(q, (q * 7 + n) % menu->NumAnswers());
    }
    return r;
}
TDateTime DateOf(int n) { return 46000.0 + n / 24.0; }

void WriteRuns(const QString& path, const std::vector<int>& runs) {
    TRecordManager store;
    for (int n : runs) store.AddRecord(RunNo(n), DateOf(n));
    store.SaveToFile(path.toStdString());
}

void WriteText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

int RunsIn(const QString& path) {
    TRecordManager store;
    store.LoadFromFile(path.toStdString());
    return store.Count();
}

struct Fixture {
    QTemporaryDir dir, elsewhere;  // the data folder; where the "engine" writes before it moves
    QStringList errors;
    std::shared_ptr<TFakeClock> clock = std::make_shared<TFakeClock>();
    std::unique_ptr<TForm1> form;

    Fixture() {
        QSettings(dir.filePath("config.ini"), QSettings::IniFormat).setValue("a/dev", "テスト用ポート");
        WriteRuns(dir.filePath("records.dat"), {1, 2});
    }
    TForm1& Start() {
        TForm1Options o;
        o.DataDir = dir.path();
        o.Ports = std::make_unique<TRecordingPortService>(std::vector<std::string>{"テスト用ポート"});
        o.Seed = 7;
        o.Clock = clock;
        o.ShowError = [this](const QString& t) { errors << t; };
        o.Beep = [] {};
        form = std::make_unique<TForm1>(std::move(o));
        form->show();
        form->FinishStartUp();
        form->Stores().Records();
        form->Stores().FinishSync();
        QCoreApplication::processEvents();
        return *form;
    }
    // Another process brings a file in, as a sync engine does.
    void Bring(const std::function<void(const QString&)>& write, const QString& name) {
        const QString staged = elsewhere.filePath(name);
        write(staged);
        QCOMPARE(QProcess::execute("mv", {staged, dir.filePath(name)}), 0);
    }
    // The watcher saw it (the kernel's news comes through the event loop),
    // and the folder stayed still long enough: the look is made.
    void Settle(QSignalSpy& changed) {
        QTRY_VERIFY(changed.count() > 0);
        clock->Advance(TSyncWatcher::kSettleMs - 1);
        QVERIFY(!form->Stores().SyncReading());
        clock->Advance(1);
        form->Stores().FinishSync();  // the reading thread's work, waited for here
        form->Stores().WaitForSaves(std::chrono::seconds(10));
        QCoreApplication::processEvents();
    }
    // One run on the test page, every question answered.
    void FinishRun() {
        TForm1& w = *form;
        w.PageControl1->setCurrentIndex(1);
        w.TestPage->ListBox3->setCurrentRow(0);
        const int32_t before = w.Stores().Records().Count();
        w.TestPage->Button3Click(nullptr);
        QVERIFY(w.Session().Running());
        while (w.Session().Running()) {
            while (w.Session().TickInterval()) w.TestPage->Timer1Timer(nullptr);
            const int32_t answer = w.Session().Trainer().GetCorrectAnswerIndex();
            for (TKeyButton* key : w.TestPage->Keys())
                if (key->Tag == answer) w.TestPage->KeyClick(key);
        }
        QCOMPARE(w.Stores().Records().Count(), before + 1);
        QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));
    }
    QString Note() const { return form->ResultsPage->SyncNote->isHidden() ? "" : form->ResultsPage->SyncNote->text(); }
};

}  // namespace

class TestSyncWatcher : public QObject {
    Q_OBJECT

private slots:
    void aCopyArrivingWhileTheWindowRunsJoinsTheHistory();
    void recordsReplacedBetweenTwoFinishedRunsKeepsBoth();
    void aDamagedCopyIsSaidAndMovedAside();
    void learnersAddedElsewhereJoinTheList();
};

void TestSyncWatcher::aCopyArrivingWhileTheWindowRunsJoinsTheHistory() {
    Fixture f;
    TForm1& w = f.Start();
    QVERIFY(w.SyncWatcher->Folders().contains(f.dir.path()));
    QCOMPARE(f.Note(), QString());
    QSignalSpy changed(w.SyncWatcher, &TSyncWatcher::FolderChanged);
    f.Bring([](const QString& p) { WriteRuns(p, {1, 3, 4}); }, kCopy);
    f.Settle(changed);

    QCOMPARE(w.Stores().Records().Count(), 4);
    QCOMPARE(w.ResultsPage->ListBox2->model()->rowCount(), 4);
    QCOMPARE(RunsIn(f.dir.filePath("records.dat")), 4);
    QCOMPARE(f.Note(), QString("別のコンピューターで行ったテスト 2 回分を成績に加えました。"));
    QVERIFY(!QFile::exists(f.dir.filePath(kCopy)));
    QVERIFY(QFile::exists(f.dir.filePath(QString("merged/") + kCopy)));
    // Said once: the folder's next changes (the window's own saves) say nothing new.
    f.FinishRun();
    w.SyncWatcher->Check();
    f.form->Stores().FinishSync();
    QCOMPARE(w.Stores().Records().Count(), 5);
    QCOMPARE(f.Note(), QString("別のコンピューターで行ったテスト 2 回分を成績に加えました。"));
    QCOMPARE(f.errors, QStringList());
}

void TestSyncWatcher::recordsReplacedBetweenTwoFinishedRunsKeepsBoth() {
    Fixture f;
    TForm1& w = f.Start();
    f.FinishRun();
    // The other computer's history arrives: its runs 1, 2 and 8, not ours.
    f.Bring([](const QString& p) { WriteRuns(p, {1, 2, 8}); }, "records.dat");
    // The next run is finished before the watcher looks: its save stands back ...
    f.FinishRun();
    QCOMPARE(RunsIn(f.dir.filePath("records.dat")), 3);
    // ... and the window's thread hears of it, merges, and saves both sides' runs.
    QCoreApplication::processEvents();
    w.Stores().FinishSync();
    QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));
    QCOMPARE(w.Stores().Records().Count(), 5);
    QCOMPARE(RunsIn(f.dir.filePath("records.dat")), 5);
    QCOMPARE(f.Note(), QString("別のコンピューターで行ったテスト 1 回分を成績に加えました。"));
    QCOMPARE(f.errors, QStringList());
}

void TestSyncWatcher::aDamagedCopyIsSaidAndMovedAside() {
    Fixture f;
    TForm1& w = f.Start();
    QSignalSpy changed(w.SyncWatcher, &TSyncWatcher::FolderChanged);
    f.Bring([](const QString& p) { WriteText(p, "x\x9c not a history"); }, kCopy);
    f.Settle(changed);
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].contains(f.dir.filePath(kCopy)), qPrintable(f.errors[0]));
    QVERIFY2(f.errors[0].contains(f.dir.filePath(QString("merged/") + kCopy)), qPrintable(f.errors[0]));
    QVERIFY(QFile::exists(f.dir.filePath(QString("merged/") + kCopy)));
    QCOMPARE(w.Stores().Records().Count(), 2);
    QCOMPARE(f.Note(), QString());
}

void TestSyncWatcher::learnersAddedElsewhereJoinTheList() {
    Fixture f;
    TForm1& w = f.Start();
    QVERIFY(w.AddLearner("たろう"));
    QSignalSpy changed(w.SyncWatcher, &TSyncWatcher::FolderChanged);
    f.Bring([](const QString& p) { WriteText(p, "学習者1\nはなこ\n"); }, "learners.txt");
    f.Settle(changed);
    QStringList listed;
    for (int i = 0; i < w.SettingsPage->LearnerList->count(); ++i)
        listed << w.SettingsPage->LearnerList->item(i)->text();
    QVERIFY2(listed.join(',').contains("はなこ") && listed.join(',').contains("たろう"), qPrintable(listed.join(',')));
    QCOMPARE(f.Note(), QString("別のコンピューターで加えられた学習者: はなこ"));
    QCOMPARE(f.errors, QStringList());
}

QTEST_MAIN(TestSyncWatcher)
#include "test_sync_watcher.moc"
