/*
 * One routine, Arrange, both measures and places: heightForWidth runs it without moving anything,
 * setGeometry runs it for real, so the two agree on where rows break. The layout owns its items
 * and deletes those still in it.
 */
#include "FlowLayout.h"

#include <QWidget>

TFlowLayout::~TFlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

QLayoutItem* TFlowLayout::takeAt(int index) {
    if (index < 0 || index >= FItems.size()) return nullptr;
    return FItems.takeAt(index);
}

QSize TFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : FItems) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : FItems) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // QRect::right() is x + width - 1, hence the + 1: in a width of 100, two items of 50 share
        // a row. An item wider than the area stays on the row it starts, since x is still at the
        // left edge.
        if (x + hint.width() > area.right() + 1 && x > area.x()) {
            x = area.x();
            y += rowHeight;
            rowHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width();
        rowHeight = qMax(rowHeight, hint.height());
    }
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}
