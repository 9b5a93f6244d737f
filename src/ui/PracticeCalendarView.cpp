#include "PracticeCalendarView.h"

#include <QPainter>

#include "DateTime.h"

namespace {

constexpr int kGap = 2;
const char* const kLegend[] = {"練習なし", "練習あり", "目標達成"};
const TDayMark kMarks[] = {TDayMark::NoRuns, TDayMark::Some, TDayMark::GoalMet};

}  // namespace

TPracticeCalendarView::TPracticeCalendarView(QWidget* parent) : QWidget(parent) {
    setAccessibleName("練習カレンダー");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor TPracticeCalendarView::MarkColour(TDayMark mark) {
    switch (mark) {
        case TDayMark::NoRuns: return QColor(230, 230, 230);
        case TDayMark::Some: return QColor(150, 205, 150);
        case TDayMark::GoalMet: return QColor(40, 140, 60);
    }
    return {};
}

// The squares follow the text's height, so the calendar scales with the font.
int TPracticeCalendarView::Cell() const { return std::max(8, fontMetrics().height() * 2 / 3); }

QSize TPracticeCalendarView::sizeHint() const {
    const int cell = Cell(), line = fontMetrics().height();
    const int dayNames = fontMetrics().horizontalAdvance("月") + kGap * 2;
    int legend = 0;
    for (const char* text : kLegend) legend += cell + kGap * 2 + fontMetrics().horizontalAdvance(text) + line / 2;
    const int width = std::max(dayNames + kWeeks * (cell + kGap), legend);
    return {width, line + 7 * (cell + kGap) + kGap + line + kGap};
}

QRect TPracticeCalendarView::SquareOf(const TCalendarDay& d) const {
    const int cell = Cell(), step = cell + kGap;
    const int left = fontMetrics().horizontalAdvance("月") + kGap * 2, top = fontMetrics().height();
    return {left + d.Week * step, top + d.Weekday * step, cell, cell};
}

void TPracticeCalendarView::Show(std::vector<TCalendarDay> days) {
    FDays = std::move(days);
    update();
}

void TPracticeCalendarView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cell = Cell(), step = cell + kGap, line = fontMetrics().height();
    const int left = fontMetrics().horizontalAdvance("月") + kGap * 2, top = line;
    p.setPen(palette().color(QPalette::WindowText));
    // Monday, Wednesday and Friday name their rows, as few as read easily.
    const char* rowNames[] = {"月", nullptr, "水", nullptr, "金", nullptr, nullptr};
    for (int row = 0; row < 7; ++row)
        if (rowNames[row])
            p.drawText(QRect(0, top + row * step, left - kGap, cell), Qt::AlignRight | Qt::AlignVCenter,
                       QString::fromUtf8(rowNames[row]));
    int lastLabelRight = -1;
    for (const TCalendarDay& d : FDays) {
        p.fillRect(SquareOf(d), MarkColour(d.Mark));
        // A month's name over the column of its first day, unless the last one is still there.
        const TDateTimeParts date = DecodeDateTime(d.Day);
        if (date.day == 1) {
            const QString month = QString("%1月").arg(date.month);
            const int x = left + d.Week * step;
            if (x > lastLabelRight) {
                p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(month) + 1, line),
                           Qt::AlignLeft | Qt::AlignVCenter, month);
                lastLabelRight = x + fontMetrics().horizontalAdvance(month) + kGap;
            }
        }
    }
    int x = 0;
    const int legendTop = top + 7 * step + kGap;
    for (int i = 0; i < 3; ++i) {
        p.fillRect(QRect(x, legendTop + (line - cell) / 2, cell, cell), MarkColour(kMarks[i]));
        x += cell + kGap * 2;
        const QString text = QString::fromUtf8(kLegend[i]);
        p.drawText(QRect(x, legendTop, fontMetrics().horizontalAdvance(text) + 1, line),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        x += fontMetrics().horizontalAdvance(text) + line / 2;
    }
}
