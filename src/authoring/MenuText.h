#pragma once
// The plain-text form of a training menu on the editor page: a title, a
// question count and one chord per line ("60, 64, 67 : ドミソ4").
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "TrainingMenu.h"

// Input typed by the user that cannot be taken. The message is Japanese and
// names the offending text, so the window shows it as it is.
struct EInputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decimal text to a signed 32-bit integer: an optional sign and ASCII digits,
// blanks around them allowed. Throws EInputError quoting the text.
int32_t StrToInt(std::string_view text);
// StrToInt for a named field: the field's name heads the error message.
int32_t FieldToInt(const std::string& field, std::string_view text);

// The notes a chord line may hold: MIDI note numbers. Stored menus may hold
// others (the file is the user's); the editor never makes them.
constexpr int32_t kMinNote = 0;
constexpr int32_t kMaxNote = 127;
inline bool IsMidiNote(int64_t n) { return n >= kMinNote && n <= kMaxNote; }

struct TChordLine {
    TChord Notes;
    std::string Name;  // CP932 bytes
};

// One chord line, scanned on its CP932 bytes: numbers separated by spaces,
// commas or colons, then the name, which is the whole rest of the line.
// Empty when the line is not a chord (no number first, or no name). Throws
// EInputError when a number does not fit 32 bits.
std::optional<TChordLine> ParseChordLine(std::string_view cp932);

// The written form of one chord, CP932 bytes: "60, 64, 67 : ドミソ4".
std::string ChordLineText(const TChord& notes, std::string_view name);

// The editor's three fields, UTF-8; Lines holds one chord per line.
struct TMenuText {
    std::string Title;
    std::string Count;
    std::string Lines;
};

// A new menu from the editor's fields. Throws EInputError, naming the field
// and the text, for a count that is not an integer or outside 1 ..
// kMaxQuestions, a character that CP932 cannot hold, a number that does not
// fit 32 bits, a note outside 0 .. 127 (naming the line and the note), or no
// chord line.
std::unique_ptr<TTrainingMenu> MenuFromText(const TMenuText& text);

// A stored menu written in the editor's form.
TMenuText MenuToText(const TTrainingMenu& m);
