// The results page driven through its real widgets: offscreen, a temporary
// data folder holding a records.dat of known runs.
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
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "DailySeries.h"
#include "PageControl.h"
#include "ProgressChart.h"
#include "RecordingPort.h"
#include "AuthoringPages.h"
#include "Course.h"
#include "Cp932.h"
#include "FakeClock.h"
#include "LayoutCheck.h"
#include "PitchTest.h"
#include "ReportDialog.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "Unit1.h"

namespace {

TTrainingMenu MakeMenu(const char* title, const std::vector<const char*>& names) {
    TTrainingMenu m;
    m.SetText(Utf8ToCp932(title));
    for (size_t i = 0; i < names.size(); ++i) m.AddChord({60 + static_cast<int32_t>(i), 64}, Utf8ToCp932(names[i]));
    return m;
}

// A complete run: per question the chord asked and the answer given.
TTestRecord MakeRun(TTrainingMenu menu, const std::vector<std::pair<int, int>>& questions) {
    menu.SetLen(static_cast<int32_t>(questions.size()));
    TTestRecord rec;
    rec.SetMenu(menu);
    for (size_t q = 0; q < questions.size(); ++q) {
        rec.SetCorrects(static_cast<int32_t>(q), questions[q].first);
        rec.SetAnswers(static_cast<int32_t>(q), questions[q].second);
    }
    return rec;
}

TDateTime At(int day, int hour, int minute) { return EncodeDateTime({2013, 2, day, hour, minute, 0, 0}); }

const TTrainingMenu kAbc = MakeMenu("三和音", {"A", "B", "C"});

// Course runs of step 4 (0 red C-E-G, 1 yellow C-F-A, 2 blue B-D-G, 3 black
// A-C-F) before the fake clock's today, 2026-12-15: on the 1st one near
// confusion, yesterday black taken for blue twice (far) and red for yellow
// once (near), then a pitch test with one tone named wrong.
void WriteCourseRuns(const QString& path) {
    const auto step = CourseStepMenu(4);
    const auto run = [&](std::vector<std::pair<int, int>> mistakes) {
        TTestRecord r;
        r.SetMenu(*step);
        for (int32_t q = 0; q < r.NumRecords(); ++q) {
            const auto [asked, given] =
                q < static_cast<int32_t>(mistakes.size()) ? mistakes[static_cast<size_t>(q)] : std::pair{q % 4, q % 4};
            r.SetCorrects(q, asked);
            r.SetAnswers(q, given);
        }
        return r;
    };
    TRecordManager runs;
    runs.AddRecord(run({{1, 0}}), EncodeDateTime({2026, 12, 1, 18, 0, 0, 0}));
    runs.AddRecord(run({{3, 2}, {3, 2}, {0, 1}}), EncodeDateTime({2026, 12, 14, 18, 0, 0, 0}));
    const auto pitch = CreatePitchTestMenu();
    TTestRecord test;
    test.SetMenu(*pitch);
    for (int32_t q = 0; q < test.NumRecords(); ++q) {
        test.SetCorrects(q, q);
        test.SetAnswers(q, q == 0 ? 1 : q % 12);
    }
    runs.AddRecord(test, EncodeDateTime({2026, 12, 14, 18, 30, 0, 0}));
    runs.SaveToFile(path.toStdString());
}

QString PdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
}
const TTrainingMenu kXy = MakeMenu("二和音", {"X", "Y"});

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    std::function<void(const QString&)> onError;  // none: an error fails the test

    // Oldest first: abc, xy, abc (the newest). List lines show them newest first.
    Fixture() {
        QSettings(dir.filePath("config.ini"), QSettings::IniFormat).setValue("a/dev", "テスト用ポート");
        TRecordManager runs;
        runs.AddRecord(MakeRun(kAbc, {{0, 0}, {0, 1}, {1, 1}, {2, 0}}), At(3, 21, 5));
        runs.AddRecord(MakeRun(kXy, {{0, 0}, {1, 1}}), At(4, 0, 0));
        runs.AddRecord(MakeRun(kAbc, {{0, 0}, {0, 0}, {1, 0}, {2, 0}}), At(5, 9, 30));
        runs.SaveToFile(dir.filePath("records.dat").toStdString());
    }
    TForm1& Start(std::shared_ptr<TClock> clock = {}) {
        TForm1Options o;
        o.Clock = std::move(clock);
        o.DataDir = dir.path();
        o.Ports = std::make_unique<TRecordingPortService>();
        o.Seed = 1;
        o.ShowError = [this](const QString& t) {
            if (!onError) QFAIL(qPrintable(t));
            onError(t);
        };
        o.Beep = [] {};
        form = std::make_unique<TForm1>(std::move(o));
        form->show();
        form->FinishStartUp();
        form->Stores().Records();
        form->PageControl1->setCurrentIndex(2);
        return *form;
    }
    void Click(int line, Qt::KeyboardModifiers mods = {}) {
        QListView* list = form->ResultsPage->ListBox2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods,
                          list->visualRect(list->model()->index(line, 0)).center());
    }
    int Selected() const { return form->ResultsPage->ListBox2->selectionModel()->selectedRows().size(); }
    QString Cell(int col, int row) const {
        const QTableWidgetItem* item = form->ResultsPage->StringGrid1->item(row, col);
        return item ? item->text() : QString("<none>");
    }
    QStringList ListLines() const {
        QStringList lines;
        const QAbstractItemModel* m = form->ResultsPage->ListBox2->model();
        for (int i = 0; i < m->rowCount(); ++i) lines << m->index(i, 0).data().toString();
        return lines;
    }
    // The colour of a cell away from its centred text.
    QColor CellColour(int col, int row) const {
        QTableWidget* g = form->ResultsPage->StringGrid1;
        const QImage img = g->viewport()->grab().toImage();
        const QRect r = g->visualRect(g->model()->index(row, col));
        return img.pixelColor(r.left() + 4, r.top() + 4);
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
    QCOMPARE(w.ResultsPage->ListLegend->text(), QString("番号: 同じメニューの回"));
    // Before any selection a hint stands where the table will be.
    QVERIFY(w.ResultsPage->Hint->isVisible());
    QVERIFY(!w.ResultsPage->StringGrid1->isVisible());
    QCOMPARE(w.ResultsPage->ListBox2->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(f.Selected(), 0);
    QCOMPARE(w.ResultsPage->StringGrid1->columnCount(), 13);
    QCOMPARE(w.ResultsPage->StringGrid1->rowCount(), 14);
    QCOMPARE(w.ResultsPage->StringGrid1FixedCols, 1);
    QCOMPARE(w.ResultsPage->StringGrid1FixedRows, 1);
    QCOMPARE(f.Cell(0, 0), QString());
    QVERIFY(w.ResultsPage->Memo1->toPlainText().isEmpty());
}

void TestResultsPage::selectingRunsShowsTableAndComments() {
    Fixture f;
    TForm1& w = f.Start();
    f.Click(0);  // newest abc run: A asked twice (right), B once (answered A), C once (answered A)
    QCOMPARE(w.ResultsPage->StringGrid1->columnCount(), 5);
    QCOMPARE(w.ResultsPage->StringGrid1->rowCount(), 6);
    QCOMPARE(w.ResultsPage->StringGrid1FixedCols, 2);
    QCOMPARE(w.ResultsPage->StringGrid1FixedRows, 3);
    const struct {
        int col, row;
        const char* text;
    } one[] = {
        {0, 0, "回＼正"}, {2, 0, "A"},      {4, 0, "C"},    {0, 3, "A"},      {0, 5, "C"},   {2, 3, "2"},  {3, 3, "1"},
        {4, 3, "1"},      {3, 4, "0"},      {2, 1, "50%"},  {2, 2, "100%"},   {1, 3, "50%"}, {3, 2, "0%"}, {1, 4, "—"},
        {3, 1, "—"},      {1, 0, "的中率"}, {0, 1, "総合"}, {0, 2, "正答率"}, {1, 1, ""},
    };
    for (const auto& c : one) QCOMPARE(f.Cell(c.col, c.row), QString(c.text));
    QCOMPARE(w.ResultsPage->Memo1->toPlainText(),
             QString("全体の正答率: 50.00%\nAの正答率: 100.00%\nBの正答率: 0.00%\nCの正答率: 0.00%"));

    f.Click(2, Qt::ControlModifier);       // and the oldest abc run: the counts add up
    QCOMPARE(f.Cell(2, 3), QString("3"));  // A right 3 times
    QCOMPARE(f.Cell(2, 4), QString("1"));  // A answered B once
    QCOMPARE(f.Cell(3, 4), QString("1"));  // B right once
    QCOMPARE(f.Cell(4, 3), QString("2"));  // C answered A twice
    QVERIFY(w.ResultsPage->Memo1->toPlainText().startsWith("全体の正答率: 50.00%"));
}

void TestResultsPage::mixedMenusEmptyTheGrid() {
    Fixture f;
    TForm1& w = f.Start();
    f.Click(0);
    f.Click(1, Qt::ControlModifier);
    QCOMPARE(w.ResultsPage->Memo1->toPlainText(), QString("複数のメニューが混在"));
    // No table of one menu's runs stays up beside the message.
    QCOMPARE(w.ResultsPage->StringGrid1->columnCount(), 0);
    // Shift extends from the first line over the other menu too.
    f.Click(1);
    QCOMPARE(f.Cell(2, 0), QString("X"));
    f.Click(2, Qt::ShiftModifier);
    QCOMPARE(w.ResultsPage->Memo1->toPlainText(), QString("複数のメニューが混在"));
    QCOMPARE(w.ResultsPage->StringGrid1->columnCount(), 0);
}

void TestResultsPage::keyboardSelectionFollows() {
    Fixture f;
    TForm1& w = f.Start();
    f.Click(0);
    QTest::keyClick(w.ResultsPage->ListBox2, Qt::Key_Down);
    QCOMPARE(f.Selected(), 1);
    QCOMPARE(f.Cell(2, 0), QString("X"));
    QTest::keyClick(w.ResultsPage->ListBox2, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w.ResultsPage->Memo1->toPlainText(), QString("複数のメニューが混在"));
}

void TestResultsPage::addedRunRenumbersAndClearsSelection() {
    Fixture f;
    TForm1& w = f.Start();
    f.Click(0);
    const QString memo = w.ResultsPage->Memo1->toPlainText();
    w.Stores().Records().AddRecord(MakeRun(kXy, {{0, 1}, {1, 1}}), At(6, 8, 0));
    QCOMPARE(f.ListLines(), QStringList({"1: 2013/02/06 08:00:00  1/2 (50%)", "2: 2013/02/05 09:30:00  2/4 (50%)",
                                         "1: 2013/02/04  2/2 (100%)", "2: 2013/02/03 21:05:00  2/4 (50%)"}));
    QCOMPARE(f.Selected(), 0);
    // With the selection gone, so are its figures: the hint is back.
    QVERIFY(!memo.isEmpty());
    QVERIFY(w.ResultsPage->Memo1->toPlainText().isEmpty());
    QVERIFY(w.ResultsPage->Hint->isVisible());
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
    w.Stores().Records().AddRecord(MakeRun(twelve, {{0, 0}, {11, 11}}), At(7, 8, 0));
    f.Click(0);
    QCOMPARE(w.ResultsPage->StringGrid1->columnCount(), 14);
    QScrollBar* bar = w.ResultsPage->StringGrid1->horizontalScrollBar();
    QVERIFY(bar->maximum() > 2 * 80);
    const QColor white(255, 255, 255), blue(200, 200, 255);
    auto band = [&] {  // inside the second fixed column, on the first count row
        const QImage img = w.ResultsPage->StringGrid1->viewport()->grab().toImage();
        return img.pixelColor(80 + 4, 3 * 24 + 4);
    };
    const QColor heading = band();
    QVERIFY(heading != white && heading != blue);
    bar->setValue(bar->maximum());
    QCOMPARE(band(), heading);
    // The last column's diagonal cell has come into view beside the fixed columns.
    QScrollBar* down = w.ResultsPage->StringGrid1->verticalScrollBar();
    down->setValue(down->maximum());
    QCOMPARE(f.CellColour(13, 14), blue);
}

void TestResultsPage::anchoredControlsFollowTheWindow() {
    Fixture f;
    TForm1& w = f.Start();
    f.Click(0);
    QTRY_VERIFY(w.ResultsPage->StringGrid1->width() > 0);
    QWidget* chart = w.ResultsPage->Chart;
    const QRect grid = w.ResultsPage->StringGrid1->geometry(), list = w.ResultsPage->ListBox2->geometry(),
                memo = w.ResultsPage->Memo1->geometry(), plot = chart->geometry();
    // The chart and the table take what the window grows by; the list and the
    // accuracy lines keep their size at the bottom.
    w.resize(w.width() + 100, w.height() + 60);
    QTRY_VERIFY(w.ResultsPage->StringGrid1->width() == grid.width() + 100);
    QCOMPARE(chart->width(), plot.width() + 100);
    QVERIFY(chart->height() >= plot.height() && w.ResultsPage->StringGrid1->height() >= grid.height());
    QVERIFY(chart->height() + w.ResultsPage->StringGrid1->height() > plot.height() + grid.height());
    QCOMPARE(w.ResultsPage->ListBox2->geometry(), list.translated(0, 60));
    QCOMPARE(w.ResultsPage->Memo1->geometry(), memo.translated(0, 60));
}

void TestResultsPage::chartShowsTheHistorysDays() {
    Fixture f;
    TForm1& w = f.Start();
    TProgressChart* chart = w.ResultsPage->Chart;
    // The newest run's menu (abc) by default, over all days of the history.
    chart->RangeButtons->button(2)->click();
    const DailySeries& s = chart->Series();
    QCOMPARE(s.answerNames, (std::vector<std::string>{"A", "B", "C"}));
    QCOMPARE(s.days.size(), size_t(2));  // 3 and 5 February; the xy run is not of this menu
    QCOMPARE(s.days[0].answers, 4);
    QCOMPARE(s.days[0].right, 2);
    QCOMPARE(s.days[1].right, 2);
    QVERIFY(chart->Title->text().contains("三和音"));
    // Choosing a run of the other menu charts that menu.
    f.Click(1);
    QCOMPARE(chart->Series().answerNames, (std::vector<std::string>{"X", "Y"}));
    QCOMPARE(chart->Series().days.size(), size_t(1));
    // The week before today holds none of these old runs.
    chart->RangeButtons->button(0)->click();
    QVERIFY(chart->Series().days.empty());
}

void TestResultsPage::onlyASelectionChangeRebuildsThePage() {
    Fixture f;
    TForm1& w = f.Start();
    f.Click(0);
    QCOMPARE(f.Selected(), 1);
    // A mark on one item tells whether the table was made again.
    const auto marked = [&w] {
        const QTableWidgetItem* item = w.ResultsPage->StringGrid1->item(1, 2);
        return item && item->data(Qt::UserRole + 7).toBool();
    };
    QVERIFY(w.ResultsPage->StringGrid1->item(1, 2));
    w.ResultsPage->StringGrid1->item(1, 2)->setData(Qt::UserRole + 7, true);
    // Pressing and releasing on the line already selected, and keys that do
    // not move the selection, leave the table as it was.
    f.Click(0);
    QTest::keyClick(w.ResultsPage->ListBox2, Qt::Key_Up);
    QTest::keyClick(w.ResultsPage->ListBox2, Qt::Key_Shift);
    QVERIFY(marked());
    // Another line selected: the table is made again.
    f.Click(1);
    QVERIFY(!marked());
}

void TestResultsPage::confusionsUnderTheTableNameTheirKind() {
    Fixture f;
    WriteCourseRuns(f.dir.filePath("records.dat"));
    const auto clock = std::make_shared<TFakeClock>();  // 2026-12-15 10:00
    TForm1& w = f.Start(clock);
    TResultsPage& page = *w.ResultsPage;
    // Nothing selected: no confusions, but the last 7 days' line: 2 of the 3 mistakes are far.
    QVERIFY(!page.ConfusionLabel->isVisible());
    const QString far =
        "この7日間の間違いの 67% が遠い取り違え（高低で聞いている）です（3回中 2回）。先生に伝えましょう。";
    QVERIFY(page.FarLabel->isVisible());
    QCOMPARE(page.FarLabel->text(), far);

    f.Click(1);  // yesterday's course run
    QVERIFY(page.ConfusionLabel->isVisible());
    QCOMPARE(page.ConfusionLabel->text(), QString("よくある取り違え:\n"
                                                  "ラドファ3 と シレソ3: 2回 遠い（高低で聞いている）\n"
                                                  "ドミソ4 と ドファラ4: 1回 近い"));
    // The confusions and the far line beside the run list: within reach on a small screen.
    w.resize(800, 552);
    QApplication::processEvents();
    QCOMPARE(w.size(), QSize(800, 552));
    const QStringList problems = LayoutCheck::Problems(&page);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    // Both course runs, walked from the top line: the near pair met twice, after the far one.
    f.Click(2, Qt::ShiftModifier);
    QCOMPARE(page.ConfusionLabel->text().split('\n').value(2), QString("ドミソ4 と ドファラ4: 2回 近い"));
    // The pitch test's tones have no kind; a run without mistakes says so.
    f.Click(0);
    QCOMPARE(page.ConfusionLabel->text(), QString("よくある取り違え:\nド と ド♯: 1回"));

    // Eight days on, the far mistakes are older than a week: the line goes at midnight.
    clock->Advance(int64_t{8} * 24 * 3600 * 1000);
    QVERIFY(!page.FarLabel->isVisible());
    QCOMPARE(page.ConfusionLabel->text(), QString("よくある取り違え:\nド と ド♯: 1回"));
}

void TestResultsPage::practiceRecordIsSavedAndPrinted() {
    Fixture f;
    WriteCourseRuns(f.dir.filePath("records.dat"));
    const auto clock = std::make_shared<TFakeClock>();
    TForm1& w = f.Start(clock);
    QCOMPARE(w.ResultsPage->ReportButton->text(), QString("練習記録を作る"));
    w.ResultsPage->ReportButton->click();
    TReportDialog* dialog = w.ResultsPage->ReportDialog;
    QVERIFY(dialog && dialog->isVisible());
    // The system's dialogs are not shown: the file and the printer come from here.
    QString suggested;
    const QString pdf = f.dir.filePath("record.pdf");
    dialog->AskPdfFile = [&](const QString& s) {
        suggested = s;
        return pdf;
    };
    dialog->ThisWeekButton->click();  // Monday 14th to Tuesday 15th
    dialog->SaveButton->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(suggested.endsWith(QString("練習記録 — %1 2026-12-15.pdf").arg(kFirstLearnerName)));
    const QString saved = PdfText(pdf);
    QVERIFY2(saved.contains(QString("練習記録 — %1").arg(kFirstLearnerName)), qPrintable(saved));
    QVERIFY2(saved.contains("期間: 2026-12-14 〜 2026-12-15（2日）"), qPrintable(saved));
    QVERIFY2(saved.contains("ラドファ3 シレソ3 2 遠い（高低で聞いている）"), qPrintable(saved));

    // Two dates that make no period: said, and nothing asked or written.
    w.ResultsPage->ReportButton->click();
    bool asked = false;
    dialog->AskPrinter = [&](QPrinter&) { return asked = true; };
    QString error;
    f.onError = [&](const QString& t) { error = t; };
    dialog->FromEdit->setDate(QDate(2026, 12, 10));
    dialog->ToEdit->setDate(QDate(2026, 12, 1));
    QVERIFY(dialog->DatesButton->isChecked());
    dialog->PrintButton->click();
    QCOMPARE(error, QString("終わりの日が始めの日より前です。"));
    QVERIFY(!asked);

    // Printed: here to a PDF printer, as the print dialog would set it up.
    const QString printed = f.dir.filePath("printed.pdf");
    dialog->AskPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    dialog->FromEdit->setDate(QDate(2026, 11, 30));
    dialog->PrintButton->click();
    QVERIFY(!dialog->isVisible());
    const QString text = PdfText(printed);
    QVERIFY2(text.contains("期間: 2026-11-30 〜 2026-12-01（2日）"), qPrintable(text));
    QVERIFY2(text.contains("ドファラ4 ドミソ4 1 近い"), qPrintable(text));
}

QTEST_MAIN(TestResultsPage)
#include "test_results_page.moc"
