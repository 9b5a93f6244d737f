#pragma once
// What a person can reach of a window, as the window tests check it: every
// shown control lies inside its parent, and so inside the window, unless it
// is the content of a scroll area that can scroll it into view; none is
// squeezed below its least size or laid over another; no button's text is
// cut.
#include <QAbstractScrollArea>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace LayoutCheck {

inline QString Describe(const QWidget* c) {
    const QString text = c->property("text").toString();
    const QRect g = c->geometry();
    return QString("%1 «%2» %3,%4 %5×%6")
        .arg(c->metaObject()->className(), c->accessibleName().isEmpty() ? text : c->accessibleName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// Whether the layout, or one nested in it, places w.
inline bool Lays(const QLayout* layout, const QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && Lays(item->layout(), w))) return true;
    }
    return false;
}

// The scroll area whose content w is, if it is one.
inline const QScrollArea* ScrollAreaOf(const QWidget* w) {
    const QWidget* viewport = w->parentWidget();
    const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == w ? area : nullptr;
}

// A widget an item view or a scroll area of Qt's places in its viewport.
inline bool InViewport(const QWidget* w) {
    const QWidget* viewport = w->parentWidget();
    const auto* area = viewport ? qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->viewport() == viewport;
}

// Everything found out of reach, cut or overlapping among the shown controls under top.
inline QStringList Problems(const QWidget* top) {
    QStringList problems;
    for (const QWidget* c : top->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(top) || c->isWindow() || c->geometry().isEmpty()) continue;
        const QWidget* parent = c->parentWidget();
        if (const QScrollArea* area = ScrollAreaOf(c)) {
            // Beyond the view only where a scroll bar can bring it in.
            const QWidget* view = area->viewport();
            if (c->width() > view->width() && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                problems << Describe(c) + " is wider than its scroll area";
            if (c->height() > view->height() && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                problems << Describe(c) + " is taller than its scroll area";
        } else if (!InViewport(c) && !parent->rect().contains(c->geometry())) {
            problems << Describe(c) + " lies outside " + Describe(parent);
        }
        if (parent->layout() && Lays(parent->layout(), c)) {
            // The least size a layout keeps: the one set, else the widget's own.
            const QSizePolicy policy = c->sizePolicy();
            const QSize hint = c->minimumSizeHint(), set = c->minimumSize();
            const QSize least(set.width() > 0 ? set.width() : hint.width(),
                              set.height() > 0 ? set.height() : hint.height());
            if (policy.horizontalPolicy() != QSizePolicy::Ignored && c->width() < least.width())
                problems << Describe(c) + QString(" is squeezed to a width below %1").arg(least.width());
            // A wrapped text needs its lines' height; a page of them, its least size.
            const int height = c->hasHeightForWidth() && !c->layout() ? c->heightForWidth(c->width()) : least.height();
            if (policy.verticalPolicy() != QSizePolicy::Ignored && c->height() < height)
                problems << Describe(c) + QString(" is squeezed to a height below %1").arg(height);
            for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (std::less<const QWidget*>()(other, c) && other->isVisibleTo(top) && Lays(parent->layout(), other) &&
                    other->geometry().intersects(c->geometry()))
                    problems << Describe(c) + " overlaps " + Describe(other);
        }
        if (const auto* b = qobject_cast<const QPushButton*>(c);
            b && !b->text().isEmpty() && b->fontMetrics().horizontalAdvance(b->text()) > b->width())
            problems << Describe(c) + " cuts its text";
    }
    return problems;
}

// Whether c shows whole where it is now, with no scrolling: inside every
// widget above it, and every scroll area above it at its start.
inline bool ShownWhole(const QWidget* c) {
    if (!c->isVisible()) return false;
    const QWidget* window = c->window();
    const QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
    for (const QWidget* a = c->parentWidget(); a; a = a->parentWidget()) {
        if (!QRect(a->mapTo(window, QPoint(0, 0)), a->size()).contains(r)) return false;
        if (const QScrollArea* area = ScrollAreaOf(a);
            area && (area->verticalScrollBar()->value() != area->verticalScrollBar()->minimum() ||
                     area->horizontalScrollBar()->value() != area->horizontalScrollBar()->minimum()))
            return false;
        if (a == window) break;
    }
    return true;
}

}  // namespace LayoutCheck
