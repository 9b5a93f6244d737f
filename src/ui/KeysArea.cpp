#include "KeysArea.h"

#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

namespace {

// Seven keys a row: two rows hold the pitch test's twelve and the course's fourteen.
constexpr int kKeysPerRow = 7;
constexpr int kKeysOneRow = kKeyHeight + 2 * kKeysMargin;
constexpr int kKeysTwoRows = 2 * kKeyHeight + 2 * kKeysMargin;
// The panel's height when the page has room: more rows than that scroll.
constexpr int kKeysMostHeight = 186;

}  // namespace

TKeysArea::TKeysArea(QWidget* panel, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(panel);
    setMinimumWidth(kKeysPerRow * kKeyWidth + 2 * kKeysMargin);
}

QSize TKeysArea::sizeHint() const { return {minimumWidth(), std::clamp(Rows(), kKeysTwoRows, kKeysMostHeight)}; }

QSize TKeysArea::minimumSizeHint() const { return {minimumWidth(), std::clamp(Rows(), kKeysOneRow, kKeysTwoRows)}; }

int TKeysArea::Rows() const { return widget()->heightForWidth(std::max(width(), minimumWidth())); }

bool TKeysArea::eventFilter(QObject* watched, QEvent* e) {
    // Keys added or taken away: the rows the page gives the panel follow.
    if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, e);
}

void TKeysArea::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    if (e->size().width() != e->oldSize().width()) updateGeometry();
}
