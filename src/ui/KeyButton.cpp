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

void TKeyButton::SetMark(TMark mark) {
    FMark = mark;
    update();
}

void TKeyButton::paintEvent(QPaintEvent* e) {
    if (!FBackground.isValid() && FMark == TMark::None && FKeyLabel.isEmpty()) {
        QPushButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor fill = FBackground.isValid() ? FBackground : palette().color(QPalette::Button);
    QColor ink = FBackground.isValid() ? FText : palette().color(QPalette::ButtonText);
    QString mark;
    switch (FMark) {
        case TMark::Right:
            fill = RightBackground;
            ink = MarkText;
            mark = QString::fromUtf8("○ ");
            break;
        case TMark::Wrong:
            fill = WrongBackground;
            ink = MarkText;
            mark = QString::fromUtf8("× ");
            break;
        case TMark::Correct: mark = QString::fromUtf8("◎ "); break;
        case TMark::None: break;
    }
    if (isDown()) fill = fill.darker(115);
    p.setBrush(fill);
    p.setPen(QPen(FMark == TMark::Correct ? CorrectFrame : fill.darker(140), FMark == TMark::Correct ? 3 : 1));
    p.drawRoundedRect(r, 4, 4);
    if (hasFocus()) {
        p.setPen(QPen(ink, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 3, 3);
    }
    p.setPen(ink);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, mark + text());
    if (!FKeyLabel.isEmpty()) {
        QFont small = font();
        small.setPixelSize(qMax(8, font().pixelSize() * 3 / 4));
        p.setFont(small);
        p.drawText(rect().adjusted(5, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, FKeyLabel);
    }
}
