#pragma once
// An answer key: a push button whose tag packs its answer index (low 16 bits)
// and how often it was pressed since it was made (high 16 bits). It can carry
// its answer's colour, the keyboard key that answers it, and a mark after an
// answer (feedback): marks and colours together, so that colour-blind
// learners can tell them apart.
#include <QColor>
#include <QPushButton>
#include <cstdint>

class TKeyButton : public QPushButton {
    Q_OBJECT

public:
    enum class TMark { None, Right, Wrong, Correct };

    using QPushButton::QPushButton;
    int32_t Tag = 0;

    // The answer's colour; invalid: the style's button.
    void SetColour(const QColor& background, const QColor& text);
    // The keyboard key printed small in the corner; empty for none.
    void SetKeyLabel(const QString& label);
    // A small line under the name (the letter names of a solfège name); empty: none.
    void SetReading(const QString& reading);
    const QString& Reading() const { return FReading; }
    void SetMark(TMark mark);
    TMark Mark() const { return FMark; }
    QColor Colour() const { return FBackground; }
    const QString& KeyLabel() const { return FKeyLabel; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor FBackground, FText;
    QString FKeyLabel;
    QString FReading;
    TMark FMark = TMark::None;
};
