/*
 * Assigns colours to answers: nine triads have a fixed flag colour, and other chords draw on a
 * separate palette. FlagColour reduces a chord to its pitch classes and looks them up in the flag
 * table; DefaultAnswerColours does this for each answer of a menu and falls back to the palette.
 * The luminance functions serve TextColourOn, which picks black or white lettering for a
 * background.
 */
#include "ChordColours.h"
#include "Texts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Flag {
    // The order matters, as it tells inversions apart: 0, 4, 7 is red, while the same classes as
    // 4, 7, 0 are orange.
    std::array<int, 3> pitchClasses;  // from the lowest note up
    TChordColour colour;
};

const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {{0, 4, 7}, {{214, 40, 40}, TxMark("ChordColours", "赤")}},         // C-E-G
        {{0, 5, 9}, {{255, 213, 0}, TxMark("ChordColours", "黄")}},         // C-F-A
        {{11, 2, 7}, {{31, 95, 214}, TxMark("ChordColours", "青")}},        // B-D-G
        {{9, 0, 5}, {{26, 26, 26}, TxMark("ChordColours", "黒")}},          // A-C-F
        {{2, 7, 11}, {{30, 158, 58}, TxMark("ChordColours", "緑")}},        // D-G-B
        {{4, 7, 0}, {{255, 140, 26}, TxMark("ChordColours", "オレンジ")}},  // E-G-C
        {{5, 9, 0}, {{123, 63, 181}, TxMark("ChordColours", "紫")}},        // F-A-C
        {{7, 11, 2}, {{255, 143, 192}, TxMark("ChordColours", "ピンク")}},  // G-B-D
        {{7, 0, 4}, {{139, 90, 43}, TxMark("ChordColours", "茶")}},         // G-C-E
    };
    return flags;
}

// Undoes the sRGB transfer curve, since luminance has to be summed from linear light.
double Linear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(TRgb c) { return 0.2126 * Linear(c.R) + 0.7152 * Linear(c.G) + 0.0722 * Linear(c.B); }

double ContrastRatio(TRgb a, TRgb b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Dividing the lighter by the darker makes the order of arguments irrelevant. The result runs
    // from 1 for equal luminance to 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TRgb TextColourOn(TRgb background) {
    const TRgb black{0, 0, 0}, white{255, 255, 255};
    // On the red flag (214, 40, 40) white reaches about 5.0 and black about 4.2, so the text is
    // white. A tie goes to black.
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

std::optional<TChordColour> FlagColour(const TChord& notes) {
    TChord sorted = notes;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> classes;
    for (int32_t n : sorted) {
        // The second modulo brings negative notes into 0 .. 11: -1 gives -1, then 11.
        const int pc = ((n % 12) + 12) % 12;
        // Keeps only the first, lowest appearance of a class, so 60, 64, 67, 72 becomes 0, 4, 7
        // and is still red.
        if (std::find(classes.begin(), classes.end(), pc) == classes.end()) classes.push_back(pc);
    }
    for (const Flag& f : Flags())
        if (std::equal(classes.begin(), classes.end(), f.pitchClasses.begin(), f.pitchClasses.end())) return f.colour;
    return std::nullopt;
}

const std::vector<TChordColour>& FlagColours() {
    static const std::vector<TChordColour> colours = [] {
        std::vector<TChordColour> c;
        for (const Flag& f : Flags()) c.push_back(f.colour);
        return c;
    }();
    return colours;
}

const std::vector<TChordColour>& PaletteColours() {
    // Hues and shades that none of the nine flags uses.
    static const std::vector<TChordColour> palette = {
        {{127, 212, 255}, TxMark("ChordColours", "水色")},     {{27, 42, 107}, TxMark("ChordColours", "紺")},
        {{166, 217, 58}, TxMark("ChordColours", "黄緑")},      {{0, 140, 128}, TxMark("ChordColours", "青緑")},
        {{140, 28, 58}, TxMark("ChordColours", "えんじ")},     {{154, 154, 154}, TxMark("ChordColours", "灰")},
        {{185, 163, 227}, TxMark("ChordColours", "藤色")},     {{194, 24, 139}, TxMark("ChordColours", "赤紫")},
        {{255, 243, 176}, TxMark("ChordColours", "クリーム")}, {{255, 255, 255}, TxMark("ChordColours", "白")},
    };
    return palette;
}

std::vector<TChordColour> DefaultAnswerColours(const TTrainingMenu& m) {
    std::vector<TChordColour> colours;
    size_t next = 0;
    const size_t answers = static_cast<size_t>(m.NumAnswers());
    for (size_t a = 0; a < answers; ++a) {
        std::optional<TChordColour> flag = FlagColour(m.GetAnswerChord(static_cast<int32_t>(a), 0));
        if (flag) {
            colours.push_back(*flag);
        } else {
            // next counts only the answers without a flag, so flagged ones use up no palette
            // entry. The palette holds ten colours; an eleventh such answer starts again at the
            // first.
            colours.push_back(PaletteColours()[next % PaletteColours().size()]);
            ++next;
        }
    }
    return colours;
}
