// The window driven through its real widgets: offscreen, a temporary data
// folder, a recording MIDI port, a fixed seed and a clock moved by hand.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>
#include <optional>
#include <zlib.h>

#include "ChordColours.h"
#include "KeyButton.h"
#include "LayoutCheck.h"
#include "PageControl.h"
#include "PitchChart.h"
#include "PitchTest.h"
#include "ProgressChart.h"
#include "ResultsPage.h"
#include "RunSummary.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "Unit1.h"
#include "answered_run.h"
#include "window_rig.h"

namespace {

// The status byte lies lowest and the first data byte above it, so channel 3 gives 0x78B3: 0xB3
// for a control change on that channel, 0x78 for controller 120. The value byte stays 0. ch must
// be 0 to 15, or it spills into the status bits.
constexpr uint32_t AllSoundOffWord(int ch) { return 0xB0u | ch | (120u << 8); }
// Note-ons go to channel 0, so the status is a plain 0x90. Note 60 at velocity 127 becomes
// 0x7F3C90: velocity in the third byte, note in the second.
constexpr uint32_t NoteOnWord(int note, int vel) { return 0x90u | (note << 8) | (vel << 16); }

// The words one PlayChord sends at once: 16 all-sound-off, then the note-ons.
std::vector<uint32_t> ChordStart(const TChord& c, int lowVel = 127) {
    // The order matters as much as the content, because the tests compare this list word by word
    // with what the port recorded. A triad makes 16 + 3 = 19 words, a single tone 17.
    std::vector<uint32_t> out;
    for (int ch = 0; ch < 16; ++ch) out.push_back(AllSoundOffWord(ch));
    // The chord must hold at least one note, since the result of max_element is dereferenced at
    // once. The highest note sounds at 127 and the others at lowVel: {64, 67, 72} with lowVel 100
    // gives 100, 100, 127.
    const int top = *std::max_element(c.begin(), c.end());
    for (int n : c) out.push_back(NoteOnWord(n, n == top ? 127 : lowVel));
    return out;
}

QByteArray ZlibInflate(const QByteArray& in) {
    // uncompress needs its whole output buffer beforehand and the stream does not tell the size,
    // so 64 MiB is set aside. Data that inflates to more than that fails like a broken stream and
    // comes back as an empty array.
    QByteArray out(64 * 1024 * 1024, Qt::Uninitialized);
    // len goes in as the room available and comes out as the bytes written; the resize below trims
    // the buffer to it.
    uLongf len = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(in.data()), in.size()) !=
        Z_OK)
        return {};
    out.resize(len);
    return out;
}

QByteArray ZlibDeflate(const QByteArray& in) {
    // compressBound gives the largest size compress2 can need for this input, so the buffer cannot
    // be too small. The unused tail is cut off once len holds the real size.
    QByteArray out(compressBound(in.size()), Qt::Uninitialized);
    uLongf len = out.size();
    compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(in.data()), in.size(), 6);
    out.resize(len);
    return out;
}

// n answered runs of the default menu, dated 40000, 40001, ...
void WriteRuns(const QString& path, int n) {
    // One record is stored n times and the copies differ just in their date. A test can therefore
    // tell from Dates(i) which run it sees and whether the order was kept.
    const TTestRecord r = AnsweredRun(*CreateDefaultMenu(), {}, {.Others = 0});
    TRecordManager store;
    for (int i = 0; i < n; ++i) store.AddRecord(r, 40000.0 + i);
    store.SaveToFile(path.toStdString());
}

// Cuts the stored runs off in the middle of the last one; returns the new file.
QByteArray CutOffLastRun(const QString& path) {
    // The file is inflated, shortened and deflated again, so the zlib stream itself stays whole
    // and the damage lies in the run data. Cutting the compressed bytes would instead make the
    // stream fail to inflate. An empty result tells the caller that the file could not be read or
    // written.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray raw = ZlibInflate(file.readAll());
    // The same QFile is opened again below for writing, and open fails on a file that is still
    // open.
    file.close();
    // The cut must be shorter than one stored run, so that the runs before the last stay readable.
    // With three runs the tests expect two to survive.
    raw.chop(40);
    const QByteArray damaged = ZlibDeflate(raw);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(damaged) != damaged.size()) return {};
    return damaged;
}

// The texts of the controls these tests use, as the window shows them.
const QString kMenus = "メニュー";
// One button carries this text and the next: kStart while idle, kStop during a run. Tests keep the
// pointer they found under kStart and go on using it after the text has changed; a lookup by text
// needs the one showing at that moment.
const QString kStart = "スタート";
const QString kStop = "中止";
const QString kPeek = "かんにんぐ";
const QString kPeeked = "かんにんぐの答え";
const QString kNotice = "お知らせ";
const QString kOutput = "音の出力";
const QString kSummary = "この回の結果";
const QString kToResults = "成績を見る";
const QString kCourse = "和音コース";
const QString kRuns = "テストの記録";
const QString kScores = "正答率";
const QString kPortStatus = "ポートの状態";
const QString kFeedback = "答えるたびに正誤を示す";
const QString kKeyboard = "キーボードで答える (1〜0, -, ^)";
const QString kSummarySwitch = "終わりに結果を出す";
const QString kColours = "答えのキーに和音の色をつける (右クリックで色を変える)";

// Where these tests play.
const TWindowStart kOnTestPage = {.Tab = "テスト"};

}  // namespace

// Qt Test runs the private slots as tests, and calls a slot ending in _data first to fill the
// table that its namesake reads with QFETCH. Each test builds its own TWindowRig, so none depends
// on the files, settings or clock another one left behind. A failed check returns from the test
// function at once.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void wholeRunIsPlayedAnsweredAndSaved();
    void stopDuringRunAddsNothing();
    void startIsRefused_data();
    void startIsRefused();
    void pressesWhileNoChordWaitsAreDropped();
    void pageChangeRefusedDuringRun();
    void hiddenTabsAreUnreachable();
    void practicePressesStepThroughVoicings();
    void canningSwitch_data();
    void canningSwitch();
    void instrument_data();
    void instrument();
    void portThatFailsToOpenSaysWhy();
    void referencePitchAndSoundFont();
    void damagedRecordsAreSetAside();
    void undrawableFirstMenuDoesNotStopStartUp();
    void firstPageIsDrawnWholeBeforeTheOthersAreMade();
    void runFinishedDuringLoadJoinsTheHistory();
    void closingDuringLoadKeepsTheHistory_data();
    void closingDuringLoadKeepsTheHistory();
    void wholeRunFromTheKeyboardIsStoredExactly();
    void feedbackMarksAndReplaysTheRightChord();
    void abortAsksOnceAnswersWereGiven();
    void tabClickDuringRunSaysWhy();
    void staleTextsAreCleared();
    void outputProblemIsSaidOnce();
    void pitchTestFromTheKeyboard();
    void switchesAreKeptInConfig();
    void minimumSizeShowsEveryControl();
    void keysWearTheChordColours();
    void courseStepRunMovesTheGate();
    void learnersKeepTheirOwnHistories();
    void firstStartSoundsThroughTheBuiltInSynth();
};

// Plays the default menu from the first click to the saved file. It follows the recorded port word
// by word, answers by a fixed pattern, and then compares the answers with the run in memory and
// with the one read back from disk.
void TestWindow::wholeRunIsPlayedAnsweredAndSaved() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    QCOMPARE(f.port->OpenPort(), 0);  // the remembered port, opened at start-up
    auto* menus = Find<QListWidget>(w.TestPage, kMenus);
    QCOMPARE(menus->count(), 1);
    f.SelectMenu(0);
    QVERIFY(Find<QPlainTextEdit>(w.TestPage, "メニューの説明")->toPlainText().startsWith("でふぉると"));
    f.clock->Advance(500);  // start-up's test chord and its note-offs are through
    // The port's record keeps growing, so the run's words are found by position. They begin at
    // this count, which is why the start-up sounds must be over first.
    const size_t before = f.port->Count();

    // Taken before the click, so that the lead-in can be measured on the hand-moved clock as an
    // exact 2000 ms.
    const int64_t started = f.clock->NowMs();
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    f.Click(start);
    QCOMPARE(start->text(), kStop);
    QVERIFY(!menus->isEnabled());
    CLOCK_COMPARE(f.Status(), QString("そろそろ開始"), 1000);
    // The index is negative during the lead-in: the run has begun, but there is no question yet
    // that a press could answer.
    QVERIFY(w.Session().Trainer().Current() < 0);

    const TTestRecord& rec = w.Session().Trainer().Rec();
    const int n = rec.NumRecords();
    QCOMPARE(n, 30);
    std::vector<int> given;
    // mark is where the next chord must begin. It moves on by exactly one chord's words, 19 for a
    // triad, so a stray word between two chords would shift the comparison and fail the test.
    size_t mark = before;
    for (int q = 0; q < n; ++q) {
        CLOCK_COMPARE(f.Status(), QString("%1 / %2 問目").arg(q + 1).arg(n), 3000);
        const TChord chord = rec.Menu()->GetChords(rec.GetCorrects(q));
        const auto expected = ChordStart(chord);
        const auto sent = f.Sent(mark, expected.size());
        if (q == 0) {
            // The lead-in is silent and lasts four half-second ticks.
            QCOMPARE(f.clock->NowMs() - started, 2000);
        }
        // The recording may already hold more words than were asked for, so just the first
        // expected.size() of them are compared.
        QCOMPARE(std::vector<uint32_t>(sent.begin(), sent.begin() + expected.size()), expected);
        mark += expected.size();
        if (q == n - 1) {
            // Nothing ticks while the answer is awaited: past the output's
            // check, no timer runs out for a long while.
            f.clock->Advance(600);
            // Having no timer at all counts as passing too: the missing value is replaced by
            // INT64_MAX, which is above the 60 seconds asked for.
            QVERIFY2(f.clock->NextTimer().value_or(INT64_MAX) > 60'000, "a timer runs while the answer is awaited");
            QCOMPARE(f.Status(), QString("%1 / %1 問目").arg(n));
        }
        // With the default menu's six keys this runs 0, 1, 2, 3, 4, 5, 0 and so on. Each key gets
        // pressed, and the answers do not depend on which chord was played.
        const int answer = (q * 7) % f.Keys().size();
        given.push_back(answer);
        f.Click(f.Keys()[answer]);
    }

    QCOMPARE(start->text(), kStart);
    QVERIFY(menus->isEnabled());
    QCOMPARE(f.Status(), QString("%1 / %1 問目").arg(n));
    QCOMPARE(w.Stores().Records().Count(), 1);
    // The given answers are compared, not their correctness, so an answer stored under the wrong
    // question shows up here.
    for (int q = 0; q < n; ++q) QCOMPARE(w.Stores().Records().Records(0).GetAnswers(q), given[q]);

    // Saved at once, not only at the end of the program.
    TRecordManager onDisk;
    QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));  // saved on the writer thread
    onDisk.LoadFromFile(w.Stores().RecordLoc());
    QCOMPARE(onDisk.Count(), 1);
    for (int q = 0; q < n; ++q) QCOMPARE(onDisk.Records(0).GetAnswers(q), given[q]);
    QVERIFY(f.errors.isEmpty());
}

// One question is answered before the stop, so there is something that could wrongly be kept.
// Neither the store nor the disk may show a trace of it.
void TestWindow::stopDuringRunAddsNothing() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    f.SelectMenu(0);
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    f.Click(start);
    CLOCK_COMPARE(f.Status(), QString("1 / 30 問目"), 3000);
    f.Click(f.Keys()[0]);
    CLOCK_COMPARE(f.Status(), QString("2 / 30 問目"), 1000);
    // With an answer given, stopping asks for confirmation first; the rig says yes unless a test
    // sets answerYes to false.
    f.Click(w.TestPage, kStop);
    QCOMPARE(start->text(), kStart);
    QVERIFY(Find<QListWidget>(w.TestPage, kMenus)->isEnabled());
    QVERIFY(!w.Session().Running());
    QCOMPARE(w.Stores().Records().Count(), 0);
    // Not even an empty history file may appear, since no run was added.
    QVERIFY(!QFile::exists(QString::fromStdString(w.Stores().RecordLoc())));
}

void TestWindow::startIsRefused_data() {
    QTest::addColumn<int>("len");  // question count of the chosen menu; 1000: none chosen
    QTest::addColumn<QString>("status");
    QTest::newRow("no menu chosen") << 1000 << QString();
    QTest::newRow("count 0") << 0 << QString("問題数が1未満のメニューは開始できません");
    QTest::newRow("count -1") << -1 << QString("問題数が1未満のメニューは開始できません");
}

// A refused start has to leave the page as it was. One beep is heard, the button keeps its text,
// the menu list stays enabled and no run is active. The reason stands in the status line, not in
// an error box.
void TestWindow::startIsRefused() {
    QFETCH(int, len);
    QFETCH(QString, status);
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    if (len != 1000) {
        auto m = std::make_unique<TTrainingMenu>();
        m->SetText("x");
        m->SetLen(len);
        m->AddChord({60}, "c");
        w.Stores().Menus().Add(std::move(m));
        // The default menu already holds row 0, so the menu added here is row 1.
        f.SelectMenu(1);
    }
    f.errors.clear();  // choosing a negative count is reported; that is not the point here
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    f.Click(start);
    QCOMPARE(f.beeps, 1);
    QCOMPARE(start->text(), kStart);
    QVERIFY(Find<QListWidget>(w.TestPage, kMenus)->isEnabled());
    QVERIFY(!w.Session().Running());
    QCOMPARE(f.Status(), status);
    QVERIFY(f.errors.isEmpty());
}

// A press counts just while a chord is waiting for its answer. This is tried at two moments: in
// the lead-in, and between an answer and the next chord.
void TestWindow::pressesWhileNoChordWaitsAreDropped() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    f.SelectMenu(0);
    f.Click(w.TestPage, kStart);
    CLOCK_COMPARE(f.Status(), QString("そろそろ開始"), 1000);
    f.Click(f.Keys()[1]);  // lead-in
    CLOCK_COMPARE(f.Status(), QString("1 / 30 問目"), 3000);
    QCOMPARE(w.Session().Trainer().Current(), 0);
    // The chord has been played and its answer is still -1, so the press made in the lead-in was
    // neither stored nor kept for later.
    QCOMPARE(w.Session().Trainer().Rec().GetAnswers(0), -1);

    // Two presses before the event loop can play the next chord: the second
    // must not become the answer to question 2.
    f.Click(f.Keys()[2]);
    f.Click(f.Keys()[3]);
    // The first press has already moved the index on to question 2, although its chord has not
    // been played. The index alone therefore cannot tell whether a press may be taken.
    QCOMPARE(w.Session().Trainer().Current(), 1);
    QCOMPARE(w.Session().Trainer().Rec().GetAnswers(0), 2);
    QCOMPARE(w.Session().Trainer().Rec().GetAnswers(1), -1);
    CLOCK_COMPARE(f.Status(), QString("2 / 30 問目"), 1000);
    // Asked again after the second chord was played: the early press was dropped, not held back
    // and applied late.
    QCOMPARE(w.Session().Trainer().Rec().GetAnswers(1), -1);
}

void TestWindow::pageChangeRefusedDuringRun() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    f.SelectMenu(0);
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    f.Click(start);
    QTabBar* bar = w.PageControl1->tabBar();
    // Each phase tries three ways to leave: a click on the tab, Ctrl+Tab from the menu list and
    // Ctrl+PageDown from the button. Index 1 is the test page and must stay current.
    for (int phase = 0; phase < 2; ++phase) {  // lead-in, then waiting for an answer
        if (phase == 1) CLOCK_COMPARE(f.Status(), QString("1 / 30 問目"), 3000);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QTest::keyClick(Find<QListWidget>(w.TestPage, kMenus), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(start, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.PageControl1->currentIndex(), 1);
    }
    f.Click(start);
    // The same click that failed during the run works once it is stopped. This shows that the run
    // caused the refusals and that the click does hit the tab.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(w.PageControl1->currentIndex(), 2);
}

// Index 2 is the last page that can be reached. Ctrl+Tab wraps from it to 0 and the backward key
// from 0 to 2, so neither stops on a hidden tab in between.
void TestWindow::hiddenTabsAreUnreachable() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    w.PageControl1->setCurrentIndex(2);
    QTest::keyClick(w.PageControl1, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    // Qt reports Tab pressed with Shift as Key_Backtab, so the backward step has to be sent as
    // that key.
    QTest::keyClick(w.PageControl1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.PageControl1->currentIndex(), 2);
    QTabBar* bar = w.PageControl1->tabBar();
    bar->setFocus();
    // The arrow moves within the tab bar without wrapping. If a hidden tab to the right could be
    // reached, the index would leave 2.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(w.PageControl1->currentIndex(), 2);
}

// Three of the four chords share the answer name C, so the menu yields two keys. Repeated presses
// of the C key must go through its three voicings in turn and pass over the D stored between them.
void TestWindow::practicePressesStepThroughVoicings() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    auto m = std::make_unique<TTrainingMenu>();
    m->SetText("voicings");
    m->SetLen(3);
    m->AddChord({60, 64, 67}, "C");
    m->AddChord({62}, "D");
    m->AddChord({64, 67, 72}, "C");
    m->AddChord({67, 72, 76}, "C");
    w.Stores().Menus().Add(std::move(m));
    f.SelectMenu(1);
    QCOMPARE(f.Keys().size(), 2);
    QCOMPARE(f.Keys()[0]->text(), QString("C"));
    f.clock->Advance(500);
    Find<QScrollBar>(w.TestPage, "下の音の強さ")->setValue(100);  // the hidden velocity of the lower notes

    // The first press plays the second voicing, not the first. The next ones play the third, wrap
    // round to the first and come to the second again, so four presses cover the whole cycle and
    // the wrap.
    const TChord expected[] = {{64, 67, 72}, {67, 72, 76}, {60, 64, 67}, {64, 67, 72}};
    for (const TChord& c : expected) {
        const size_t mark = f.port->Count();
        f.Click(f.Keys()[0]);
        // The scroll bar was set to 100, so the lower notes are expected at 100 while the top one
        // stays at 127. For {64, 67, 72} that is 72 at full strength.
        const auto want = ChordStart(c, 100);
        const auto sent = f.Sent(mark, want.size());
        QCOMPARE(std::vector<uint32_t>(sent.begin(), sent.begin() + want.size()), want);
    }
}

// The switch is recognised in upper or lower case and at any place among the arguments, but with
// exactly one hyphen.
void TestWindow::canningSwitch_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("shown");
    QTest::newRow("lower") << QStringList{"-canning"} << true;
    QTest::newRow("upper") << QStringList{"-CANNING"} << true;
    QTest::newRow("mixed, among others") << QStringList{"x", "-Canning", "y"} << true;
    QTest::newRow("double hyphen") << QStringList{"--canning"} << false;
    QTest::newRow("no hyphen") << QStringList{"canning"} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void TestWindow::canningSwitch() {
    QFETCH(QStringList, args);
    QFETCH(bool, shown);
    TWindowRig f;
    // isVisible is true only if the parents are visible too, so the window has to open on the test
    // page. On another tab the controls would count as hidden with or without the switch.
    TForm1& w = f.Start({.Arguments = args, .Tab = kOnTestPage.Tab});
    auto* peek = Find<QPushButton>(w.TestPage, kPeek);
    auto* peeked = Find<QLabel>(w.TestPage, kPeeked);
    QCOMPARE(peek->isVisible(), shown);
    QCOMPARE(peeked->isVisible(), shown);
    if (!shown) return;
    f.SelectMenu(0);
    f.Click(peek);  // before the run: nothing to show
    QCOMPARE(peeked->text(), QString());
    f.Click(w.TestPage, kStart);
    CLOCK_COMPARE(f.Status(), QString("1 / 30 問目"), 3000);
    f.Click(peek);
    // The trainer gives the right answer as a key index, so the text expected in the label is that
    // of the key at this index.
    const int correct = w.Session().Trainer().GetCorrectAnswerIndex();
    QCOMPARE(peeked->text(), f.Keys()[correct]->text());
}

void TestWindow::instrument_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("program");  // -1: nothing is sent
    QTest::newRow("0") << "0" << 0x00;
    QTest::newRow("127") << "127" << 0x7F;
    // Numbers that are no instrument are refused with a message, never sent.
    QTest::newRow("128") << "128" << -1;
    QTest::newRow("-1") << "-1" << -1;
    QTest::newRow("abc") << "abc" << -1;
}

void TestWindow::instrument() {
    QFETCH(QString, text);
    QFETCH(int, program);
    TWindowRig f;
    TForm1& w = f.Start();
    f.clock->Advance(500);
    const size_t mark = f.port->Count();
    Find<QLineEdit>(w.SettingsPage, "音色番号")->setText(text);
    f.Click(w.SettingsPage, "音色");
    // A refused number must send nothing even later. The clock is moved past the time at which the
    // program change and its chord would have gone out, and the count has to stand still.
    if (program < 0) {
        f.clock->Advance(500);
        QCOMPARE(f.port->Count(), mark);
        QCOMPARE(f.errors.size(), 1);
        return;
    }
    QVERIFY(!Find<QLabel>(w.SettingsPage, "音色の名前")->text().isEmpty());
    QSettings ini(f.File("config.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("a/program").toInt(), program);  // kept when applied
    // The chord waits for the program to settle, and its notes end 300 ms later.
    f.clock->Advance(99);
    // The program change and the 16 all-sound-off words go out at once, which makes 17. Looking at
    // 99 ms and again at 100 ms pins the wait to exactly 100 ms: by then the three note-ons have
    // brought the count to 20.
    QCOMPARE(f.port->Count() - mark, size_t(1 + 16));
    f.clock->Advance(1);
    QCOMPARE(f.port->Count() - mark, size_t(1 + 16 + 3));
    f.clock->Advance(300);
    // After 300 ms more, the three note-offs bring the total to 1 + 16 + 3 + 3 = 23.
    const auto sent = f.Sent(mark, 1 + 16 + 3 + 3);
    QCOMPARE(sent.size(), size_t(23));
    // A program change has a single data byte, placed above the status byte: program 127 gives
    // 0x7FC0.
    QCOMPARE(sent[0], 0xC0u | (uint32_t(program) << 8));
    for (int ch = 0; ch < 16; ++ch) QCOMPARE(sent[1 + ch], AllSoundOffWord(ch));
    for (int i = 0; i < 3; ++i) {
        // The note-ons start at index 17, behind the program change and the 16 channel words.
        // Which notes sound is left open; they must lie in the two octaves from 48 to 71 and go to
        // channel 0.
        const int note = (sent[17 + i] >> 8) & 0xFF;
        QVERIFY(note >= 48 && note <= 71);
        QCOMPARE(sent[17 + i] & 0xFF, 0x90u);
    }
}

// The reference pitch reaches the output at once and is the computer's; a
// bad value in the file is 440; the soundfont choice reaches the output too.
void TestWindow::referencePitchAndSoundFont() {
    TWindowRig f({{"a/pitch", QString("1000")}});
    TForm1& w = f.Start();
    auto* pitch = Find<QSpinBox>(w.SettingsPage, "基準の音の高さ (A4)");
    // The stored 1000 is out of range, so the page and the output both fall back to 440.
    QCOMPARE(pitch->value(), 440);
    QCOMPARE(f.port->ReferencePitch(), 440.0);
    f.Click(w.SettingsPage, "A4 = 442 Hz");
    QCOMPARE(pitch->value(), 442);
    QCOMPARE(f.port->ReferencePitch(), 442.0);
    // Setting the number is enough: output and config file follow without a button being pressed.
    pitch->setValue(415);
    QCOMPARE(f.port->ReferencePitch(), 415.0);
    QSettings ini(f.File("config.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("a/pitch").toInt(), 415);

    auto* soundFonts = Find<QComboBox>(w.SettingsPage, "音色ファイル");
    QCOMPARE(soundFonts->currentIndex(), 0);  // automatic
    QVERIFY(soundFonts->itemText(soundFonts->count() - 1).contains("…"));
    // Two entries are there without any soundfont, the automatic choice first and the one with the
    // dots last. A larger count means that index 1 is a real file; on a machine without one this
    // part is skipped.
    if (soundFonts->count() > 2) {  // a soundfont is installed
        soundFonts->setCurrentIndex(1);
        // QComboBox emits activated when the user picks an entry, not when code sets the index, so
        // the signal is sent by hand.
        emit soundFonts->activated(1);
        const QString path = soundFonts->itemData(1).toString();
        QCOMPARE(QString::fromStdString(f.port->SoundFont()), path);
        // ini has already read the file for the pitch above; sync takes in what has been written
        // since.
        ini.sync();
        QCOMPARE(ini.value("a/soundfont").toString(), path);
    }
    QVERIFY(f.errors.isEmpty());
}

void TestWindow::portThatFailsToOpenSaysWhy() {
    TWindowRig f;
    TForm1& w = f.Start();
    auto* status = Find<QLabel>(w.SettingsPage, kPortStatus);
    QVERIFY(status->text().isEmpty());
    // The failure is set up for port 0 after start-up, so the opening at start succeeds and leaves
    // the status empty. The text must then come from applying the port again.
    f.port->FailOpen(0, "サウンドフォントが見つかりません");
    f.Click(w.SettingsPage, "変更");
    QVERIFY(status->text().contains("サウンドフォントが見つかりません"));
    QVERIFY(f.errors.isEmpty());  // said on the page, no box
}

void TestWindow::damagedRecordsAreSetAside() {
    TWindowRig f;
    // Three runs on disk, the last cut off in the middle.
    WriteRuns(f.File("records.dat"), 3);
    const QByteArray damaged = CutOffLastRun(f.File("records.dat"));
    QVERIFY(!damaged.isEmpty());

    TForm1& w = f.Start(kOnTestPage);
    w.Stores().Records();
    // The two whole runs before the cut are still read; just the incomplete third one is lost.
    QCOMPARE(w.Stores().Records().Count(), 2);
    QCOMPARE(f.errors.size(), 1);
    const QStringList aside = QDir(f.dir.path()).entryList({"records.dat.damaged-*"});
    QCOMPARE(aside.size(), 1);
    // The message has to name the file set aside, so that the user can find it.
    QVERIFY(f.errors[0].contains(aside[0]));
    // The damaged file was moved, not copied: its old name is free until the kept runs are saved
    // under it.
    QVERIFY(!QFile::exists(f.File("records.dat")));

    f.form.reset();  // saving at the end writes the kept runs, never over the damaged file
    QFile kept(f.File(aside[0]));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    TRecordManager onDisk;
    onDisk.LoadFromFile(f.File("records.dat").toStdString());
    QCOMPARE(onDisk.Count(), 2);
}

void TestWindow::undrawableFirstMenuDoesNotStopStartUp() {
    TWindowRig f;
    {
        // A separate store writes the menu file before the window exists, so the window meets the
        // bad menu while it is starting. A length of -1 is what cannot be drawn.
        TMenuManager store;
        auto m = std::make_unique<TTrainingMenu>();
        m->SetText("negative");
        m->SetLen(-1);
        m->AddChord({60}, "C");
        store.Add(std::move(m));
        store.SaveToFile(f.File("menus.dat").toStdString());
    }
    TForm1& w = f.Start(kOnTestPage);
    QCOMPARE(f.errors.size(), 1);
    QVERIFY(f.Keys().isEmpty());
    // Start-up went to its end: changes of the menu store are saved again.
    w.Stores().Menus().Add(CreateDefaultMenu());
    TMenuManager onDisk;
    // The file is read straight after Add, with no save call and no wait for the writer thread, so
    // the change must be on disk when Add returns. The two menus are the negative one and the
    // default one.
    onDisk.LoadFromFile(w.Stores().MenuLoc());
    QCOMPARE(onDisk.Count(), 2);
}

// The other pages and the output take far longer to make than the first
// page to finish: the learner list is drawn filled before they are begun.
void TestWindow::firstPageIsDrawnWholeBeforeTheOthersAreMade() {
    TWindowRig f;
    // This start returns early, at a point where the other pages do not exist yet, so the filter
    // can be installed before the paints that matter.
    TForm1& w = f.Start({.How = TStartUp::FirstPaint});
    QVERIFY(!w.TestPage);
    struct TListPaints : QObject {
        TForm1* Form;
        QListWidget* Learners;
        std::vector<std::pair<int, bool>> Seen;  // items, other pages made
        bool eventFilter(QObject*, QEvent* e) override {
            // Each paint is noted with what the list held at that moment and whether the test page
            // existed. Returning false lets the event go on, so the watching does not change the
            // drawing.
            if (e->type() == QEvent::Paint) Seen.emplace_back(Learners->count(), Form->TestPage != nullptr);
            return false;
        }
    } paints;
    paints.Form = &w;
    paints.Learners = Find<QListWidget>(w.SettingsPage, "学習者");
    // Item views draw in their viewport, so the paint events arrive there and not at the list
    // widget itself.
    paints.Learners->viewport()->installEventFilter(&paints);
    QVERIFY(f.Until([&] { return w.TestPage != nullptr; }, 0));  // the first paint and what follows it
    // The wanted paint is {1, false}: one learner listed, no other page made. A paint of the empty
    // list, {0, false}, or a late one, {1, true}, does not satisfy it.
    const auto filledAlone = std::find(paints.Seen.begin(), paints.Seen.end(), std::pair{1, false});
    QVERIFY(filledAlone != paints.Seen.end());
}

void TestWindow::runFinishedDuringLoadJoinsTheHistory() {
    TWindowRig f;
    WriteRuns(f.File("records.dat"), 3);
    // Set before the start, so that the background load of the three runs stays held until the
    // gate is released. A whole run can then be finished while the history is still missing.
    f.holdLoad = true;
    TForm1& w = f.Start(kOnTestPage);
    auto m = std::make_unique<TTrainingMenu>();
    m->SetText("one question");
    m->SetLen(1);
    m->AddChord({60}, "C");
    m->AddChord({62}, "D");
    w.Stores().Menus().Add(std::move(m));
    f.SelectMenu(1);
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    f.Click(start);
    CLOCK_COMPARE(f.Status(), QString("1 / 1 問目"), 3000);
    QVERIFY(w.Stores().RecordsLoading());
    auto* scores = Find<QPlainTextEdit>(w.ResultsPage, kScores);
    QCOMPARE(scores->toPlainText(), QString("成績を読み込み中…"));

    // The last answer comes before the event loop could hand the load over.
    f.loadGate.release();
    f.Click(f.Keys()[0]);
    QCOMPARE(start->text(), kStart);
    TRecordManager onDisk;
    QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));  // saved on the writer thread
    onDisk.LoadFromFile(w.Stores().RecordLoc());
    // Memory and disk get the same checks. The old runs keep places 0 to 2 with dates 40000 to
    // 40002, and the new one comes fourth.
    for (const TRecordManager* store : {&w.Stores().Records(), &onDisk}) {
        QCOMPARE(store->Count(), 4);
        for (int i = 0; i < 3; ++i) QCOMPARE(store->Dates(i), 40000.0 + i);
        QCOMPARE(store->Records(3).Menu()->Text(), std::string("one question"));
    }
    QCOMPARE(Find<QListView>(w.ResultsPage, kRuns)->model()->rowCount(), 4);
    // The loading notice has to go once the history is there, even though no run is selected whose
    // figures could replace it.
    QVERIFY(scores->toPlainText().isEmpty());
    QVERIFY(f.errors.isEmpty());
}

void TestWindow::closingDuringLoadKeepsTheHistory_data() {
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("kept");
    QTest::newRow("intact") << false << 3;
    QTest::newRow("last run cut off") << true << 2;
}

// Closes the window while the history is still being handed over. The save at the end must write
// the loaded runs and not the empty store; with a damaged file it must also keep the original
// aside, byte for byte.
void TestWindow::closingDuringLoadKeepsTheHistory() {
    QFETCH(bool, damaged);
    QFETCH(int, kept);
    TWindowRig f;
    const QString file = f.File("records.dat");
    WriteRuns(file, 3);
    const QByteArray before = damaged ? CutOffLastRun(file) : QByteArray();
    f.holdLoad = true;
    TForm1& w = f.Start(kOnTestPage);
    QVERIFY(w.Stores().RecordsLoading());

    f.loadGate.release();
    // The form goes right after the release, with no event loop turn in between, so closing has to
    // wait for the load and use its result.
    f.form.reset();
    TRecordManager onDisk;
    onDisk.LoadFromFile(file.toStdString());
    QCOMPARE(onDisk.Count(), kept);
    const QStringList aside = QDir(f.dir.path()).entryList({"records.dat.damaged-*"});
    QCOMPARE(f.errors.size(), damaged ? 1 : 0);
    QCOMPARE(aside.size(), damaged ? 1 : 0);
    if (damaged) {
        QFile original(f.File(aside[0]));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
    }
}

// Answers the waiting question by typing its key on the page.
static void Type(QWidget* page, int answer) {
    // The index in this string is the answer's number: 0 is typed as 1, 9 as 0, 10 as - and 11 as
    // ^. answer must be 0 to 11, because index 12 is the string's closing zero.
    const char keys[] = "1234567890-^";
    QTest::keyClick(page, keys[answer]);
}

// The whole run again, this time typed on the page, with one replay in the middle. What counts is
// the file: the answers, the score and the results page are all checked against the run that was
// stored.
void TestWindow::wholeRunFromTheKeyboardIsStoredExactly() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    f.SelectMenu(0);
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    f.Click(start);
    // A focused button takes Space as a click, so Space meant to replay the chord would stop the
    // run if the button kept the focus.
    QVERIFY2(!start->hasFocus(), "Space must not reach 中止");
    const int n = w.Session().Record().NumRecords();
    std::vector<int> given;
    for (int q = 0; q < n; ++q) {
        CLOCK_COMPARE(f.Status(), QString("%1 / %2 問目").arg(q + 1).arg(n), 3000);
        if (q == 3) {
            // Space plays the question again and answers nothing.
            const size_t mark = f.port->Count();
            QTest::keyClick(w.TestPage, Qt::Key_Space);
            // Waiting for the 16 all-sound-off words is enough to see that the chord was started
            // again; its notes are not looked at here.
            QVERIFY(f.port->WaitForCount(mark + 16, std::chrono::seconds(5)));
            QVERIFY(w.Session().Running());
            QCOMPARE(w.Session().Record().GetAnswers(q), -1);
        }
        // This gives 0, 5, 4, 3, 2, 1, 0 and so on, which stays within the default menu's six
        // keys.
        given.push_back((q * 5) % 6);
        Type(w.TestPage, given.back());
    }
    QVERIFY(!w.Session().Running());
    TRecordManager onDisk;
    QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));  // saved on the writer thread
    onDisk.LoadFromFile(w.Stores().RecordLoc());
    QCOMPARE(onDisk.Count(), 1);
    for (int q = 0; q < n; ++q) QCOMPARE(onDisk.Records(0).GetAnswers(q), given[q]);
    // The summary's score is the stored run's.
    const TRunSummary sum = SummarizeRun(onDisk.Records(0));
    auto* summary = Find<QLabel>(w.TestPage, kSummary);
    QVERIFY(summary->isVisible());
    QVERIFY(summary->text().startsWith(QString::fromStdString(sum.ScoreText())));
    // Its button shows the new run on the results page.
    f.Click(w.TestPage, kToResults);
    QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet3);
    // Exactly one row is selected: the button has picked the new run, and the scores text below
    // shows its figures.
    QCOMPARE(Find<QListView>(w.ResultsPage, kRuns)->selectionModel()->selectedRows().size(), 1);
    QVERIFY(Find<QPlainTextEdit>(w.ResultsPage, kScores)->toPlainText().startsWith("全体の正答率"));
}

void TestWindow::feedbackMarksAndReplaysTheRightChord() {
    TWindowRig f({{"a/feedback", true}});
    TForm1& w = f.Start(kOnTestPage);
    f.SelectMenu(0);
    f.Click(w.TestPage, kStart);
    CLOCK_COMPARE(f.Status(), QString("1 / 30 問目"), 3000);
    // A reference to the running record, so the answers appear in it as they are given.
    const TTestRecord& rec = w.Session().Record();
    // Right: the pressed key is marked, the run goes on at once.
    int correct = w.Session().Trainer().GetCorrectAnswerIndex();
    f.Click(f.Keys()[correct]);
    QCOMPARE(f.Keys()[correct]->Mark(), TKeyButton::TMark::Right);
    CLOCK_COMPARE(f.Status(), QString("2 / 30 問目"), 1000);
    CLOCK_COMPARE(f.Keys()[correct]->Mark(), TKeyButton::TMark::None, 2000);

    // Wrong: marks on both keys, the right name said, the right chord again.
    correct = w.Session().Trainer().GetCorrectAnswerIndex();
    // The neighbouring key is certainly wrong, and the remainder keeps it in range: with six keys,
    // a correct index of 5 gives 0.
    const int wrong = (correct + 1) % f.Keys().size();
    const TChord chord = rec.Menu()->GetChords(rec.GetCorrects(1));
    // Taken before the click, because the right chord is sent again as a result of the wrong
    // answer.
    const size_t mark = f.port->Count();
    f.Click(f.Keys()[wrong]);
    QCOMPARE(f.Keys()[wrong]->Mark(), TKeyButton::TMark::Wrong);
    QCOMPARE(f.Keys()[correct]->Mark(), TKeyButton::TMark::Correct);
    QVERIFY(f.Status().contains(f.Keys()[correct]->text()));
    const auto again = ChordStart(chord);
    const auto sent = f.Sent(mark, again.size());
    QCOMPARE(std::vector<uint32_t>(sent.begin(), sent.begin() + again.size()), again);
    // The mistaken answer is what is stored; showing and replaying the right chord does not
    // correct it.
    QCOMPARE(rec.GetAnswers(1), wrong);
    // A key during the pause goes on without answering question 3.
    f.Click(f.Keys()[0]);
    CLOCK_COMPARE(f.Status(), QString("3 / 30 問目"), 1000);
    QCOMPARE(rec.GetAnswers(2), -1);
}

// Escape and the button both stop a run. The confirmation depends on whether an answer would be
// lost, so the first stop passes silently and the later ones ask.
void TestWindow::abortAsksOnceAnswersWereGiven() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    f.SelectMenu(0);
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    f.Click(start);
    CLOCK_COMPARE(f.Status(), QString("1 / 30 問目"), 3000);
    QTest::keyClick(w.TestPage, Qt::Key_Escape);  // nothing answered yet: no question
    QVERIFY(!w.Session().Running());
    QVERIFY(f.questions.isEmpty());

    f.Click(start);
    CLOCK_COMPARE(f.Status(), QString("1 / 30 問目"), 3000);
    f.Click(f.Keys()[0]);
    // The user now declines: the question has been put, but the run has to go on. Saying yes on
    // the next try ends it, and nothing is stored.
    f.answerYes = false;
    f.Click(start);
    QCOMPARE(f.questions, QStringList{"この回の答えは保存されません。中止しますか？"});
    QVERIFY(w.Session().Running());
    f.answerYes = true;
    QTest::keyClick(w.TestPage, Qt::Key_Escape);
    QCOMPARE(f.questions.size(), 2);
    QVERIFY(!w.Session().Running());
    QCOMPARE(w.Stores().Records().Count(), 0);
}

void TestWindow::tabClickDuringRunSaysWhy() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    f.SelectMenu(0);
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    f.Click(start);
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    auto* notice = Find<QLabel>(w.TestPage, kNotice);
    // The refused click is explained on the page, and stopping the run clears the text again,
    // since the reason no longer holds.
    QVERIFY(!notice->text().isEmpty());
    f.Click(start);
    QVERIFY(notice->text().isEmpty());
}

// Texts that belong to a question or a run must not outlive it: the peeked name, the count of an
// aborted run and that of a finished one.
void TestWindow::staleTextsAreCleared() {
    TWindowRig f;
    TForm1& w = f.Start({.Arguments = {"-canning"}, .Tab = kOnTestPage.Tab});
    f.SelectMenu(0);
    auto* start = Find<QPushButton>(w.TestPage, kStart);
    auto* peeked = Find<QLabel>(w.TestPage, kPeeked);
    f.Click(start);
    CLOCK_COMPARE(f.Status(), QString("1 / 30 問目"), 3000);
    f.Click(w.TestPage, kPeek);
    QVERIFY(!peeked->text().isEmpty());
    f.Click(f.Keys()[0]);
    QVERIFY2(peeked->text().isEmpty(), "the peek is of the question answered");
    CLOCK_COMPARE(f.Status(), QString("2 / 30 問目"), 1000);
    f.Click(start);  // abort (confirmed)
    QVERIFY(f.Status().isEmpty());
    f.Click(start);
    // The new run has begun, but its first lead-in message is not due yet; the old count must not
    // come back in this gap.
    QVERIFY(f.Status().isEmpty());
    f.Click(start);  // abort again

    // A finished run's count goes when the course is entered.
    auto m = std::make_unique<TTrainingMenu>();
    m->SetText("one");
    // With a single question, one press ends the run and leaves its count standing in the status,
    // ready for the next step to clear.
    m->SetLen(1);
    m->AddChord({60}, "c");
    w.Stores().Menus().Add(std::move(m));
    f.SelectMenu(1);
    f.Click(start);
    CLOCK_COMPARE(f.Status(), QString("1 / 1 問目"), 3000);
    f.Click(f.Keys()[0]);
    QVERIFY(!w.Session().Running());
    f.Click(w.TestPage, kCourse);
    QCOMPARE(f.Status(), QString());
}

void TestWindow::outputProblemIsSaidOnce() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    f.SelectMenu(0);
    auto* hint = Find<QLabel>(w.TestPage, kOutput);
    auto* portStatus = Find<QLabel>(w.SettingsPage, kPortStatus);
    const std::string problem = "音の出力が途切れました。次の音でもう一度試します。";
    f.port->SetOutputProblem(problem);
    f.Click(f.Keys()[0]);  // a practice chord meets the failed output
    // The output is checked some time after the chord, so the clock has to move before the message
    // can appear or go.
    f.clock->Advance(500);
    // isVisibleTo tells whether the hint would show along with its page, so the result does not
    // depend on which tab is open.
    QVERIFY(hint->isVisibleTo(w.TestPage));
    QCOMPARE(hint->text(), QString::fromStdString(problem));
    QCOMPARE(portStatus->text(), QString::fromStdString(problem));
    // An empty text means the output works again. The next chord then clears the hint on both
    // pages.
    f.port->SetOutputProblem("");
    f.Click(f.Keys()[0]);
    f.clock->Advance(500);
    QVERIFY(!hint->isVisibleTo(w.TestPage));
    QVERIFY(portStatus->text().isEmpty());
}

void TestWindow::switchesAreKeptInConfig() {
    TWindowRig f({{"a/feedback", true}});
    {
        // The reference lives in its own block because the form is destroyed at the end of it and
        // w would dangle afterwards.
        TForm1& w = f.Start(kOnTestPage);
        QVERIFY(w.Session().Feedback());
        QVERIFY(!f.Keys()[0]->KeyLabel().isEmpty());
        Find<QCheckBox>(w.SettingsPage, kFeedback)->setChecked(false);
        Find<QCheckBox>(w.SettingsPage, kKeyboard)->setChecked(false);
        QVERIFY(!w.Session().Feedback());
        QVERIFY(f.Keys()[0]->KeyLabel().isEmpty());
        QSettings ini(f.File("config.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("a/feedback").toBool(), false);  // saved as it changed
        f.form.reset();
    }
    // A second window starts on the same data folder. The file began with feedback on, so finding
    // it off proves that the changed value was read back.
    TForm1& w = f.Start(kOnTestPage);
    QVERIFY(!Find<QCheckBox>(w.SettingsPage, kFeedback)->isChecked());
    QVERIFY(!Find<QCheckBox>(w.SettingsPage, kKeyboard)->isChecked());
    // This switch was not touched, so it still has its default, which is on.
    QVERIFY(Find<QCheckBox>(w.SettingsPage, kSummarySwitch)->isChecked());
    QVERIFY(!w.Session().Feedback());
    // Typed answers are off too.
    f.SelectMenu(0);
    f.clock->Advance(500);  // start-up's test chord and its note-offs are through
    const size_t mark = f.port->Count();
    // With the keyboard switched on, this would play a practice chord for the first key. The
    // unchanged count shows that the typed key was ignored.
    QTest::keyClick(w.TestPage, '1');
    f.clock->Advance(500);
    QCOMPARE(f.port->Count(), mark);
}

void TestWindow::minimumSizeShowsEveryControl() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    w.resize(300, 200);  // the window keeps its minimum
    QApplication::processEvents();
    for (QWidget* page : {static_cast<QWidget*>(w.SettingsPage), static_cast<QWidget*>(w.TestPage)}) {
        // A page has to be the current one to be laid out, and the events must run before its
        // widgets have their final places for the check.
        w.PageControl1->setCurrentIndex(page == w.SettingsPage ? 0 : 1);
        QApplication::processEvents();
        const QStringList problems = LayoutCheck::Problems(page);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }
    QVERIFY(Find<QPushButton>(w.TestPage, kStart)->width() >= 143);
}

void TestWindow::keysWearTheChordColours() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    // The default menu's chords in the method's colours; the text readable on each.
    const QStringList expected = {"赤", "青", "黄", "黒", "緑", "オレンジ"};
    QCOMPARE(f.Keys().size(), expected.size());
    for (int i = 0; i < f.Keys().size(); ++i) {
        TKeyButton* key = f.Keys()[i];
        const QColor bg = key->Colour();
        // The colour depends on the chord, so the first voicing of each answer is looked up and
        // compared with the key. The check on flag must come before it is dereferenced.
        const auto flag = FlagColour(w.Session().Trainer().Menu()->GetAnswerChord(i, 0));
        QVERIFY(flag);
        QCOMPARE(QString::fromStdString(flag->Name), expected[i]);
        QCOMPARE(bg, QColor(flag->Background.R, flag->Background.G, flag->Background.B));
    }
    // A colour the user chose is kept by answer name, also in the next session.
    w.TestPage->SetKeyColour(f.Keys()[0], QColor("#336699"));
    QCOMPARE(f.Keys()[0]->Colour(), QColor("#336699"));
    // A new window on the same folder has to find the chosen colour again, so it must have been
    // stored and not merely set on the widget.
    f.form.reset();
    TForm1& again = f.Start(kOnTestPage);
    QCOMPARE(f.Keys()[0]->Colour(), QColor("#336699"));
    Find<QCheckBox>(again.SettingsPage, kColours)->setChecked(false);
    // An invalid QColor stands for no colour: with the switch off, even the colour chosen by hand
    // is not shown.
    QVERIFY(!f.Keys()[0]->Colour().isValid());
}

// Entering the course adds its first step as a menu of its own, with two chords and so two keys. A
// faultless run changes the day's count and the gate's text, but does not yet open the next step.
void TestWindow::courseStepRunMovesTheGate() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    TTestPage* page = w.TestPage;
    auto* menus = Find<QListWidget>(page, kMenus);
    auto* gateLabel = Find<QLabel>(page, "次の和音への条件");
    auto* today = Find<QLabel>(page, "今日の練習");
    auto* next = Find<QPushButton>(page, "次の和音へ");
    f.Click(page, kCourse);
    QCOMPARE(w.Stores().Menus().Count(), 2);  // the default menu stays, the step joins it
    QCOMPARE(menus->currentRow(), 1);
    QCOMPARE(menus->item(1)->text(), QString("和音コース 2（赤・黄）"));
    QCOMPARE(f.Keys().size(), 2);
    QVERIFY(gateLabel->isVisible());
    QVERIFY(gateLabel->text().contains("まだ始めていません"));
    QVERIFY(!next->isEnabled());
    QVERIFY(!Find<QPushButton>(page, "前の段階へ")->isEnabled());  // step 2 is the first
    QVERIFY(today->text().startsWith("今日 0/4回"));

    // A whole run of the step, every answer right.
    f.Click(page, kStart);
    for (int q = 0; q < 25; ++q) {
        CLOCK_COMPARE(f.Status(), QString("%1 / 25 問目").arg(q + 1), 3000);
        // The typed answer is always the right one, so the step stays closed below for want of
        // answers and days, not for want of accuracy.
        Type(page, w.Session().Trainer().GetCorrectAnswerIndex());
    }
    QVERIFY(!w.Session().Running());
    const QString gate = gateLabel->text();
    QVERIFY2(gate.contains("これまで"), qPrintable(gate));
    QVERIFY2(gate.contains("始めてから 0日"), qPrintable(gate));
    QVERIFY(today->text().startsWith("今日 1/4回（25問）"));
    QVERIFY2(!next->isEnabled(), "too few answers and days");

    // Entering the course again finds the same step; a second button press does not add it twice.
    f.Click(page, kCourse);
    // The step is looked up before it is added, so the count stays at 2 however often the button
    // is pressed.
    QCOMPARE(w.Stores().Menus().Count(), 2);
}

static QByteArray FileBytes(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, so a comparison of two results says
    // something only when one is known to hold data.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestWindow::learnersKeepTheirOwnHistories() {
    TWindowRig f;
    TForm1& w = f.Start(kOnTestPage);
    QCOMPARE(w.windowTitle(), QString("Sorvenna"));
    const TTestRecord run = AnsweredRun(*CreateDefaultMenu());
    w.Stores().AddRun(run);
    QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));
    const QByteArray firstHistory = FileBytes(f.File("records.dat"));
    // Without this check, two missing files would pass as equal histories further down.
    QVERIFY(!firstHistory.isEmpty());

    auto* learners = Find<QListWidget>(w.SettingsPage, "学習者");
    QVERIFY(w.SettingsPage->AddLearner("たろう"));
    QVERIFY(w.SettingsPage->AddLearner("はなこ"));
    // The two new learners join the one that was there from the start, named 学習者1.
    QCOMPARE(learners->count(), 3);
    // Names that cannot be a folder's or CP932's are refused with a message.
    for (const QString& bad : {QString("a/b"), QString(".."), QString("x\ty"), QString("𠮷"), QString("タロウ ")}) {
        // Cleared for each name, so that the count below shows exactly one message per refusal.
        f.errors.clear();
        QVERIFY2(!w.SettingsPage->AddLearner(bad), qPrintable(bad));
        QCOMPARE(f.errors.size(), 1);
    }
    QCOMPARE(learners->count(), 3);

    QVERIFY(w.SettingsPage->SwitchLearner("たろう"));
    QCOMPARE(w.windowTitle(), QString("Sorvenna — たろう"));
    QCOMPARE(w.Stores().Records().Count(), 0);  // a new learner starts with an empty history
    QCOMPARE(w.Stores().Menus().Count(), 1);    // and the default menu
    w.Stores().AddRun(run);
    w.Stores().AddRun(run);
    QVERIFY(w.Stores().WaitForSaves(std::chrono::seconds(10)));
    // Folder follows the current learner, so it is noted now, while たろう is active, for use after
    // the switch back. The first learner's files lie directly in the data folder.
    const QString taroFolder = QString::fromStdString(w.Stores().Folder());
    QVERIFY(taroFolder != f.dir.path());
    const QByteArray taroHistory = FileBytes(QDir(taroFolder).filePath("records.dat"));

    QVERIFY(w.SettingsPage->SwitchLearner("学習者1"));
    QCOMPARE(w.Stores().Records().Count(), 1);
    // Both files must be unchanged to the byte: たろう's two runs did not reach the first learner,
    // and switching did not alter either history.
    QCOMPARE(FileBytes(f.File("records.dat")), firstHistory);
    QCOMPARE(FileBytes(QDir(taroFolder).filePath("records.dat")), taroHistory);

    // No switching during a run.
    f.SelectMenu(0);
    f.Click(w.TestPage, kStart);
    f.errors.clear();
    QVERIFY(!w.SettingsPage->SwitchLearner("はなこ"));
    QCOMPARE(f.errors.size(), 1);
    // No answer was given, so this stop asks nothing, and the one question counted below belongs
    // to the removal.
    f.Click(w.TestPage, kStop);

    // Removing asks, then moves the files aside.
    QVERIFY(w.SettingsPage->RemoveLearner("たろう"));
    QCOMPARE(f.questions.size(), 1);
    QVERIFY(!QFile::exists(taroFolder));
    // The folder is renamed with a leading dot, and QDir leaves such names out of the list unless
    // Hidden is asked for.
    const QStringList aside = QDir(f.File("learners")).entryList({".removed-*"}, QDir::Dirs | QDir::Hidden);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(FileBytes(QDir(f.File("learners/" + aside[0])).filePath("records.dat")), taroHistory);

    // --profile starts as that learner.
    f.form.reset();
    TForm1& again = f.Start({.Profile = "はなこ", .Tab = kOnTestPage.Tab});
    QCOMPARE(again.Learner(), QString("はなこ"));
    QCOMPARE(again.windowTitle(), QString("Sorvenna — はなこ"));
}

void TestWindow::firstStartSoundsThroughTheBuiltInSynth() {
    struct Case {
        const char* name;
        std::optional<QString> dev;  // none: no "dev" key at all
        int opened;                  // -1: nothing
    };
    const Case cases[] = {{"first start", std::nullopt, 1},
                          {"explicit empty", QString(""), -1},
                          {"remembered", QString("ほかのポート"), 0}};
    for (const Case& c : cases) {
        // An invalid QVariant stands for a missing key, which the test keeps apart from a key that
        // is present with an empty value.
        TWindowRig f({{"a/dev", c.dev ? QVariant(*c.dev) : QVariant()}});
        // The names are set before the start and their order gives the port numbers used in the
        // cases: 0 is the other port, 1 the built-in synthesizer.
        f.portNames = {"ほかのポート", "内蔵シンセサイザー"};
        TForm1& w = f.Start(kOnTestPage);
        QCOMPARE(f.port->OpenPort(), c.opened);
        auto* hint = Find<QLabel>(w.TestPage, kOutput);
        QCOMPARE(hint->isVisibleTo(w.TestPage), c.opened < 0);
        // The rest concerns the case in which no port was opened: the hint is on show and must go
        // once a port is applied.
        if (c.opened >= 0) continue;
        // Applying a port clears the hint and is written down at once.
        Find<QListWidget>(w.SettingsPage, "MIDI 出力ポート")->setCurrentRow(1);
        f.Click(w.SettingsPage, "変更");
        QVERIFY(!hint->isVisibleTo(w.TestPage));
        QSettings ini(f.File("config.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("a/dev").toString(), QString("内蔵シンセサイザー"));
    }
}

void TestWindow::pitchTestFromTheKeyboard() {
    TWindowRig f({{"a/feedback", true}});  // feedback is on for training, and must not reach the test
    TForm1& w = f.Start(kOnTestPage);
    TTestPage* page = w.TestPage;
    f.clock->Advance(500);  // start-up's test chord is through
    f.Click(page, "単音テスト");
    QCOMPARE(w.Stores().Menus().Count(), 2);  // the test's menu joins the menus the first time
    QCOMPARE(Find<QListWidget>(page, kMenus)->currentRow(), 1);
    QVERIFY(w.Session().Running());
    QCOMPARE(f.Keys().size(), 12);
    QCOMPARE(f.Keys()[1]->text(), QString("ド♯"));

    auto* replay = Find<QPushButton>(page, "もう一度");
    std::vector<int> given;
    int right = 0;
    size_t mark = f.port->Count();
    for (int q = 0; q < kPitchTestTones; ++q) {
        CLOCK_COMPARE(f.Status(), QString("%1 / 36 問目").arg(q + 1), 3000);
        // Each chord of this menu is a single tone, so its first note is the whole question.
        const int tone = w.Session().Trainer().Menu()->GetChords(w.Session().Record().GetCorrects(q))[0];
        // One tone, held about a second.
        const auto sent = f.Sent(mark, 17);
        QCOMPARE(sent[16], NoteOnWord(tone, 127));
        // The note-on is the 17th word, after the 16 all-sound-offs. At 999 ms nothing has
        // followed and at 1000 ms the note-off makes 18, which fixes the length of the tone at
        // exactly one second.
        f.clock->Advance(999);
        QCOMPARE(f.port->Count(), mark + 17);
        f.clock->Advance(1);
        QCOMPARE(f.port->Count(), mark + 18);
        mark += 18;
        QVERIFY(!replay->isEnabled());
        QTest::keyClick(page, 'r');  // no replay, no peek
        QCOMPARE(f.port->Count(), mark);
        // Each third answer is a semitone too high, the others are right: of 36 tones, 12 are
        // wrong and 24 right. The remainder drops the octave and wraps the top, so tone 71
        // answered wrongly becomes 0.
        const int answer = q % 3 == 0 ? (tone + 1) % 12 : tone % 12;
        right += answer == tone % 12;
        given.push_back(answer);
        Type(page, answer);
        // Feedback is switched on in the settings, yet neither a right nor a wrong answer may mark
        // a key here.
        for (TKeyButton* key : f.Keys()) QCOMPARE(key->Mark(), TKeyButton::TMark::None);
        if (q + 1 < kPitchTestTones) {
            // The next tone waits two seconds after the answer.
            f.clock->Advance(1999);
            QCOMPARE(f.Status(), QString("%1 / 36 問目").arg(q + 1));
        }
    }
    QVERIFY(!w.Session().Running());
    QCOMPARE(w.Stores().Records().Count(), 1);
    const TTestRecord& stored = w.Stores().Records().Records(0);
    QVERIFY(IsPitchTest(stored));
    for (int q = 0; q < kPitchTestTones; ++q) QCOMPARE(stored.GetAnswers(q), given[q]);
    const TPitchTestFigures figures = PitchTestFigures(stored);
    QCOMPARE(figures.Right, right);
    auto* result = Find<QLabel>(page, "単音テストの結果");
    QVERIFY(result->isVisible());
    for (const std::string& line : PitchTestLines(figures))
        QVERIFY2(result->text().contains(QString::fromStdString(line)), line.c_str());
    QVERIFY(result->text().contains("A4 = 440 Hz"));
    auto* grid = Find<QTableWidget>(page, "出した音と答えた音名");
    QVERIFY(grid->isVisible());
    // Zero is shown as a blank cell, so the expected text is empty when no C was answered as C.
    QCOMPARE(grid->item(0, 0)->text(), figures.Given[0][0] ? QString::number(figures.Given[0][0]) : QString());
    // This cell is expected to hold a number, so the run must contain a C answered as C♯. The
    // wrong answers go one semitone up, and the fixed seed settles which tones they fall on.
    QCOMPARE(grid->item(0, 1)->text(), QString::number(figures.Given[0][1]));
    QVERIFY(!Find<QLabel>(page, kSummary)->isVisible());

    // The results page shows the test on its own chart, and the figures of the selected test.
    f.Click(page, kToResults);
    auto* pitchChart = Find<TPitchChart>(w.ResultsPage);
    QVERIFY(pitchChart->isVisible());
    QVERIFY(!Find<TProgressChart>(w.ResultsPage)->isVisible());
    QCOMPARE(pitchChart->Points().size(), size_t(1));
    // The height of the point is the share of right answers in percent: 24 of 36 gives about 66.7.
    // Writing 100.0 keeps the division from being done in whole numbers.
    QCOMPARE(pitchChart->Points()[0].y(), 100.0 * right / kPitchTestTones);
    QVERIFY(Find<QPlainTextEdit>(w.ResultsPage, kScores)
                ->toPlainText()
                .contains(QString::fromStdString(PitchTestLines(figures)[0])));
    QVERIFY(!Find<QLabel>(pitchChart, Tr("PitchTest", kAbsolutePitchText))->isVisible());
    QVERIFY(f.errors.isEmpty());
}

// Supplies main with a QApplication and runs the slots of TestWindow. The class is declared in
// this source file, so its moc output has to be included here as well.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
