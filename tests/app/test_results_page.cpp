// The results page driven through its real widgets: offscreen, a temporary
// data folder holding a records.dat of known runs, a clock moved by hand.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include "Course.h"
#include "Cp932.h"
#include "LayoutCheck.h"
#include "answered_run.h"
#include "DailySeries.h"
#include "PitchTest.h"
#include "ProgressChart.h"
#include "ReportDialog.h"
#include "ResultsPage.h"
#include "Unit1.h"
#include "window_rig.h"

namespace {

TTrainingMenu MakeMenu(const char* title, const std::vector<const char*>& names) {
    TTrainingMenu m;
    m.SetText(Utf8ToCp932(title));
    for (size_t i = 0; i < names.size(); ++i) m.AddChord({60 + static_cast<int32_t>(i), 64}, Utf8ToCp932(names[i]));
    return m;
}

TDateTime At(int day, int hour, int minute) { return EncodeDateTime({2013, 2, day, hour, minute, 0, 0}); }

const TTrainingMenu kAbc = MakeMenu("三和音", {"A", "B", "C"});
const TTrainingMenu kXy = MakeMenu("二和音", {"X", "Y"});

// Course runs of step 4 (0 red C-E-G, 1 yellow C-F-A, 2 blue B-D-G, 3 black
// A-C-F) before the fake clock's today, 2026-12-15: on the 1st one near
// confusion, yesterday black taken for blue twice (far) and red for yellow
// once (near), then a pitch test with one tone named wrong.
void WriteCourseRuns(const QString& path) {
    const auto step = CourseStepMenu(4);
    const auto run = [&](std::vector<TAsked> asked) {
        for (int32_t q = static_cast<int32_t>(asked.size()); q < step->Len(); ++q) asked.push_back({q % 4, q % 4});
        return AnsweredRun(*step, asked);
    };
    TRecordManager runs;
    runs.AddRecord(run({{1, 0}}), EncodeDateTime({2026, 12, 1, 18, 0, 0, 0}));
    runs.AddRecord(run({{3, 2}, {3, 2}, {0, 1}}), EncodeDateTime({2026, 12, 14, 18, 0, 0, 0}));
    std::vector<TAsked> tones;
    for (int32_t q = 0; q < kPitchTestTones; ++q) tones.push_back({q, q == 0 ? 1 : q % 12});
    runs.AddRecord(AnsweredRun(*CreatePitchTestMenu(), tones), EncodeDateTime({2026, 12, 14, 18, 30, 0, 0}));
    runs.SaveToFile(path.toStdString());
}

// A PDF's text as poppler reads it, its runs of blanks made one.
QString PdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
}

// A window over a records.dat of known runs, oldest first: abc, xy, abc (the
// newest); the list shows them newest first. Started on the results page,
// the history read.
const QString kHint = "記録を選ぶと成績表が出ます";

struct Fixture : TWindowRig {
    Fixture() {
        errorsFail = true;
        TRecordManager runs;
        runs.AddRecord(AnsweredRun(kAbc, {{0, 0}, {0, 1}, {1, 1}, {2, 0}}, {.OnlyListed = true}), At(3, 21, 5));
        runs.AddRecord(AnsweredRun(kXy, {{0, 0}, {1, 1}}, {.OnlyListed = true}), At(4, 0, 0));
        runs.AddRecord(AnsweredRun(kAbc, {{0, 0}, {0, 0}, {1, 0}, {2, 0}}, {.OnlyListed = true}), At(5, 9, 30));
        runs.SaveToFile(File("records.dat").toStdString());
    }
    TForm1& Start() {
        TForm1& w = TWindowRig::Start({.Tab = "成績"});
        w.Stores().Records();
        QCoreApplication::processEvents();
        return w;
    }
    QListView* List() const { return Find<QListView>(form->ResultsPage, "テストの記録"); }
    QTableWidget* Grid() const { return Find<QTableWidget>(form->ResultsPage, "成績表"); }
    QString Scores() const { return Find<QPlainTextEdit>(form->ResultsPage, "正答率")->toPlainText(); }
    using TWindowRig::Click;
    // A line of the run list clicked.
    void Click(int line, Qt::KeyboardModifiers mods = {}) {
        QListView* list = List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods,
                          list->visualRect(list->model()->index(line, 0)).center());
    }
    int Selected() const { return List()->selectionModel()->selectedRows().size(); }
    QString Cell(int col, int row) const {
        const QTableWidgetItem* item = Grid()->item(row, col);
        return item ? item->text() : QString("<none>");
    }
    QStringList ListLines() const {
        QStringList lines;
        const QAbstractItemModel* m = List()->model();
        for (int i = 0; i < m->rowCount(); ++i) lines << m->index(i, 0).data().toString();
        return lines;
    }
    // The colour of a cell away from its centred text.
    QColor CellColour(int col, int row) const {
        QTableWidget* g = Grid();
        const QImage img = g->viewport()->grab().toImage();
        const QRect r = g->visualRect(g->model()->index(row, col));
        return img.pixelColor(r.left() + 4, r.top() + 4);
    }
    // A cell drawn as a heading: the fixed rows and columns, and the rates.
    bool Heading(int col, int row) const {
        const QColor c = CellColour(col, row);
        return c != QColor(255, 255, 255) && c != QColor(200, 200, 255);
    }
};

}  // namespace

class TestResultsPage : public QObject {
    Q_OBJECT

private slots:
    void startShowsRunsAndDesignLayout();
    void selectingRunsShowsTableAndComments();
    void mixedMenusEmptyTheGrid();
    void keyboardSelectionFollows();
    void addedRunRenumbersAndClearsSelection();
    void cellColours();
    void fixedCellsStayWhileScrolling();
    void anchoredControlsFollowTheWindow();
    void chartShowsTheHistorysDays();
    void onlyASelectionChangeRebuildsThePage();
    void confusionsUnderTheTableNameTheirKind();
    void practiceRecordIsSavedAndPrinted();
};

void TestResultsPage::startShowsRunsAndDesignLayout() {
    Fixture f;
    TForm1& w = f.Start();
    QCOMPARE(f.ListLines(), QStringList({"1: 2013/02/05 09:30:00  2/4 (50%)", "2: 2013/02/04  2/2 (100%)",
                                         "1: 2013/02/03 21:05:00  2/4 (50%)"}));
    QVERIFY(Find<QLabel>(w.ResultsPage, "番号: 同じメニューの回")->isVisible());
    // Before any selection a hint stands where the table will be.
    QVERIFY(Find<QLabel>(w.ResultsPage, kHint)->isVisible());
    QVERIFY(!f.Grid()->isVisible());
    QCOMPARE(f.List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(f.Selected(), 0);
    QCOMPARE(f.Grid()->columnCount(), 13);
    QCOMPARE(f.Grid()->rowCount(), 14);
    // One fixed column and one fixed row.
    QVERIFY(f.Heading(0, 2) && !f.Heading(1, 2));
    QVERIFY(f.Heading(2, 0) && !f.Heading(2, 1));
    QCOMPARE(f.Cell(0, 0), QString());
    QVERIFY(f.Scores().isEmpty());
}

void TestResultsPage::selectingRunsShowsTableAndComments() {
    Fixture f;
    f.Start();
    f.Click(0);  // newest abc run: A asked twice (right), B once (answered A), C once (answered A)
    QCOMPARE(f.Grid()->columnCount(), 5);
    QCOMPARE(f.Grid()->rowCount(), 6);
    // Two fixed columns (the names, the rates) and three fixed rows (the names, 総合, 正答率).
    QVERIFY(f.Heading(1, 3) && !f.Heading(2, 3));
    QVERIFY(f.Heading(4, 2) && !f.Heading(4, 3));
    const struct {
        int col, row;
        const char* text;
    } one[] = {
        {0, 0, "回＼正"}, {2, 0, "A"},      {4, 0, "C"},    {0, 3, "A"},      {0, 5, "C"},   {2, 3, "2"},  {3, 3, "1"},
        {4, 3, "1"},      {3, 4, "0"},      {2, 1, "50%"},  {2, 2, "100%"},   {1, 3, "50%"}, {3, 2, "0%"}, {1, 4, "—"},
        {3, 1, "—"},      {1, 0, "的中率"}, {0, 1, "総合"}, {0, 2, "正答率"}, {1, 1, ""},
    };
    for (const auto& c : one) QCOMPARE(f.Cell(c.col, c.row), QString(c.text));
    QCOMPARE(f.Scores(), QString("全体の正答率: 50.00%\nAの正答率: 100.00%\nBの正答率: 0.00%\nCの正答率: 0.00%"));

    f.Click(2, Qt::ControlModifier);       // and the oldest abc run: the counts add up
    QCOMPARE(f.Cell(2, 3), QString("3"));  // A right 3 times
    QCOMPARE(f.Cell(2, 4), QString("1"));  // A answered B once
    QCOMPARE(f.Cell(3, 4), QString("1"));  // B right once
    QCOMPARE(f.Cell(4, 3), QString("2"));  // C answered A twice
    QVERIFY(f.Scores().startsWith("全体の正答率: 50.00%"));
}

void TestResultsPage::mixedMenusEmptyTheGrid() {
    Fixture f;
    f.Start();
    f.Click(0);
    f.Click(1, Qt::ControlModifier);
    QCOMPARE(f.Scores(), QString("複数のメニューが混在"));
    // No table of one menu's runs stays up beside the message.
    QCOMPARE(f.Grid()->columnCount(), 0);
    // Shift extends from the first line over the other menu too.
    f.Click(1);
    QCOMPARE(f.Cell(2, 0), QString("X"));
    f.Click(2, Qt::ShiftModifier);
    QCOMPARE(f.Scores(), QString("複数のメニューが混在"));
    QCOMPARE(f.Grid()->columnCount(), 0);
}

void TestResultsPage::keyboardSelectionFollows() {
    Fixture f;
    f.Start();
    f.Click(0);
    QTest::keyClick(f.List(), Qt::Key_Down);
    QCOMPARE(f.Selected(), 1);
    QCOMPARE(f.Cell(2, 0), QString("X"));
    QTest::keyClick(f.List(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Scores(), QString("複数のメニューが混在"));
}

void TestResultsPage::addedRunRenumbersAndClearsSelection() {
    Fixture f;
    TForm1& w = f.Start();
    f.Click(0);
    const QString memo = f.Scores();
    w.Stores().Records().AddRecord(AnsweredRun(kXy, {{0, 1}, {1, 1}}, {.OnlyListed = true}), At(6, 8, 0));
    QCOMPARE(f.ListLines(), QStringList({"1: 2013/02/06 08:00:00  1/2 (50%)", "2: 2013/02/05 09:30:00  2/4 (50%)",
                                         "1: 2013/02/04  2/2 (100%)", "2: 2013/02/03 21:05:00  2/4 (50%)"}));
    QCOMPARE(f.Selected(), 0);
    // With the selection gone, so are its figures: the hint is back.
    QVERIFY(!memo.isEmpty());
    QVERIFY(f.Scores().isEmpty());
    QVERIFY(Find<QLabel>(w.ResultsPage, kHint)->isVisible());
}

void TestResultsPage::cellColours() {
    Fixture f;
    TForm1& w = f.Start();
    const QColor blue(200, 200, 255), white(255, 255, 255);
    // The design layout already marks row = column + 1.
    QCOMPARE(f.CellColour(1, 2), blue);
    QCOMPARE(f.CellColour(2, 2), white);
    QVERIFY(f.CellColour(0, 0) != white && f.CellColour(0, 0) != blue);  // a heading
    f.Click(0);
    QCOMPARE(f.CellColour(2, 3), blue);
    QCOMPARE(f.CellColour(4, 5), blue);
    QCOMPARE(f.CellColour(3, 3), white);
    QCOMPARE(f.CellColour(2, 4), white);
    QVERIFY(f.CellColour(2, 1) != white && f.CellColour(2, 1) != blue);  // a rate, drawn as a heading
    QVERIFY(f.CellColour(1, 2) != blue);
    Q_UNUSED(w);
}

void TestResultsPage::fixedCellsStayWhileScrolling() {
    Fixture f;
    TForm1& w = f.Start();
    const TTrainingMenu twelve = MakeMenu("十二", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
    w.Stores().Records().AddRecord(AnsweredRun(twelve, {{0, 0}, {11, 11}}, {.OnlyListed = true}), At(7, 8, 0));
    f.Click(0);
    QCOMPARE(f.Grid()->columnCount(), 14);
    QScrollBar* bar = f.Grid()->horizontalScrollBar();
    QVERIFY(bar->maximum() > 2 * 80);
    const QColor white(255, 255, 255), blue(200, 200, 255);
    auto band = [&] {  // inside the second fixed column, on the first count row
        const QImage img = f.Grid()->viewport()->grab().toImage();
        return img.pixelColor(80 + 4, 3 * 24 + 4);
    };
    const QColor heading = band();
    QVERIFY(heading != white && heading != blue);
    bar->setValue(bar->maximum());
    QCOMPARE(band(), heading);
    // The last column's diagonal cell has come into view beside the fixed columns.
    QScrollBar* down = f.Grid()->verticalScrollBar();
    down->setValue(down->maximum());
    QCOMPARE(f.CellColour(13, 14), blue);
}

void TestResultsPage::anchoredControlsFollowTheWindow() {
    Fixture f;
    TForm1& w = f.Start();
    f.Click(0);
    // Laid out by the event loop, without waiting.
    QVERIFY(f.Until([&] { return f.Grid()->width() > 0; }, 0));
    QWidget* chart = Find<TProgressChart>(w.ResultsPage);
    QWidget* scores = Find<QPlainTextEdit>(w.ResultsPage, "正答率");
    const QRect grid = f.Grid()->geometry(), list = f.List()->geometry(), memo = scores->geometry(),
                plot = chart->geometry();
    // The chart and the table take what the window grows by; the list and the
    // accuracy lines keep their size at the bottom.
    w.resize(w.width() + 100, w.height() + 60);
    QVERIFY(f.Until([&] { return f.Grid()->width() == grid.width() + 100; }, 0));
    QCOMPARE(chart->width(), plot.width() + 100);
    QVERIFY(chart->height() >= plot.height() && f.Grid()->height() >= grid.height());
    QVERIFY(chart->height() + f.Grid()->height() > plot.height() + grid.height());
    QCOMPARE(f.List()->geometry(), list.translated(0, 60));
    QCOMPARE(scores->geometry(), memo.translated(0, 60));
}

void TestResultsPage::chartShowsTheHistorysDays() {
    Fixture f;
    TForm1& w = f.Start();
    auto* chart = Find<TProgressChart>(w.ResultsPage);
    // The newest run's menu (abc) by default, over all days of the history.
    f.Click(chart, "すべて");
    const DailySeries& s = chart->Series();
    QCOMPARE(s.answerNames, (std::vector<std::string>{"A", "B", "C"}));
    QCOMPARE(s.days.size(), size_t(2));  // 3 and 5 February; the xy run is not of this menu
    QCOMPARE(s.days[0].answers, 4);
    QCOMPARE(s.days[0].right, 2);
    QCOMPARE(s.days[1].right, 2);
    QVERIFY(Find<QLabel>(chart, "正答率の移り変わり: 三和音")->isVisible());
    // Choosing a run of the other menu charts that menu.
    f.Click(1);
    QCOMPARE(chart->Series().answerNames, (std::vector<std::string>{"X", "Y"}));
    QCOMPARE(chart->Series().days.size(), size_t(1));
    // The week before today holds none of these old runs.
    f.Click(chart, "7日");
    QVERIFY(chart->Series().days.empty());
}

void TestResultsPage::onlyASelectionChangeRebuildsThePage() {
    Fixture f;
    f.Start();
    f.Click(0);
    QCOMPARE(f.Selected(), 1);
    // A mark on one item tells whether the table was made again.
    const auto marked = [&f] {
        const QTableWidgetItem* item = f.Grid()->item(1, 2);
        return item && item->data(Qt::UserRole + 7).toBool();
    };
    QVERIFY(f.Grid()->item(1, 2));
    f.Grid()->item(1, 2)->setData(Qt::UserRole + 7, true);
    // Pressing and releasing on the line already selected, and keys that do
    // not move the selection, leave the table as it was.
    f.Click(0);
    QTest::keyClick(f.List(), Qt::Key_Up);
    QTest::keyClick(f.List(), Qt::Key_Shift);
    QVERIFY(marked());
    // Another line selected: the table is made again.
    f.Click(1);
    QVERIFY(!marked());
}

void TestResultsPage::confusionsUnderTheTableNameTheirKind() {
    Fixture f;
    WriteCourseRuns(f.File("records.dat"));
    TForm1& w = f.Start();  // the clock at 2026-12-15 10:00
    auto* confusions = Find<QLabel>(w.ResultsPage, "よくある取り違え");
    auto* farLine = Find<QLabel>(w.ResultsPage, "遠い取り違え");
    // Nothing selected: no confusions, but the last 7 days' line: 2 of the 3 mistakes are far.
    QVERIFY(!confusions->isVisible());
    const QString far =
        "この7日間の間違いの 67% が遠い取り違え（高低で聞いている）です（3回中 2回）。先生に伝えましょう。";
    QVERIFY(farLine->isVisible());
    QCOMPARE(farLine->text(), far);

    f.Click(1);  // yesterday's course run
    QVERIFY(confusions->isVisible());
    QCOMPARE(confusions->text(), QString("よくある取り違え:\n"
                                         "ラドファ3 と シレソ3: 2回 遠い（高低で聞いている）\n"
                                         "ドミソ4 と ドファラ4: 1回 近い"));
    // The confusions and the far line beside the run list: within reach on a small screen.
    w.resize(800, 552);
    QApplication::processEvents();
    QCOMPARE(w.size(), QSize(800, 552));
    const QStringList problems = LayoutCheck::Problems(w.ResultsPage);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    // Both course runs, walked from the top line: the near pair met twice, after the far one.
    f.Click(2, Qt::ShiftModifier);
    QCOMPARE(confusions->text().split('\n').value(2), QString("ドミソ4 と ドファラ4: 2回 近い"));
    // The pitch test's tones have no kind; a run without mistakes says so.
    f.Click(0);
    QCOMPARE(confusions->text(), QString("よくある取り違え:\nド と ド♯: 1回"));

    // Eight days on, the far mistakes are older than a week: the line goes at midnight.
    f.clock->Advance(int64_t{8} * 24 * 3600 * 1000);
    QVERIFY(!farLine->isVisible());
    QCOMPARE(confusions->text(), QString("よくある取り違え:\nド と ド♯: 1回"));
}

void TestResultsPage::practiceRecordIsSavedAndPrinted() {
    Fixture f;
    WriteCourseRuns(f.File("records.dat"));
    TForm1& w = f.Start();
    f.Click(w.ResultsPage, "練習記録を作る");
    auto* dialog = Find<TReportDialog>(w.ResultsPage);
    QVERIFY(dialog->isVisible());
    // The system's dialogs are not shown: the file and the printer come from here.
    QString suggested;
    const QString pdf = f.File("record.pdf");
    dialog->AskPdfFile = [&](const QString& s) {
        suggested = s;
        return pdf;
    };
    f.Click(dialog, "今週");  // Monday 14th to Tuesday 15th
    f.Click(dialog, "PDFとして保存…");
    QVERIFY(!dialog->isVisible());
    QVERIFY(suggested.endsWith(QString("練習記録 — %1 2026-12-15.pdf").arg(kFirstLearnerName)));
    const QString saved = PdfText(pdf);
    QVERIFY2(saved.contains(QString("練習記録 — %1").arg(kFirstLearnerName)), qPrintable(saved));
    QVERIFY2(saved.contains("期間: 2026-12-14 〜 2026-12-15（2日）"), qPrintable(saved));
    QVERIFY2(saved.contains("ラドファ3 シレソ3 2 遠い（高低で聞いている）"), qPrintable(saved));

    // Two dates that make no period: said, and nothing asked or written.
    f.Click(w.ResultsPage, "練習記録を作る");
    bool asked = false;
    dialog->AskPrinter = [&](QPrinter&) { return asked = true; };
    f.errorsFail = false;
    auto* from = Find<QDateEdit>(dialog, "始めの日");
    from->setDate(QDate(2026, 12, 10));
    Find<QDateEdit>(dialog, "終わりの日")->setDate(QDate(2026, 12, 1));
    QVERIFY(Find<QRadioButton>(dialog, "期間を指定:")->isChecked());
    f.Click(dialog, "印刷…");
    QCOMPARE(f.errors, QStringList{"終わりの日が始めの日より前です。"});
    QVERIFY(!asked);

    // Printed: here to a PDF printer, as the print dialog would set it up.
    const QString printed = f.File("printed.pdf");
    dialog->AskPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    from->setDate(QDate(2026, 11, 30));
    f.Click(dialog, "印刷…");
    QVERIFY(!dialog->isVisible());
    const QString text = PdfText(printed);
    QVERIFY2(text.contains("期間: 2026-11-30 〜 2026-12-01（2日）"), qPrintable(text));
    QVERIFY2(text.contains("ドファラ4 ドミソ4 1 近い"), qPrintable(text));
}

QTEST_MAIN(TestResultsPage)
#include "test_results_page.moc"
