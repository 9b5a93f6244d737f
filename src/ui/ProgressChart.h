#pragma once
// The results page's chart of progress: accuracy per day (overall, and per
// answer as lines that can be switched on and off by their legend entries)
// over answers per day as bars, for the last 7 or 30 days or all of them.
// What it shows comes from DailySeries.h; it only draws.
#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

#include "DailySeries.h"

class QButtonGroup;
class QChart;
class QChartView;
class QLabel;
class QListWidget;
class QListWidgetItem;

class TProgressChart : public QWidget {
    Q_OBJECT

public:
    explicit TProgressChart(QWidget* parent = nullptr);

    // Draws the series; colours per answer (invalid: the chart's own). The
    // week and month ranges end with today's day.
    void Show(const DailySeries& series, const std::vector<QColor>& colours, const QString& title, TDateTime today);
    DailyRange Range() const { return FRange; }
    // Called when the user picks another range.
    std::function<void()> OnRangeChange;

    QChartView* View = nullptr;
    QLabel* Title = nullptr;
    // One entry a line, beside the chart; a click switches its line off and on.
    QListWidget* Legend = nullptr;
    QButtonGroup* RangeButtons = nullptr;
    // The figures drawn last (for hover texts and tests).
    const DailySeries& Series() const { return FSeries; }

private:
    QChart* NewChart();
    void ShowLegend();
    void SwitchLine(QListWidgetItem* item);
    void Hovered(int answer, const QPointF& point, bool state);
    DailySeries FSeries;
    DailyRange FRange = DailyRange::Month;
};
