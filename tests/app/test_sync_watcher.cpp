// The window on a data folder kept by a sync engine: files brought in by
// another process (mv, as an engine renames what it wrote into place) while
// the window runs, the watcher's look after the folder has settled on the
// fake clock, and what the pages say.
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "KeyButton.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "SyncWatcher.h"
#include "TestPage.h"
#include "Unit1.h"
#include "window_rig.h"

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

// The rig over a data folder holding runs 1 and 2.
struct Fixture : TWindowRig {
    QTemporaryDir elsewhere;  // where the "engine" writes before it moves

    Fixture() { WriteRuns(File("records.dat"), {1, 2}); }
    TForm1& Begin() {
        TForm1& w = Start();
        w.Stores().Records();
        w.Stores().FinishSync();
        Until([] { return false; }, 0);
        return w;
    }
    // Another process brings a file in, as a sync engine does.
    void Bring(const std::function<void(const QString&)>& write, const QString& name) {
        const QString staged = elsewhere.filePath(name);
        write(staged);
        QCOMPARE(QProcess::execute("mv", {staged, File(name)}), 0);
    }
    // The watcher saw it (the kernel's news comes through the event loop),
    // and the folder stayed still long enough: the look is made.
    void Settle(QSignalSpy& changed) {
        QVERIFY(Until([&] { return changed.count() > 0; }, 0));
        clock->Advance(TSyncWatcher::kSettleMs - 1);
        QVERIFY(!form->Stores().SyncReading());
        clock->Advance(1);
        form->Stores().FinishSync();  // the reading thread's work, waited for here
        QVERIFY(form->Stores().WaitForSaves(std::chrono::seconds(10)));
        Until([] { return false; }, 0);
    }
    // One run on the test page, every question answered right; beforeLast
    // runs just before the last answer.
    void FinishRun(const std::function<void()>& beforeLast = {}) {
        TForm1& w = *form;
        ShowTab("テスト");
        SelectMenu(0);
        const int32_t before = w.Stores().Records().Count();
        Click(w.TestPage, "スタート");
        QVERIFY(w.Session().Running());
        while (w.Session().Running()) {
            QVERIFY(Until([&] { return w.Session().AwaitingAnswer(); }, 5000));
            const int32_t answer = w.Session().Trainer().GetCorrectAnswerIndex();
            if (beforeLast && w.Session().Trainer().Current() == w.Session().Trainer().Rec().NumRecords() - 1)
                beforeLast();
            for (TKeyButton* key : Keys())
                if (key->Tag == answer) Click(key);
        }
        QCOMPARE(w.Stores().Records().Count(), before + 1);
        QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));
    }
    // The results page's line of what another computer brought; empty while hidden.
    QString Note() const {
        const auto* note = Find<QLabel>(form->ResultsPage, Tr("TResultsPage", "別のコンピューターから"));
        return note->isHidden() ? QString() : note->text();
    }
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
    TForm1& w = f.Begin();
    QVERIFY(w.SyncWatcher->Folders().contains(f.dir.path()));
    QCOMPARE(f.Note(), QString());
    QSignalSpy changed(w.SyncWatcher, &TSyncWatcher::FolderChanged);
    f.Bring([](const QString& p) { WriteRuns(p, {1, 3, 4}); }, kCopy);
    f.Settle(changed);

    QCOMPARE(w.Stores().Records().Count(), 4);
    QCOMPARE(Find<QListView>(w.ResultsPage, "テストの記録")->model()->rowCount(), 4);
    QCOMPARE(RunsIn(f.File("records.dat")), 4);
    QCOMPARE(f.Note(), QString("別のコンピューターで行ったテスト 2 回分を成績に加えました。"));
    QVERIFY(!QFile::exists(f.File(kCopy)));
    QVERIFY(QFile::exists(f.File(QString("merged/") + kCopy)));
    // Said once: the folder's next changes (the window's own saves) say nothing new.
    f.FinishRun();
    w.SyncWatcher->Check();
    w.Stores().FinishSync();
    QCOMPARE(w.Stores().Records().Count(), 5);
    QCOMPARE(f.Note(), QString("別のコンピューターで行ったテスト 2 回分を成績に加えました。"));
    QCOMPARE(f.errors, QStringList());
}

void TestSyncWatcher::recordsReplacedBetweenTwoFinishedRunsKeepsBoth() {
    Fixture f;
    TForm1& w = f.Begin();
    f.FinishRun();
    // The other computer's history arrives (its runs 1, 2 and 8, not ours)
    // just before the next run is finished, so the watcher has not looked
    // yet: that run's save stands back ...
    f.FinishRun([&] { f.Bring([](const QString& p) { WriteRuns(p, {1, 2, 8}); }, "records.dat"); });
    QCOMPARE(RunsIn(f.File("records.dat")), 3);
    // ... and the window's thread hears of it, merges, and saves both sides' runs.
    f.Until([] { return false; }, 0);
    w.Stores().FinishSync();
    QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));
    QCOMPARE(w.Stores().Records().Count(), 5);
    QCOMPARE(RunsIn(f.File("records.dat")), 5);
    QCOMPARE(f.Note(), QString("別のコンピューターで行ったテスト 1 回分を成績に加えました。"));
    QCOMPARE(f.errors, QStringList());
}

void TestSyncWatcher::aDamagedCopyIsSaidAndMovedAside() {
    Fixture f;
    TForm1& w = f.Begin();
    QSignalSpy changed(w.SyncWatcher, &TSyncWatcher::FolderChanged);
    f.Bring([](const QString& p) { WriteText(p, "x\x9c not a history"); }, kCopy);
    f.Settle(changed);
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].contains(f.File(kCopy)), qPrintable(f.errors[0]));
    QVERIFY2(f.errors[0].contains(f.File(QString("merged/") + kCopy)), qPrintable(f.errors[0]));
    QVERIFY(QFile::exists(f.File(QString("merged/") + kCopy)));
    QCOMPARE(w.Stores().Records().Count(), 2);
    QCOMPARE(f.Note(), QString());
}

void TestSyncWatcher::learnersAddedElsewhereJoinTheList() {
    Fixture f;
    TForm1& w = f.Begin();
    QVERIFY(w.SettingsPage->AddLearner("たろう"));
    QSignalSpy changed(w.SyncWatcher, &TSyncWatcher::FolderChanged);
    f.Bring([](const QString& p) { WriteText(p, "学習者1\nはなこ\n"); }, "learners.txt");
    f.Settle(changed);
    auto* list = Find<QListWidget>(w.SettingsPage, "学習者");
    QStringList listed;
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    QVERIFY2(listed.join(',').contains("はなこ") && listed.join(',').contains("たろう"), qPrintable(listed.join(',')));
    // The title names the learner whenever there is more than one.
    QCOMPARE(w.windowTitle(), QString::fromStdString(w.Learners().Title()));
    QCOMPARE(f.Note(), QString("別のコンピューターで加えられた学習者: はなこ"));
    QCOMPARE(f.errors, QStringList());
}

QTEST_MAIN(TestSyncWatcher)
#include "test_sync_watcher.moc"
