#pragma once
// The chord method's colour flags for answer keys. The nine white-key chords
// have fixed colours, told by their pitch classes from the lowest note up;
// other answers take colours from a palette of clearly distinct ones. Each
// colour comes with a text colour that stays readable on it. Names are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TrainingMenu.h"

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRgb&) const = default;
};

struct TChordColour {
    TRgb Background;
    // 赤, 黄, ...: Japanese, as the course menus' titles hold it; shown through
    // Tx("ChordColours", Name).
    std::string Name;
};

// WCAG 2 relative luminance (0 black .. 1 white) and contrast ratio (1 .. 21).
double RelativeLuminance(TRgb c);
double ContrastRatio(TRgb a, TRgb b);
// Black or white, whichever contrasts more with the background; never below
// 4.5:1 for any background.
TRgb TextColourOn(TRgb background);

// The flag of one of the nine white-key chords (C-E-G red, C-F-A yellow,
// B-D-G blue, A-C-F black, D-G-B green, E-G-C orange, F-A-C purple, G-B-D pink,
// G-C-E brown), told by the distinct pitch classes of the notes from the lowest
// up (a doubled note does not change it); empty for any other chord.
std::optional<TChordColour> FlagColour(const TChord& notes);

// The nine flags in the method's order, and the palette for other answers.
const std::vector<TChordColour>& FlagColours();
const std::vector<TChordColour>& PaletteColours();

// The default colour of each answer of m, in answer order: its flag colour when
// the answer's first chord is one of the nine, else the next palette colour
// (counting only such answers, wrapping round the palette).
std::vector<TChordColour> DefaultAnswerColours(const TTrainingMenu& m);
