/*
 * Produces lines of menu text, notes separated by commas and then a colon and a name, for single
 * notes, chord shapes and major triads. Small tables give the roots, distances and spellings; the
 * generators move them through a note range and write numbers and names side by side. The
 * functions keep no state, so the same arguments give the same lines. Note names depend only on
 * the number modulo 12, with 0 as ド.
 */
#include "Generators.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "MenuText.h"
#include "Texts.h"

namespace {

constexpr std::array<const char*, 12> NoteNamesSharp = {"ド",    "ド♯", "レ",  "ミ♭", "ミ",  "ファ",
                                                        "ファ♯", "ソ",  "ソ♯", "ラ",  "シ♭", "シ"};
// The same twelve pitch classes as NoteNamesSharp, in the same order, but with # and b as plain
// characters; MajorChordLines uses this spelling.
constexpr std::array<const char*, 12> NoteNamesAscii = {"ド",    "ド#", "レ",  "ミb", "ミ",  "ファ",
                                                        "ファ#", "ソ",  "ソ#", "ラ",  "シb", "シ"};

// Semitones above ド. Each entry belongs to the row of TriadNoteNames with the same index, so the
// two tables must be changed together.
constexpr std::array<int, 5> TriadRoots = {0, 5, 7, 8, 2};
// Root, third and fifth of each triad of TriadRoots.
constexpr std::array<std::array<const char*, 3>, 5> TriadNoteNames = {{
    {"ド", "ミ", "ソ"},
    {"ファ", "ラ", "ド"},
    {"ソ", "シ", "レ"},
    {"ソ♯", "ド", "ミ♭"},
    {"レ", "ファ♯", "ラ"},
}};

struct Interval {
    int a, b;
};
// Distances in semitones from the named note to the other two notes. ChordShapeLines multiplies
// them by its direction, so one table serves both the downward and the upward chords.
constexpr std::array<Interval, 8> ShapeIntervals = {{{3, 7}, {4, 9}, {5, 8}, {3, 8}, {4, 7}, {5, 9}, {3, 6}, {4, 8}}};

// Offsets from the root, each form written from low to high. With root 60 they give 60, 64, 67,
// then 52, 55, 60, then 55, 60, 64.
constexpr std::array<std::array<int32_t, 3>, 3> MajorTriadForms = {{{0, 4, 7}, {-8, -5, 0}, {-5, 0, 4}}};

// Pitch classes paired by index with LearnRootNames; 10 is Bb.
constexpr std::array<int, 7> LearnRoots = {0, 2, 4, 5, 7, 9, 10};
constexpr std::array<const char*, 7> LearnRootNames = {"C", "D", "E", "F", "G", "A", "Bb"};

// Wider than the whole MIDI range many times over; beyond it the page would
// fill with millions of lines that no menu can use.

template <typename Int>
std::string NotesText(std::initializer_list<Int> notes) {
    std::string s;
    for (Int n : notes) {
        if (!s.empty()) s += ", ";
        s += std::to_string(n);
    }
    return s;
}

}  // namespace

// The % operator keeps the sign of a, so -1 % 12 is -1; adding b turns that into 11, a valid table
// index. b must be positive.
int32_t PositiveMod(int32_t a, int32_t b) {
    const int32_t r = a % b;
    return r < 0 ? r + b : r;
}

std::string NoteName(int32_t note) { return NoteNamesSharp[PositiveMod(note, 12)]; }

// Joins the note names without a separator and adds the octave of the first element, so callers
// decide by their order which note counts: 60, 64, 67 gives ドミソ4. An empty list gives an empty
// string.
std::string ChordName(const std::vector<int32_t>& notes) {
    if (notes.empty()) return {};
    std::string name;
    for (int32_t n : notes) name += NoteName(n);
    // Octaves as the default menu counts them: 60 .. 71 are octave 4.
    const int64_t lowest = notes.front();
    // Taking off the pitch class first makes the division exact, also below zero: 59 gives (59 -
    // 11) / 12 - 1 = 3. The 64-bit type keeps that subtraction from overflowing near the lower end
    // of int32_t.
    return name + std::to_string((lowest - PositiveMod(notes.front(), 12)) / 12 - 1);
}

// Positions 0 to 2 are valid. at() throws std::out_of_range for others, including negative ones,
// which become huge when cast to size_t.
std::array<int32_t, 3> MajorTriadForm(int position) { return MajorTriadForms.at(static_cast<size_t>(position)); }

std::vector<std::string> SingleNoteLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 36; ++i) lines.push_back(std::to_string(48 + i) + " : " + NoteName(48 + i));
    return lines;
}

// 36 notes with 8 shapes each make 288 lines. Only n stays within 48 to 83; the other notes reach
// down to 39 or up to 92.
std::vector<std::string> ChordShapeLines(int direction) {
    std::vector<std::string> lines;
    for (int n = 48; n <= 83; ++n)
        for (const Interval& iv : ShapeIntervals)
            lines.push_back(NotesText({n, n + direction * iv.a, n + direction * iv.b}) + ": " + NoteName(n));
    return lines;
}

// Each line collects every chord tone of one major triad from 48 to 71, not a single voicing. Root
// 0 gives 48, 52, 55, 60, 64, 67.
std::vector<std::string> LearningChordLines() {
    std::vector<std::string> lines;
    for (size_t row = 0; row < LearnRoots.size(); ++row) {
        const int r = LearnRoots[row];
        std::string notes;
        for (int n = 48; n < 72; ++n) {
            const int interval = PositiveMod(n - r, 12);
            if (interval != 0 && interval != 4 && interval != 7) continue;
            if (!notes.empty()) notes += ", ";
            notes += std::to_string(n);
        }
        lines.push_back(notes + ": " + LearnRootNames[row]);
    }
    return lines;
}

std::vector<std::string> TriadInversionLines() {
    struct Position {
        std::array<int, 3> offsets;  // from the root, in the order written
        std::array<int, 3> names;    // indices into root, third, fifth
    };
    // The offsets follow the written order, while the names run from the lowest note to the
    // highest. For ド at 60 the second row writes 60, 55, 52 and is named ミソド.
    constexpr std::array<Position, 3> positions = {{
        {{0, 4, 7}, {0, 1, 2}},    // root position
        {{0, -5, -8}, {1, 2, 0}},  // first inversion
        {{0, 4, -5}, {2, 0, 1}},   // second inversion
    }};
    std::vector<std::string> lines;
    for (size_t row = 0; row < TriadRoots.size(); ++row) {
        const auto& names = TriadNoteNames[row];
        for (const Position& p : positions) {
            const std::string name = std::string(names[p.names[0]]) + names[p.names[1]] + names[p.names[2]];
            std::array<int, 3> notes;
            for (int k = 0; k < 3; ++k) notes[k] = TriadRoots[row] + p.offsets[k];
            for (int octave = 0; octave < 11; ++octave) {
                bool inside = true;
                // The notes climb an octave per pass and carry over to the next, so all three must
                // be raised even after one has fallen outside 43 to 90.
                for (int& n : notes) {
                    n += 12;
                    inside = inside && n >= 43 && n <= 90;
                }
                if (inside) lines.push_back(NotesText({notes[0], notes[1], notes[2]}) + ": " + name);
            }
        }
    }
    return lines;
}

std::vector<std::string> MajorChordLines(int32_t lo, int32_t hi, int32_t root) {
    // Only MIDI notes: anything else would reach a port as a broken message.
    for (auto [what, v] :
         {std::pair{TxMark("Generators", "最低音"), lo}, std::pair{TxMark("Generators", "最高音"), hi}})
        if (!IsMidiNote(v))
            throw EInputError(
                Fill(Tx("Generators", "%1「%2」は MIDI の音の番号 (%3 から %4) の範囲外です。"),
                     {Tx("Generators", what), std::to_string(v), std::to_string(kMinNote), std::to_string(kMaxNote)}));
    // 64-bit so that a root near the end of the 32-bit range cannot overflow.
    const int64_t low = lo, high = hi;
    int64_t r = root;
    // Rounds the distance up to full octaves: with low 48 and root 0 it adds 12 * ((36 + 11) / 12)
    // = 36. A higher root is never lowered, so chords on lower octaves of it are left out.
    if (r < low - 12) r += 12 * ((low - 12 - r + 11) / 12);  // raise by whole octaves only
    std::vector<std::string> lines;
    // Roots up to an octave above high still matter, because the second form lies wholly at or
    // below its root. With 48, 72 and root 60, the root 72 still yields 64, 67, 72.
    for (; r <= high + 12; r += 12) {
        for (const auto& form : MajorTriadForms) {
            const int64_t a = r + form[0], b = r + form[1], c = r + form[2];
            if (std::min({a, b, c}) < low || std::max({a, b, c}) > high) continue;
            auto name = [](int64_t note) { return NoteNamesAscii[PositiveMod(static_cast<int32_t>(note), 12)]; };
            lines.push_back(NotesText({a, b, c}) + ": " + name(a) + ", " + name(b) + ", " + name(c));
        }
    }
    return lines;
}
