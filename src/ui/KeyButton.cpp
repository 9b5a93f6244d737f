/*
 * Paints an answer key by hand once it has a colour, a mark or a key label. The setters store
 * their value and ask for a repaint; paintEvent then works from the stored state in layers: fill,
 * mark frame, focus line, name with its reading, key label. Later layers cover earlier ones, so
 * their order matters.
 */
#include "KeyButton.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Feedback colours with text that stays readable on them (contrast >= 4.5:1).
const QColor RightBackground(27, 110, 52), WrongBackground(183, 28, 28), MarkText(255, 255, 255);
const QColor CorrectFrame(255, 193, 7);

}  // namespace

void TKeyButton::SetColour(const QColor& background, const QColor& text) {
    FBackground = background;
    FText = text;
    update();
}

void TKeyButton::SetKeyLabel(const QString& label) {
    FKeyLabel = label;
    update();
}

void TKeyButton::SetReading(const QString& reading) {
    if (reading == FReading) return;
    FReading = reading;
    // The reading is only painted, not part of the button's text, so assistive tools get it from
    // here.
    setAccessibleDescription(reading);
    update();
}

void TKeyButton::SetMark(TMark mark) {
    FMark = mark;
    update();
}

void TKeyButton::paintEvent(QPaintEvent* e) {
    // A reading alone does not lead to the painting below: such a key is drawn by the style,
    // without its reading.
    if (!FBackground.isValid() && FMark == TMark::None && FKeyLabel.isEmpty()) {
        QPushButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the outline and the wide frame pens, which are centred on their path, within
    // the widget.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const bool coloured = FBackground.isValid();
    QColor fill = coloured ? FBackground : palette().color(QPalette::Button);
    QColor ink = coloured ? FText : palette().color(QPalette::ButtonText);
    QString mark;
    switch (FMark) {
        case TMark::Right: mark = QString::fromUtf8("○ "); break;
        case TMark::Wrong: mark = QString::fromUtf8("× "); break;
        case TMark::Correct: mark = QString::fromUtf8("◎ "); break;
        case TMark::None: break;
    }
    // On a plain key the mark fills it; a key in its chord's colour keeps the
    // colour (it is what the learner names) and gets a frame that shows on any colour.
    if (!coloured && FMark == TMark::Right) fill = RightBackground, ink = MarkText;
    if (!coloured && FMark == TMark::Wrong) fill = WrongBackground, ink = MarkText;
    // Comes after the mark's fill so that a marked key also darkens while pressed; the outline
    // below follows the darkened fill.
    if (isDown()) fill = fill.darker(115);
    p.setBrush(fill);
    p.setPen(QPen(fill.darker(140), 1));
    p.drawRoundedRect(r, 4, 4);
    // A plain key marked Right or Wrong is already filled, so it gets no frame. Correct leaves the
    // fill alone and is framed on both kinds of key.
    if (FMark != TMark::None && (coloured || FMark == TMark::Correct)) {
        const QColor frame = FMark == TMark::Right   ? RightBackground
                             : FMark == TMark::Wrong ? WrongBackground
                                                     : (coloured ? QColor(0, 0, 0) : CorrectFrame);
        p.setBrush(Qt::NoBrush);
        // The white pen of 5 goes first and the coloured pen of 3 over the same path, which leaves
        // a white edge of 1 pixel on each side of the frame.
        p.setPen(QPen(QColor(255, 255, 255), 5));
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
        p.setPen(QPen(frame, 3));
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    }
    if (hasFocus()) {
        p.setPen(QPen(ink, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 3, 3);
    }
    p.setPen(ink);
    p.setFont(font());
    if (FReading.isEmpty()) {
        p.drawText(rect(), Qt::AlignCenter, mark + text());
    } else {
        // The name over its reading, the two centred together.
        QFont small = font();
        // Three quarters of the name's size, at least 8: 16 gives 12. A font set in points reports
        // -1 here and ends up at 8.
        small.setPixelSize(qMax(8, font().pixelSize() * 3 / 4));
        const int nameHeight = QFontMetrics(font()).height(), readingHeight = QFontMetrics(small).height();
        // With a height of 60, a name of 20 and a reading of 15, the name starts at 12 and the
        // reading at 32.
        const int top = (height() - nameHeight - readingHeight) / 2;
        p.drawText(QRect(0, top, width(), nameHeight), Qt::AlignCenter, mark + text());
        p.setFont(small);
        p.drawText(QRect(0, top + nameHeight, width(), readingHeight), Qt::AlignCenter, FReading);
    }
    if (!FKeyLabel.isEmpty()) {
        QFont small = font();
        small.setPixelSize(qMax(8, font().pixelSize() * 3 / 4));
        p.setFont(small);
        p.drawText(rect().adjusted(7, 4, -4, -2), Qt::AlignLeft | Qt::AlignTop, FKeyLabel);
    }
}
