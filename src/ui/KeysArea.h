#pragma once
// The test page's panel of answer keys: its rows follow the room the page has.
#include <QScrollArea>

// The answer keys' size, and the panel's margins around them.
constexpr int kKeyWidth = 96, kKeyHeight = 40, kKeysMargin = 16;

// Two rows high, up to its design height where the page has room and its
// keys need it, down to one row where the page is short and one row holds
// them. A menu with more keys than that scrolls within the panel, so no menu
// makes the page taller.
class TKeysArea : public QScrollArea {
public:
    TKeysArea(QWidget* panel, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The height the keys take at the panel's width.
    int Rows() const;
};
