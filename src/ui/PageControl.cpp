/*
 * Puts MayChange in front of Qt's own tab handling: page keys are checked in the tab widget, and
 * clicks, keys and wheel turns in its tab bar, so that a refused event never reaches the base
 * class.
 */
#include "PageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) { setTabBar(new TPageTabBar(this)); }

void TPageControl::HideTab(int index) {
    setTabVisible(index, false);
    tabBar()->setTabEnabled(index, false);  // leaves the page itself enabled
}

static bool IsPageKey(const QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return ctrl;
        default: return false;
    }
}

void TPageControl::keyPressEvent(QKeyEvent* e) {
    // IsPageKey is tested first, so other keys pass through here without raising the question.
    if (IsPageKey(e) && !MayChange()) {
        e->accept();
        return;
    }
    QTabWidget::keyPressEvent(e);
}

void TPageTabBar::mousePressEvent(QMouseEvent* e) {
    const int index = tabAt(e->position().toPoint());
    // Only a left press on another tab can change the page, so only that one asks; tabAt gives -1
    // beside the tabs.
    if (e->button() == Qt::LeftButton && index >= 0 && index != currentIndex() && !FOwner->MayChange()) {
        e->accept();
        return;
    }
    QTabBar::mousePressEvent(e);
}

void TPageTabBar::keyPressEvent(QKeyEvent* e) {
    if (!FOwner->MayChange()) {
        e->ignore();
        return;
    }
    QTabBar::keyPressEvent(e);
}

void TPageTabBar::wheelEvent(QWheelEvent* e) {
    if (!FOwner->MayChange()) {
        e->accept();
        return;
    }
    QTabBar::wheelEvent(e);
}
