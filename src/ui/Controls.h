#pragma once
// Small helpers shared by the pages.
#include <QFont>
#include <QLabel>
#include <QRect>

class QListWidget;
class QWidget;

// The selected line of a single-selection list, -1 when none. The current
// line alone (focus without selection) does not count.
int SelectedRow(const QListWidget* list);

// Places a control at its design position in pixels from its page's corner.
template <class W>
W* Place(W* w, int left, int top, int width, int height) {
    w->setGeometry(QRect(left, top, width, height));
    return w;
}

// The window's Japanese UI font at a character height in pixels.
QFont UiFont(int pixelHeight);

// Starts reading the font configuration on a thread of its own. That reading
// takes several milliseconds the first window would otherwise wait for;
// begun before QApplication, it runs while the application starts. UiFont
// waits for it. Call it once, first thing; calling it is never required.
void StartFontSetup();

// A line that takes no room while it says nothing.
class TNoticeLine : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
};
