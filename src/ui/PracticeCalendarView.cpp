/*
 * Paints a grid of days with weekday names at the left, month names above and a legend below. Show
 * stores the days and asks for a repaint; paintEvent then draws each one at SquareOf in its
 * MarkColour. All measures come from the font through Cell and RowNamesWidth, and sizeHint,
 * SquareOf and paintEvent each work out the layout from them, so a change to one must be made in
 * the others too.
 */
#include "PracticeCalendarView.h"

#include <QPainter>

#include "DateTime.h"

namespace {

constexpr int kGap = 2;
// Same order as kMarks: the legend pairs text and colour by index.
const char* const kLegend[] = {QT_TRANSLATE_NOOP("TPracticeCalendarView", "練習なし"),
                               QT_TRANSLATE_NOOP("TPracticeCalendarView", "練習あり"),
                               QT_TRANSLATE_NOOP("TPracticeCalendarView", "目標達成")};
// Monday, Wednesday and Friday name their rows, as few as read easily.
const char* const kRowNames[] = {QT_TRANSLATE_NOOP("TPracticeCalendarView", "月"),
                                 nullptr,
                                 QT_TRANSLATE_NOOP("TPracticeCalendarView", "水"),
                                 nullptr,
                                 QT_TRANSLATE_NOOP("TPracticeCalendarView", "金"),
                                 nullptr,
                                 nullptr};
// Indexed by the month less one.
const char* const kMonths[] = {
    QT_TRANSLATE_NOOP("TPracticeCalendarView", "1月"),  QT_TRANSLATE_NOOP("TPracticeCalendarView", "2月"),
    QT_TRANSLATE_NOOP("TPracticeCalendarView", "3月"),  QT_TRANSLATE_NOOP("TPracticeCalendarView", "4月"),
    QT_TRANSLATE_NOOP("TPracticeCalendarView", "5月"),  QT_TRANSLATE_NOOP("TPracticeCalendarView", "6月"),
    QT_TRANSLATE_NOOP("TPracticeCalendarView", "7月"),  QT_TRANSLATE_NOOP("TPracticeCalendarView", "8月"),
    QT_TRANSLATE_NOOP("TPracticeCalendarView", "9月"),  QT_TRANSLATE_NOOP("TPracticeCalendarView", "10月"),
    QT_TRANSLATE_NOOP("TPracticeCalendarView", "11月"), QT_TRANSLATE_NOOP("TPracticeCalendarView", "12月")};
const TDayMark kMarks[] = {TDayMark::NoRuns, TDayMark::Some, TDayMark::GoalMet};

}  // namespace

TPracticeCalendarView::TPracticeCalendarView(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("練習カレンダー"));
    // The widget keeps exactly the size of sizeHint, which depends on the font and the texts but
    // not on the days shown.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor TPracticeCalendarView::MarkColour(TDayMark mark) {
    switch (mark) {
        case TDayMark::NoRuns: return QColor(230, 230, 230);
        case TDayMark::Some: return QColor(150, 205, 150);
        case TDayMark::GoalMet: return QColor(40, 140, 60);
    }
    // A value outside the enum gives an invalid colour.
    return {};
}

// The squares follow the text's height, so the calendar scales with the font.
int TPracticeCalendarView::Cell() const { return std::max(8, fontMetrics().height() * 2 / 3); }

// Measures the translated names, so the grid moves right when a language has longer ones.
int TPracticeCalendarView::RowNamesWidth() const {
    int widest = 0;
    for (const char* name : kRowNames)
        if (name) widest = std::max(widest, fontMetrics().horizontalAdvance(tr(name)));
    return widest;
}

QSize TPracticeCalendarView::sizeHint() const {
    const int cell = Cell(), line = fontMetrics().height();
    const int dayNames = RowNamesWidth() + kGap * 2;
    int legend = 0;
    // Each entry takes the same steps as in paintEvent: square, two gaps, text, half a line.
    for (const char* text : kLegend) legend += cell + kGap * 2 + fontMetrics().horizontalAdvance(tr(text)) + line / 2;
    const int width = std::max(dayNames + kWeeks * (cell + kGap), legend);
    // From the top: month names, seven rows, a gap, the legend and a last gap. With a font height
    // of 15 the cell is 10 and the height 15 + 84 + 2 + 15 + 2 = 118.
    return {width, line + 7 * (cell + kGap) + kGap + line + kGap};
}

QRect TPracticeCalendarView::SquareOf(const TCalendarDay& d) const {
    const int cell = Cell(), step = cell + kGap;
    const int left = RowNamesWidth() + kGap * 2, top = fontMetrics().height();
    // Week 0 is the leftmost column and weekday 0 the top row, Monday. With a cell of 10, a line
    // of 15 and names 12 wide, week 2 and weekday 4 give x = 16 + 24 = 40 and y = 15 + 48 = 63.
    // Weeks from kWeeks on would fall outside the width sizeHint reserves for the grid.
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
    const int left = RowNamesWidth() + kGap * 2, top = line;
    p.setPen(palette().color(QPalette::WindowText));
    for (int row = 0; row < 7; ++row)
        if (kRowNames[row])
            p.drawText(QRect(0, top + row * step, left - kGap, cell), Qt::AlignRight | Qt::AlignVCenter,
                       tr(kRowNames[row]));
    // Below any column's x, so the first month name is always drawn. The comparison counts on the
    // days coming in date order.
    int lastLabelRight = -1;
    for (const TCalendarDay& d : FDays) {
        p.fillRect(SquareOf(d), MarkColour(d.Mark));
        // A month's name over the column of its first day, unless the last one is still there.
        const TDateTimeParts date = DecodeDateTime(d.Day);
        // A month whose first day is not among the days gets no name.
        if (date.day == 1) {
            const QString month = tr(kMonths[date.month - 1]);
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
        // Centres the square on its text line: a cell of 10 in a line of 15 starts 2 pixels down.
        p.fillRect(QRect(x, legendTop + (line - cell) / 2, cell, cell), MarkColour(kMarks[i]));
        x += cell + kGap * 2;
        const QString text = tr(kLegend[i]);
        p.drawText(QRect(x, legendTop, fontMetrics().horizontalAdvance(text) + 1, line),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        x += fontMetrics().horizontalAdvance(text) + line / 2;
    }
}
