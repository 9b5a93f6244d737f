#pragma once
// A tab widget that asks before every page change the user makes (mouse,
// wheel, arrow keys, Ctrl+Tab, Ctrl+PgUp/PgDn) and whose hidden tabs can
// never be reached from the keyboard.
#include <QTabBar>
#include <QTabWidget>
#include <functional>

class TPageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit TPageControl(QWidget* parent = nullptr);
    // Asked before a change; false refuses it.
    std::function<bool()> OnChanging;
    // Hides the tab and keeps keyboard navigation from visiting it (Qt 6.4's
    // Ctrl+Tab does not skip hidden tabs, only disabled ones).
    void HideTab(int index);
    bool MayChange() const { return !OnChanging || OnChanging(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TPageTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit TPageTabBar(TPageControl* owner) : QTabBar(owner), FOwner(owner) {}

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    TPageControl* FOwner;
};
