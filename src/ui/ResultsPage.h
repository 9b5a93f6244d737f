#pragma once
// The results page: the list of stored runs, the score table of the selected
// runs and their accuracy lines. What is shown comes from ScoreBoard.h; the
// handlers here only read the controls and copy texts into them.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "PageContext.h"

class QLabel;
class QListView;
class TPitchChart;
class TPracticeCalendarView;
class TProgressChart;
class QPainter;
class QPlainTextEdit;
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
    void StringGrid1DrawCell(QPainter* painter, int ACol, int ARow, const QRect& Rect);
    // Copies every cell text and the fixed counts into StringGrid1.
    void ShowGrid(const GridText& g);
    // Selects the newest run (the list's first line) and shows its table.
    void SelectNewestRun();
    // Says that the records are still being read.
    void ShowLoading();
    void ShowSyncNote(const QString& text);
    void Guarded(const std::function<void()>& handler);

private:
    std::vector<int32_t> SelectedLines() const;
    TPageContext& FContext;
    bool FLoading = false;
};
