#include "ProgressChart.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QPushButton>
#include <QToolTip>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "DateTime.h"
#include "UiText.h"

namespace {

// Days since 1899-12-30 at local midnight to the chart's milliseconds.
qint64 ChartMs(TDateTime day) {
    const TDateTimeParts p = DecodeDateTime(day);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(12, 0)).toMSecsSinceEpoch();
}

constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// The chart's title on one line: a long menu title ends in "…" (its tooltip
// has it whole) rather than widen or lengthen the page.
class TTitleLine : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect r = contentsRect();
        style()->drawItemText(&painter, r, static_cast<int>(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, r.width()), foregroundRole());
    }
};

}  // namespace

TProgressChart::TProgressChart(QWidget* parent) : QWidget(parent) {
    Title = new TTitleLine(this);
    RangeButtons = new QButtonGroup(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Title, 1);
    int id = 0;
    for (DailyRange r : {DailyRange::Week, DailyRange::Month, DailyRange::All}) {
        auto* b = new QPushButton(UiTx("DailySeries", DailyRangeLabel(r)), this);
        b->setCheckable(true);
        b->setChecked(r == FRange);
        RangeButtons->addButton(b, id++);
        top->addWidget(b);
    }
    connect(RangeButtons, &QButtonGroup::idClicked, this, [this](int which) {
        FRange = static_cast<DailyRange>(which);
        if (OnRangeChange) OnRangeChange();
    });
    View = new QChartView(this);
    View->setRenderHint(QPainter::Antialiasing);
    View->setMinimumHeight(170);
    // The legend beside the chart, a list of its own: the chart's legend
    // drops the entries it has no room for, this one scrolls.
    Legend = new QListWidget(this);
    Legend->setAccessibleName(tr("凡例"));
    Legend->setFrameShape(QFrame::NoFrame);
    Legend->setSelectionMode(QAbstractItemView::NoSelection);
    Legend->setFocusPolicy(Qt::NoFocus);
    Legend->setIconSize(QSize(10, 10));
    Legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Legend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    Legend->viewport()->setAutoFillBackground(false);
    Legend->hide();
    connect(Legend, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SwitchLine(item); });
    NewChart();
    auto* plot = new QHBoxLayout;
    plot->setSpacing(0);
    plot->addWidget(View, 1);
    plot->addWidget(Legend);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(plot, 1);
}

void TProgressChart::SwitchLine(QListWidgetItem* item) {
    const int i = Legend->row(item);
    const QList<QAbstractSeries*> lines = View->chart()->series();
    if (i < 0 || i >= lines.size()) return;
    QAbstractSeries* s = lines[i];
    s->setVisible(!s->isVisible());
    QFont f = item->font();
    f.setStrikeOut(!s->isVisible());
    item->setFont(f);
}

void TProgressChart::ShowLegend() {
    Legend->clear();
    const QList<QAbstractSeries*> lines = View->chart()->series();
    int widest = 0;
    for (QAbstractSeries* s : lines) {
        const auto* line = static_cast<QLineSeries*>(s);
        QPixmap swatch(Legend->iconSize());
        swatch.fill(line->pen().color());
        auto* item = new QListWidgetItem(QIcon(swatch), line->name(), Legend);
        item->setToolTip(line->name());
        widest = std::max(widest, Legend->fontMetrics().horizontalAdvance(line->name()));
    }
    // As wide as the longest name, up to a width that leaves the chart its room.
    const int room = Legend->iconSize().width() + 3 * Legend->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16;
    Legend->setFixedWidth(std::min(widest + room + Legend->verticalScrollBar()->sizeHint().width(), 180));
    Legend->setVisible(!lines.isEmpty());
}

QChart* TProgressChart::NewChart() {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    QChart* old = View->chart();
    View->setChart(chart);  // the view lets go of the old chart without deleting it
    delete old;
    return chart;
}

void TProgressChart::Show(const DailySeries& series, const std::vector<QColor>& colours, const QString& title,
                          TDateTime today) {
    FSeries = series;
    Title->setText(title);
    Title->setToolTip(title);
    // A fresh chart each time: its axes and series go with the old one.
    QChart* chart = NewChart();
    if (series.days.empty()) {
        chart->setTitle(tr("この期間の記録はありません"));
        ShowLegend();
        return;
    }
    chart->setTitle(QString());
    // Smooth lines on weeks and months; on years of days they cost more than they show.
    View->setRenderHint(QPainter::Antialiasing, series.days.size() <= 120);

    auto* x = new QDateTimeAxis;
    x->setFormat("M/d");
    // The week and the month are shown whole, up to today; all runs from the first day with runs.
    const TDateTime lastDay = std::max(series.days.back().day, DayOf(today));
    const TDateTime firstDay = FRange == DailyRange::Week    ? DayOf(today) - 6
                               : FRange == DailyRange::Month ? DayOf(today) - 29
                                                             : series.days.front().day;
    const qint64 first = ChartMs(std::min(firstDay, series.days.front().day)), last = ChartMs(lastDay);
    x->setRange(QDateTime::fromMSecsSinceEpoch(first - kDayMs), QDateTime::fromMSecsSinceEpoch(last + kDayMs));
    x->setTickCount(std::clamp<int>(static_cast<int>((last - first) / kDayMs) + 3, 3, 8));
    auto* accuracy = new QValueAxis;
    accuracy->setRange(0, 100);
    accuracy->setTitleText(UiTx("DailySeries", kChartAccuracyAxis));
    accuracy->setLabelFormat("%d");
    auto* answers = new QValueAxis;
    answers->setTitleText(UiTx("DailySeries", kChartAnswersName));
    answers->setLabelFormat("%d");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(accuracy, Qt::AlignLeft);
    chart->addAxis(answers, Qt::AlignRight);

    // Answers per day as bars: one vertical stroke a day, as wide as the
    // range lets it be.
    auto* bars = new QLineSeries;
    bars->setName(UiTx("DailySeries", kChartAnswersName));
    int32_t most = 1;
    // Points go in as one list: appending one by one signals every point.
    QList<QPointF> strokes;
    strokes.reserve(static_cast<qsizetype>(series.days.size() * 3));
    for (const DailyPoint& d : series.days) {
        const qreal t = static_cast<qreal>(ChartMs(d.day));
        strokes << QPointF(t, 0) << QPointF(t, d.answers) << QPointF(t, 0);
        most = std::max(most, d.answers);
    }
    bars->append(strokes);
    const double daysShown = std::max<double>(1, static_cast<double>(last - first) / kDayMs + 2);
    QPen barPen(QColor(170, 190, 220));
    barPen.setWidthF(std::clamp(400.0 / daysShown, 1.0, 24.0));
    barPen.setCapStyle(Qt::FlatCap);
    bars->setPen(barPen);
    chart->addSeries(bars);
    bars->attachAxis(x);
    bars->attachAxis(answers);
    answers->setRange(0, most * 1.1);

    // Accuracy lines: overall (index -1) and per answer; days without a
    // figure for a line are left out of it.
    auto addLine = [&](int answer, const QString& name, const QColor& colour, qreal width) {
        auto* line = new QLineSeries;
        line->setName(name);
        // Markers help on a few weeks; on years of days they only cost.
        line->setPointsVisible(series.days.size() <= 62);
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(series.days.size()));
        for (const DailyPoint& d : series.days) {
            const int32_t right = answer < 0 ? d.right : d.perAnswer[static_cast<size_t>(answer)].right;
            const int32_t n = answer < 0 ? d.answers : d.perAnswer[static_cast<size_t>(answer)].asked;
            const long double a = DailyAccuracy(right, n);
            if (a >= 0) points << QPointF(static_cast<qreal>(ChartMs(d.day)), static_cast<double>(a * 100));
        }
        line->append(points);
        QPen pen(colour.isValid() ? colour : QColor(40, 40, 40));
        pen.setWidthF(width);
        if (answer < 0) pen.setStyle(Qt::DashLine);  // the overall line, apart from any answer's colour
        line->setPen(pen);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(accuracy);
        connect(line, &QLineSeries::hovered, this,
                [this, answer](const QPointF& p, bool state) { Hovered(answer, p, state); });
        return line;
    };
    addLine(-1, UiTx("DailySeries", kChartOverallName), QColor(64, 64, 64), 3);
    for (size_t i = 0; i < series.answerNames.size(); ++i)
        addLine(static_cast<int>(i), FromUtf8(series.answerNames[i]), i < colours.size() ? colours[i] : QColor(), 1.5);

    // A legend entry switches its line on and off.
    ShowLegend();
}

void TProgressChart::Hovered(int answer, const QPointF& point, bool state) {
    if (!state) {
        QToolTip::hideText();
        return;
    }
    const auto near = std::min_element(FSeries.days.begin(), FSeries.days.end(), [&](const auto& a, const auto& b) {
        return std::abs(ChartMs(a.day) - point.x()) < std::abs(ChartMs(b.day) - point.x());
    });
    if (near == FSeries.days.end()) return;
    QToolTip::showText(QCursor::pos(), FromUtf8(DailyPointText(FSeries, *near, answer)), View);
}
