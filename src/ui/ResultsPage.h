#pragma once
// The results page: the list of stored runs, the score table of the selected
// runs and their accuracy lines. What is shown comes from ScoreBoard.h; the
// handlers here only read the controls and copy texts into them.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "Notify.h"
#include "PageContext.h"

class QBoxLayout;
class QLabel;
class QListView;
class TPitchChart;
class TPracticeCalendarView;
class TProgressChart;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class TReportDialog;
class QRect;
class QTableWidget;
struct GridText;

class TResultsPage : public QWidget {
    Q_OBJECT

public:
    explicit TResultsPage(TPageContext& context);

    TProgressChart* Chart = nullptr;    // accuracy and answers per day of the chosen menu
    TPitchChart* PitchChart = nullptr;  // in the chart's place for the single-tone pitch test
    QTableWidget* StringGrid1 = nullptr;
    QLabel* Hint = nullptr;         // in place of the grid until runs are selected
    QLabel* ListLegend = nullptr;   // what the run list's numbers are
    QListView* ListBox2 = nullptr;  // lines made as they are shown: the history can be long
    QPlainTextEdit* Memo1 = nullptr;
    // The days practised over the last months, and the streak beside them.
    TPracticeCalendarView* Calendar = nullptr;
    QLabel* StreakLabel = nullptr;
    // Under the table: the selection's most frequent confusions with their
    // kinds, the line for the family when far ones have grown common, and
    // the practice record for the teacher.
    QLabel* ConfusionLabel = nullptr;
    QLabel* FarLabel = nullptr;
    QPushButton* ReportButton = nullptr;
    TReportDialog* ReportDialog = nullptr;  // made at the first press
    // What another computer's files brought, said once (hidden when empty).
    QLabel* SyncNote = nullptr;
    // The grid's fixed rows and columns (headings and rates), which Qt's table
    // does not know: they are ordinary cells drawn like headings.
    int StringGrid1FixedCols = 1;
    int StringGrid1FixedRows = 1;

    void UpdateRecords();
    // The chart of the selection's menu (the newest run's when nothing is selected).
    void ShowChart();
    void ManagerChange(void* Sender);
    // The calendar and the streak up to today (also on a new day, or a new goal).
    void ShowCalendar();
    // The confusion lines of the selected runs and the far line of the last days.
    void ShowConfusions(const std::vector<int32_t>& runs);
    void OpenReportDialog();
    void StringGrid1DrawCell(QPainter* painter, int ACol, int ARow, const QRect& Rect);
    // Copies every cell text and the fixed counts into StringGrid1.
    void ShowGrid(const GridText& g);
    // Selects the newest run (the list's first line) and shows its table.
    void SelectNewestRun();
    // Says that the records are still being read.
    void ShowLoading();
    void Guarded(const std::function<void()>& handler);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    std::vector<int32_t> SelectedLines() const;
    // Another learner's stores are open (or the page is new).
    void LearnerOpened();
    // What another computer's files brought, in one line over the chart.
    void ShowSyncNews(const TSyncNews& news);
    // Where the page is short, the run list and the accuracy lines before the table.
    void FitLists();
    TPageContext& FContext;
    TSubscriptions FListening;
    bool FLoading = false;
    std::vector<int32_t> FSelectedRuns;
    QBoxLayout* FBottomRow = nullptr;  // the run list and the accuracy lines
};
