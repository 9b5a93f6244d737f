#pragma once
// The practice calendar of the last weeks: one square a day, weeks as
// columns, each coloured by its mark, with the months above and a legend
// below. It only paints what CalendarDays gives.
#include <QColor>
#include <QWidget>
#include <vector>

#include "PracticeCalendar.h"

class TPracticeCalendarView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWeeks = 18;  // a little over four months

    explicit TPracticeCalendarView(QWidget* parent = nullptr);

    void Show(std::vector<TCalendarDay> days);
    const std::vector<TCalendarDay>& Days() const { return FDays; }
    static QColor MarkColour(TDayMark mark);
    // Where a day's square is painted.
    QRect SquareOf(const TCalendarDay& d) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int Cell() const;
    int RowNamesWidth() const;  // the widest weekday name beside the rows
    std::vector<TCalendarDay> FDays;
};
