/*
 * Checks the text lines the chord generators produce, in three ways: against written-out lists,
 * against the bounds of MIDI notes, and by reading each line back. One table holds the generators
 * with fixed arguments, and the last two checks on lines loop over it. The lines are UTF-8 here
 * while ParseChordLine is given CP932, so the loops convert before parsing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "Cp932.h"
#include "Generators.h"
#include "MenuText.h"

using Lines = std::vector<std::string>;

namespace {

// Wraps generators with different parameters in one call without arguments; button names the entry
// in failure messages.
struct Generator {
    const char* button;
    std::function<Lines()> run;
};

// An entry added here is covered by both the note range check and the read-back check.
const Generator generators[] = {
    {"たんおん", [] { return SingleNoteLines(); }},
    {"わおんのとっぷ", [] { return ChordShapeLines(-1); }},
    {"わおんのるーと", [] { return ChordShapeLines(+1); }},
    {"学習用和音", [] { return LearningChordLines(); }},
    {"CFGの転回形", [] { return TriadInversionLines(); }},
    {"メジャーコード", [] { return MajorChordLines(43, 90, 0); }},
    {"メジャーコード (root -3)", [] { return MajorChordLines(43, 90, -3); }},
};

}  // namespace

// The single notes run from 48 to 83, which makes 36 lines, and 288 is 8 lines for each of those
// notes. The sign given to ChordShapeLines sets the direction from the first note: -1 goes down
// (48, 45, 41), +1 goes up (48, 51, 55).
TEST(Generators, CountFirstAndLastLines) {
    struct Case {
        Lines lines;
        size_t count;
        Lines first;
        std::string last;
    } cases[] = {
        {SingleNoteLines(), 36, {"48 : ド", "49 : ド♯"}, "83 : シ"},
        {ChordShapeLines(-1), 288, {"48, 45, 41: ド", "48, 44, 39: ド"}, "83, 79, 75: シ"},
        {ChordShapeLines(+1), 288, {"48, 51, 55: ド", "48, 52, 57: ド"}, "83, 87, 91: シ"},
        {TriadInversionLines(),
         50,
         {"48, 52, 55: ドミソ", "60, 64, 67: ドミソ", "72, 76, 79: ドミソ", "60, 55, 52: ミソド"},
         "86, 90, 81: ラレファ♯"},
        {MajorChordLines(43, 90, -3), 10, {"45, 49, 52: ラ, ド#, ミ"}, "76, 81, 85: ミ, ラ, ド#"},
    };
    for (const Case& c : cases) {
        // A wrong count stops the test here, before a list that is too short is read through
        // begin() + first.size() or back().
        ASSERT_EQ(c.lines.size(), c.count) << c.last;
        EXPECT_EQ(Lines(c.lines.begin(), c.lines.begin() + c.first.size()), c.first);
        EXPECT_EQ(c.lines.back(), c.last);
    }
}

// Each line is three notes followed by the same three 12 higher. The lowest note need not be the
// root: F starts on 48, with its root at 53.
TEST(Generators, LearningChordsAreTheSevenLines) {
    EXPECT_EQ(LearningChordLines(), (Lines{
                                        "48, 52, 55, 60, 64, 67: C",
                                        "50, 54, 57, 62, 66, 69: D",
                                        "52, 56, 59, 64, 68, 71: E",
                                        "48, 53, 57, 60, 65, 69: F",
                                        "50, 55, 59, 62, 67, 71: G",
                                        "49, 52, 57, 61, 64, 69: A",
                                        "50, 53, 58, 62, 65, 70: Bb",
                                    }));
}

// A chord is listed only if all its notes lie within the bounds. With 43 to 90, root 48 gives 48,
// 52, 55 and 43, 48, 52, but not 40, 43, 48; roots 60 and 72 give three chords each, and root 84
// gives two, since 84, 88, 91 goes too high. That makes the ten lines.
TEST(Generators, MajorChordsBetweenBounds) {
    EXPECT_EQ(MajorChordLines(43, 90, 0), (Lines{
                                              "48, 52, 55: ド, ミ, ソ",
                                              "43, 48, 52: ソ, ド, ミ",
                                              "60, 64, 67: ド, ミ, ソ",
                                              "52, 55, 60: ミ, ソ, ド",
                                              "55, 60, 64: ソ, ド, ミ",
                                              "72, 76, 79: ド, ミ, ソ",
                                              "64, 67, 72: ミ, ソ, ド",
                                              "67, 72, 76: ソ, ド, ミ",
                                              "76, 79, 84: ミ, ソ, ド",
                                              "79, 84, 88: ソ, ド, ミ",
                                          }));
    // The root is only raised, so the chords on 48 are not produced.
    EXPECT_EQ(MajorChordLines(48, 72, 60), (Lines{
                                               "60, 64, 67: ド, ミ, ソ",
                                               "52, 55, 60: ミ, ソ, ド",
                                               "55, 60, 64: ソ, ド, ミ",
                                               "64, 67, 72: ミ, ソ, ド",
                                           }));
    // Bounds in the wrong order give an empty list, not an error, as long as both are MIDI notes.
    EXPECT_TRUE(MajorChordLines(72, 48, 0).empty());
    // A root far below the bounds is raised by whole octaves at once.
    EXPECT_EQ(MajorChordLines(43, 90, INT32_MIN + 8), MajorChordLines(43, 90, 0));
}

// Only MIDI notes come out: a bound outside 0 .. 127 is refused, naming it.
TEST(Generators, MajorChordBoundsAreMidiNotes) {
    struct Case {
        int32_t lo, hi;
        // When both bounds are out of range, as in the last case, the message must name the lower
        // one.
        const char* mentions;
    } cases[] = {{-1, 90, "最低音「-1」"}, {43, 128, "最高音「128」"}, {INT32_MIN, INT32_MAX, "最低音"}};
    for (const Case& c : cases) {
        try {
            MajorChordLines(c.lo, c.hi, 0);
            // Reached only if nothing was thrown; the failure is recorded and the remaining cases
            // still run.
            ADD_FAILURE() << "no error for " << c.lo << ".." << c.hi;
        } catch (const EInputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("0 から 127"), std::string::npos) << e.what();
        }
    }
    // The limits 0 and 127 are themselves accepted as bounds.
    const Lines all = MajorChordLines(0, 127, INT32_MAX);  // a root beyond the notes only finds none
    EXPECT_TRUE(all.empty());
    for (const Generator& g : generators)
        for (const std::string& line : g.run()) {
            const auto chord = ParseChordLine(Utf8ToCp932(line));
            for (int32_t note : chord->Notes) EXPECT_TRUE(IsMidiNote(note)) << line;
        }
}

TEST(Generators, EveryLineReadsBackAsWritten) {
    for (const Generator& g : generators) {
        for (const std::string& line : g.run()) {
            auto chord = ParseChordLine(Utf8ToCp932(line));
            // The assertion comes before chord is dereferenced below, and the message names the
            // generator and the line.
            ASSERT_TRUE(chord.has_value()) << g.button << ": " << line;
            // Writing the chord back gives the line, up to the blank before the colon.
            const size_t colon = line.find(':');
            // Single notes are written with a blank before the colon and chords without, while
            // ChordLineText puts one in. So "48, 45, 41: ド" is expected back as "48, 45, 41 : ド",
            // and "48 : ド" first loses its blank so that it isn't doubled. colon + 2 skips the
            // colon and the blank after it.
            std::string numbers = line.substr(0, colon);
            if (numbers.back() == ' ') numbers.pop_back();
            EXPECT_EQ(Cp932ToUtf8(ChordLineText(chord->Notes, chord->Name)), numbers + " : " + line.substr(colon + 2))
                << g.button;
        }
    }
}

// The result lies in 0 .. b - 1 even for a negative a, where the % operator would give -3 for -3
// and 12 instead of 9. INT32_MIN gives 4, so INT32_MIN + 8 is a multiple of 12, which is why that
// root matches root 0 in the test of the bounds above.
TEST(Generators, PositiveMod) {
    struct Case {
        int32_t a, b, r;
    } cases[] = {{-3, 12, 9}, {-12, 12, 0}, {13, 12, 1}, {0, 12, 0}, {INT32_MIN, 12, 4}, {INT32_MAX, 12, 7}};
    for (const Case& c : cases) EXPECT_EQ(PositiveMod(c.a, c.b), c.r) << c.a;
}
