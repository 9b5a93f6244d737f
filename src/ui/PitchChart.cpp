/*
 * Draws the history of pitch tests as points over two level lines, the chance level and the mark
 * to reach. Show turns the history into FPoints, takes the time range from them and builds a whole
 * new chart, which then replaces the one in View. Nothing of the old chart is reused, so Show may
 * be called any number of times.
 */
#include "PitchChart.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLabel>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "DateTime.h"
#include "UiText.h"

namespace {

// The date's parts are read as local time, and fractions of a second are dropped.
qint64 LocalMs(TDateTime t) {
    const TDateTimeParts p = DecodeDateTime(t);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second)).toMSecsSinceEpoch();
}

constexpr qint64 kDayMs = 86'400'000;

}  // namespace

TPitchChart::TPitchChart(QWidget* parent) : QWidget(parent) {
    Title = new QLabel(tr("単音テストの音名の正答率"), this);
    View = new QChartView(this);
    View->setMinimumHeight(160);
    View->setAccessibleName(tr("単音テストの移り変わり"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Reached = new QLabel(UiTx("PitchTest", kAbsolutePitchText), this);
    Reached->setStyleSheet("color: #1e7a1e; font-weight: bold;");
    Reached->hide();
    auto* head = new QHBoxLayout;
    head->addWidget(Title);
    head->addWidget(Reached);
    head->addStretch(1);
    layout->addLayout(head);
    layout->addWidget(View, 1);
}

void TPitchChart::Show(const std::vector<TPitchTestPoint>& history) {
    FPoints.clear();
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* tests = new QScatterSeries;
    tests->setName(tr("単音テスト"));
    tests->setMarkerSize(9);
    for (const TPitchTestPoint& p : history) {
        const long double ratio = p.Figures.RightRatio();
        // A negative ratio gives no point, so Points() can be shorter than the history.
        if (ratio < 0) continue;
        FPoints.emplace_back(static_cast<qreal>(LocalMs(p.Date)), static_cast<qreal>(ratio * 100));
    }
    for (const QPointF& p : FPoints) tests->append(p);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The first and last points bound the axis, so the history must come oldest first. Without
    // points it runs from eight days ago to tomorrow, counting the day added at each end.
    const qint64 first = FPoints.empty() ? now - 7 * kDayMs : static_cast<qint64>(FPoints.front().x());
    const qint64 last = FPoints.empty() ? now : static_cast<qint64>(FPoints.back().x());
    auto* chance = new QLineSeries;
    chance->setName(tr("偶然 %1 %").arg(kPitchChanceRight * 100, 0, 'f', 1));
    chance->setPen(QPen(QColor(150, 150, 150), 1.5, Qt::DashLine));
    chance->append(first - kDayMs, kPitchChanceRight * 100);
    chance->append(last + kDayMs, kPitchChanceRight * 100);
    auto* mark = new QLineSeries;
    mark->setName(tr("目安 %1 %").arg(kAbsolutePitchPercent));
    mark->setPen(QPen(QColor(60, 150, 60), 1.0, Qt::DotLine));
    mark->append(first - kDayMs, kAbsolutePitchPercent);
    mark->append(last + kDayMs, kAbsolutePitchPercent);
    chart->addSeries(chance);
    chart->addSeries(mark);
    chart->addSeries(tests);
    auto* x = new QDateTimeAxis;
    x->setFormat("MM/dd");
    // One tick a day while seven are enough: tests three days apart span five days with the
    // margins, and 3 + 3 gives six ticks.
    x->setTickCount(std::clamp(static_cast<int>((last - first) / kDayMs) + 3, 2, 7));
    x->setRange(QDateTime::fromMSecsSinceEpoch(first - kDayMs), QDateTime::fromMSecsSinceEpoch(last + kDayMs));
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    y->setLabelFormat("%d %%");
    y->setTickCount(6);
    // Every 20 % where the chart is tall enough; fewer where the percentages would crowd.
    connect(chart, &QChart::plotAreaChanged, y, [y](const QRectF& plot) {
        // With a font height of 12 a label needs 14.4: on a plot 60 high six ticks leave 12 each,
        // five leave 15, so five are used.
        const qreal line = QFontMetricsF(y->labelsFont()).height() * 1.2;
        for (const int ticks : {6, 5, 3, 2})
            if (ticks == 2 || plot.height() / (ticks - 1) >= line) {
                // A new tick count can lay the chart out again and bring this handler back, so an
                // equal one is not set.
                if (y->tickCount() != ticks) y->setTickCount(ticks);
                break;
            }
    });
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // attachAxis works only once both the series and the axis belong to the chart.
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    Reached->setVisible(ReachedAbsolutePitchMark(history));
    QChart* old = View->chart();
    View->setChart(chart);
    // The view gives up the old chart without deleting it, so it is deleted here, after the swap.
    delete old;
}
