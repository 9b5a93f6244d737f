#pragma once
// An answer key: a push button whose tag packs its answer index (low 16 bits)
// and how often it was pressed since it was made (high 16 bits).
#include <QPushButton>
#include <cstdint>

class TKeyButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
    int32_t Tag = 0;
};

// The tag after one more press: the answer index stays, the press count goes
// up by one and wraps from 32767 back to 0, so it never turns negative.
int32_t PressedTag(int32_t tag);
int32_t TagAnswer(int32_t tag);
int32_t TagPresses(int32_t tag);
