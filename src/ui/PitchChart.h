#pragma once
// The results page's chart of the single-tone pitch tests: each test's
// pitch-class accuracy as a point over time, with the chance level drawn.
#include <QWidget>
#include <vector>

#include "PitchTest.h"

class QChartView;
class QLabel;

class TPitchChart : public QWidget {
    Q_OBJECT

public:
    explicit TPitchChart(QWidget* parent = nullptr);
    void Show(const std::vector<TPitchTestPoint>& history);

    QChartView* View = nullptr;
    QLabel* Title = nullptr;
    QLabel* Reached = nullptr;  // 絶対音感の目安に届きました, once two tests a week apart reach it
    // The points drawn last, as (local time in ms since the epoch, percent).
    const std::vector<QPointF>& Points() const { return FPoints; }

private:
    std::vector<QPointF> FPoints;
};
