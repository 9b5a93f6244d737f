// The authoring pages driven through their real widgets: offscreen, a
// temporary data folder, a recording MIDI port, a clock moved by hand.
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

#include "PageControl.h"
#include "TestPage.h"
#include "Unit1.h"
#include "window_rig.h"

namespace {

// Tabs count from 0, so the editor is the fourth; the two helpers follow as 4 and 5.
const int EditorTab = 3;
// Both helpers' output boxes go by this name, so it is looked up below one helper's sheet.
const QString kMade = "できた和音の行";  // a helper's output

// A window with the authoring pages' tabs shown (-authoring).
struct Fixture : TWindowRig {
    // Hides the rig's own Start, which is therefore called by its full name. The authoringSwitch
    // test passes other arguments.
    TForm1& Start(QStringList args = {"-authoring"}) { return TWindowRig::Start({.Arguments = args}); }
    // The pages' sheets: the menu editor and the two helpers.
    QWidget* Editor() const { return form->PageControl1->widget(3); }
    QWidget* Helper() const { return form->PageControl1->widget(4); }
    QWidget* Helper2() const { return form->PageControl1->widget(5); }
    // The editor and the test page each have a list named メニュー; the widget searched under tells
    // them apart.
    QListWidget* EditorMenus() const { return Find<QListWidget>(Editor(), "メニュー"); }
    QListWidget* TestMenus() const { return Find<QListWidget>(form->TestPage, "メニュー"); }
    QLineEdit* Count() const { return Find<QLineEdit>(Editor(), "問題数"); }
    QPlainTextEdit* Title() const { return Find<QPlainTextEdit>(Editor(), "タイトル"); }
    QPlainTextEdit* Chords() const { return Find<QPlainTextEdit>(Editor(), "和音の行"); }
    // Clicks the row as a person would. The row must exist, and the click goes to the viewport
    // because visualItemRect is in its coordinates.
    void Select(int row) {
        QListWidget* list = EditorMenus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Only types into the form; the store changes when ついか is pressed.
    void Fill(const QString& title, const QString& count, const QString& lines) {
        Title()->setPlainText(title);
        Count()->setText(count);
        Chords()->setPlainText(lines);
    }
    // The raw bytes, to tell whether a refused input touched the file. Empty when the file cannot
    // be opened, so a file absent both before and after compares as equal.
    QByteArray MenuFile() const {
        QFile f(QString::fromStdString(form->Stores().Folder()) + "/menus.dat");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads the file into a fresh store, so the checks see what was saved and not what the window
    // holds in memory.
    std::unique_ptr<TMenuManager> MenusOnDisk() const {
        auto store = std::make_unique<TMenuManager>();
        store->LoadFromFile(form->Stores().MenuLoc());
        return store;
    }
};

QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The split keeps empty parts: an empty box gives one empty line, and a line break at the end
// would add one to the counts checked below.
QStringList Lines(const QPlainTextEdit* memo) { return memo->toPlainText().split('\n'); }

}  // namespace

class TestAuthoringPages : public QObject {
    Q_OBJECT

private slots:
    void addSelectAddAgainDelete();
    void refusedInputAddsNothing_data();
    void refusedInputAddsNothing();
    void generators();
    void majorChordFields();
    void authoringSwitch_data();
    void authoringSwitch();
};

// One window throughout, so each step builds on the one before: the store goes from 1 menu to 2,
// 3, 2 and at last 0.
void TestAuthoringPages::addSelectAddAgainDelete() {
    Fixture f;
    TForm1& w = f.Start();
    w.PageControl1->setCurrentIndex(EditorTab);
    const QString lines = "60, 64, 67 : ドミソ4\n59, 62, 67 : シレソ3";
    f.Fill("でふぉると", "30", lines);
    f.Click(f.Editor(), "ついか");
    QVERIFY(f.errors.isEmpty());

    // The menu present from the start stays first and the added one follows as row 1, in both
    // lists.
    const QStringList both = {"でふぉると 6", "でふぉると"};
    QCOMPARE(Items(f.TestMenus()), both);
    QCOMPARE(Items(f.EditorMenus()), both);
    QVERIFY(f.TestMenus()->selectedItems().isEmpty());
    QVERIFY(f.EditorMenus()->selectedItems().isEmpty());
    auto disk = f.MenusOnDisk();
    QCOMPARE(disk->Count(), 2);
    // The menu read back from disk must equal the one in memory, not merely be counted.
    QVERIFY(disk->Menus(1).IsEqual(w.Stores().Menus().Menus(1)));
    QCOMPARE(w.Stores().Menus().Menus(1).NumChords(), 2);

    // Selecting the menu shows it in the same form, replacing what was typed.
    f.Fill("x", "1", "48 : y");
    f.Select(1);
    QCOMPARE(f.Title()->toPlainText(), QString("でふぉると"));
    QCOMPARE(f.Count()->text(), QString("30"));
    QCOMPARE(f.Chords()->toPlainText(), lines);

    // Added again, it is an equal second menu; the fields keep their text.
    f.Click(f.Editor(), "ついか");
    QCOMPARE(w.Stores().Menus().Count(), 3);
    QVERIFY(w.Stores().Menus().Menus(2).IsEqual(w.Stores().Menus().Menus(1)));
    QCOMPARE(f.Chords()->toPlainText(), lines);
    // The refilled list shows the selection again even at the same index.
    f.Fill("", "", "");
    // Row 1 was also the last one selected before the lists were refilled, so this fails if a
    // selection of the same index is taken for no change.
    f.Select(1);
    QCOMPARE(f.Count()->text(), QString("30"));

    // Delete with no selection does nothing; with one, removes that menu.
    f.EditorMenus()->clearSelection();
    f.Click(f.Editor(), "さくじょ");
    QCOMPARE(w.Stores().Menus().Count(), 3);
    // Removes the menu that was there from the start; the two equal ones move up to rows 0 and 1.
    f.Select(0);
    f.Click(f.Editor(), "さくじょ");
    QCOMPARE(Items(f.TestMenus()), QStringList({"でふぉると", "でふぉると"}));
    QCOMPARE(Items(f.EditorMenus()), QStringList({"でふぉると", "でふぉると"}));
    QCOMPARE(f.MenusOnDisk()->Count(), 2);
    // Row 0 both times, since the second menu moves up once the first is gone. The last menu can
    // be deleted too, which leaves an empty list on screen and on disk.
    for (int i = 0; i < 2; ++i) {
        f.Select(0);
        f.Click(f.Editor(), "さくじょ");
    }
    QCOMPARE(f.TestMenus()->count(), 0);
    QCOMPARE(f.EditorMenus()->count(), 0);
    QCOMPARE(f.MenusOnDisk()->Count(), 0);
    QVERIFY(f.errors.isEmpty());
}

// Each row spoils one field and keeps the others valid, so the refusal can come from that field
// alone. The mention column is a piece of the error text that must name the trouble.
void TestAuthoringPages::refusedInputAddsNothing_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("mention");
    const QString ok = "60, 64, 67 : ドミソ4";
    QTest::newRow("decimal count") << "t"
                                   << "1.5" << ok << "「1.5」";
    QTest::newRow("empty count") << "t"
                                 << "" << ok << "問題数";
    // A whole number, unlike the rows above, but below the least count allowed.
    QTest::newRow("zero count") << "t"
                                << "0" << ok << "問題数は1以上にしてください";
    QTest::newRow("emoji title") << "メニュー😀"
                                 << "30" << ok << "😀";
    // The first line is valid and the second is not, so the message must give the line's number,
    // counted from 1.
    QTest::newRow("emoji name") << "t"
                                << "30" << ok + "\n64 : ミ😀"
                                << "2行目";
    // 99999999999 is beyond the 2147483647 that a signed 32-bit number can hold; it must be
    // refused and quoted, not wrapped into some other note.
    QTest::newRow("huge note") << "t"
                               << "30"
                               << "60 99999999999 : x"
                               << "「99999999999」";
    // Neither line is a chord: the first has notes but no colon and name, the second a name
    // without notes.
    QTest::newRow("no chord") << "t"
                              << "30"
                              << "60 64 67\nドミソ"
                              << "和音の行";
}

void TestAuthoringPages::refusedInputAddsNothing() {
    QFETCH(QString, title);
    QFETCH(QString, count);
    QFETCH(QString, lines);
    QFETCH(QString, mention);
    Fixture f;
    TForm1& w = f.Start();
    w.PageControl1->setCurrentIndex(EditorTab);
    // Taken once the window has started, so only what the click does can make a difference.
    const QByteArray before = f.MenuFile();
    f.Fill(title, count, lines);
    f.Click(f.Editor(), "ついか");
    // Exactly one message, which also makes errors[0] below valid.
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].contains(mention), qPrintable(f.errors[0]));
    // The one menu is the one there from the start.
    QCOMPARE(w.Stores().Menus().Count(), 1);
    QCOMPARE(f.EditorMenus()->count(), 1);
    QCOMPARE(f.MenuFile(), before);
    QCOMPARE(f.Title()->toPlainText(), title);  // nothing typed is lost
    QCOMPARE(f.Chords()->toPlainText(), lines);
}

void TestAuthoringPages::generators() {
    Fixture f;
    TForm1& w = f.Start();
    w.PageControl1->setCurrentIndex(4);
    f.Click(f.Helper(), "学習用和音");
    f.Click(f.Helper(), "CFGの転回形");
    f.Click(f.Helper(), "CFGの転回形");
    QStringList lines = Lines(Find<QPlainTextEdit>(f.Helper(), kMade));
    // The first button gives 7 lines and each press of the second adds 50: 7 + 50 + 50 = 107. The
    // same chord therefore stands at index 7 and again at 57, which shows that the second button
    // adds to the lines already there.
    QCOMPARE(lines.size(), 107);
    QCOMPARE(lines[0], QString("48, 52, 55, 60, 64, 67: C"));
    QCOMPARE(lines[7], QString("48, 52, 55: ドミソ"));
    QCOMPARE(lines[57], QString("48, 52, 55: ドミソ"));

    f.Click(f.Helper(), "たんおん");
    lines = Lines(Find<QPlainTextEdit>(f.Helper(), kMade));
    // The count falls from 107 to 36, so this button replaces the lines. A semitone apart, 36
    // notes ending at 83 begin at 48.
    QCOMPARE(lines.size(), 36);
    QCOMPARE(lines.back(), QString("83 : シ"));

    f.Click(f.Helper(), "わおんのとっぷ");
    lines = Lines(Find<QPlainTextEdit>(f.Helper(), kMade));
    QCOMPARE(lines.size(), 288);
    // The named note comes first and is the top one: the others lie 3 and 7 semitones below 48.
    QCOMPARE(lines[0], QString("48, 45, 41: ド"));
    f.Click(f.Helper(), "わおんのるーと");
    lines = Lines(Find<QPlainTextEdit>(f.Helper(), kMade));
    QCOMPARE(lines.size(), 288);
    // Here the named note is the lowest: the others lie 3 and 7 semitones above 48. The count is
    // again 288, so the earlier lines were replaced.
    QCOMPARE(lines[0], QString("48, 51, 55: ド"));

    // What a generator writes can be pasted into the editor as it is.
    w.PageControl1->setCurrentIndex(EditorTab);
    f.Fill("上のド", "10", Find<QPlainTextEdit>(f.Helper(), kMade)->toPlainText());
    f.Click(f.Editor(), "ついか");
    QCOMPARE(w.Stores().Menus().Menus(1).NumChords(), 288);
    // The last of the 288 chords, 83 with the notes 4 and 8 semitones above it, shows that the
    // whole text was read, down to its end.
    QCOMPARE(w.Stores().Menus().Menus(1).GetChords(287), (TChord{83, 87, 91}));
    QVERIFY(f.errors.isEmpty());
}

void TestAuthoringPages::majorChordFields() {
    Fixture f;
    TForm1& w = f.Start();
    w.PageControl1->setCurrentIndex(5);
    Find<QLineEdit>(f.Helper2(), "最低音")->setText("48");
    Find<QLineEdit>(f.Helper2(), "最高音")->setText("72");
    Find<QLineEdit>(f.Helper2(), "ルート")->setText("60");
    f.Click(f.Helper2(), "メジャーコード");
    // Root 60 gives 60, 64, 67 first, then the same three note names in other orders. No note
    // leaves the range 48 to 72, and the last chord reaches its upper end.
    QCOMPARE(Lines(Find<QPlainTextEdit>(f.Helper2(), kMade)),
             QStringList({"60, 64, 67: ド, ミ, ソ", "52, 55, 60: ミ, ソ, ド", "55, 60, 64: ソ, ド, ミ",
                          "64, 67, 72: ミ, ソ, ド"}));

    // A field that is not a number leaves the lines as they were.
    const QString before = Find<QPlainTextEdit>(f.Helper2(), kMade)->toPlainText();
    Find<QLineEdit>(f.Helper2(), "最高音")->setText("高い");
    f.Click(f.Helper2(), "メジャーコード");
    QCOMPARE(Find<QPlainTextEdit>(f.Helper2(), kMade)->toPlainText(), before);
    QCOMPARE(f.errors.size(), 1);
    // The message must name the field and quote what was typed in it.
    QVERIFY2(f.errors[0].contains("最高音") && f.errors[0].contains("「高い」"), qPrintable(f.errors[0]));

    // A highest note of 40 lies below the lowest of 48, so no chord fits. Unlike the refused field
    // above, this empties the box.
    Find<QLineEdit>(f.Helper2(), "最高音")->setText("40");
    f.Click(f.Helper2(), "メジャーコード");
    QCOMPARE(Find<QPlainTextEdit>(f.Helper2(), kMade)->toPlainText(), QString());
}

// The switch is matched without regard to case and may follow other arguments, but it needs
// exactly one hyphen.
void TestAuthoringPages::authoringSwitch_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("shown");
    QTest::newRow("lower") << QStringList{"-authoring"} << true;
    QTest::newRow("mixed") << QStringList{"-canning", "-AuthorinG"} << true;
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("double hyphen") << QStringList{"--authoring"} << false;
    QTest::newRow("no hyphen") << QStringList{"authoring"} << false;
}

void TestAuthoringPages::authoringSwitch() {
    QFETCH(QStringList, args);
    QFETCH(bool, shown);
    Fixture f;
    TForm1& w = f.Start(args);
    for (int i = 3; i < 6; ++i) QCOMPARE(w.PageControl1->isTabVisible(i), shown);
    w.PageControl1->setCurrentIndex(2);
    QTest::keyClick(w.PageControl1, Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab from the third tab goes on to the editor when it is shown; otherwise it passes over
    // the three hidden tabs and wraps round to the first.
    QCOMPARE(w.PageControl1->currentIndex(), shown ? 3 : 0);
    // Hidden tabs have nothing to click, so the rest applies to the shown ones.
    if (!shown) return;
    QTabBar* bar = w.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
    QCOMPARE(w.PageControl1->currentIndex(), 5);
}

// Supplies main() with an application object. The include after it is needed because the Q_OBJECT
// class is declared in a .cpp.
QTEST_MAIN(TestAuthoringPages)
#include "test_authoring_pages.moc"
