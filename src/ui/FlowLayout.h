#pragma once
// Lays its items out left to right in the order added, wrapping to a new row
// when a row is full, with no gap between items.
#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr) : QLayout(parent) {}
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override { FItems.append(item); }
    int count() const override { return FItems.size(); }
    QLayoutItem* itemAt(int index) const override { return FItems.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int Arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> FItems;
};
