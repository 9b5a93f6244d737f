#pragma once
// Generators of chord lines for the editor (UTF-8 lines in the editor's
// chord-line form), one per button of the generator pages.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// a modulo b in 0 .. b - 1 for any a; b must be positive.
int32_t PositiveMod(int32_t a, int32_t b);

// The name of a note's pitch class as the single-note lines write it: "ド",
// "ド♯", "ミ♭", ... (sharps but for ミ♭ and シ♭). UTF-8.
std::string NoteName(int32_t note);

// A chord named as the default menu names its chords: the note names from the
// lowest note up, then the octave of the lowest note, MIDI 60 being in octave
// 4 ("60, 64, 67" is "ドミソ4"). The notes must be in ascending order.
std::string ChordName(const std::vector<int32_t>& notes);

// The offsets of a major triad's notes from its root, lowest note first, for
// position 0 (root position), 1 (first inversion, the root on top) and 2
// (second inversion, the root in the middle).
std::array<int32_t, 3> MajorTriadForm(int position);

// "たんおん": the 36 notes 48 .. 83, each named by its pitch class.
std::vector<std::string> SingleNoteLines();

// "わおんのとっぷ" (direction -1) and "わおんのるーと" (+1): eight three-note
// shapes built down or up from each note 48 .. 83, named by that note.
std::vector<std::string> ChordShapeLines(int direction);

// "学習用和音": the major-triad notes of 48 .. 71 for seven roots.
std::vector<std::string> LearningChordLines();

// "CFGの転回形": five major triads in three positions over the octaves,
// every note in 43 .. 90.
std::vector<std::string> TriadInversionLines();

// "メジャーコード": major triads in three positions with every note between lo
// and hi, on root and its octaves (the root is only ever raised). Throws
// EInputError, naming the bound, when lo or hi is no MIDI note (0 .. 127).
std::vector<std::string> MajorChordLines(int32_t lo, int32_t hi, int32_t root);
