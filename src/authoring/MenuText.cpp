/*
 * Turns the editor's three UTF-8 fields into a training menu, and a menu back into those fields.
 * On the way in, each line is converted to CP932, split into notes and a name on those bytes, and
 * range-checked before its chord is added. Bad input surfaces as EInputError, and the half-built
 * menu then goes away with its unique_ptr. On the way out, ChordLineText writes the form that
 * ParseChordLine reads.
 */
#include "MenuText.h"

#include <algorithm>

#include "Cp932.h"
#include "Errors.h"
#include "Limits.h"
#include "Texts.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == ':'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Runs f and puts `where` in front of the message of any input or code page
// error, so the user learns which field or line failed.
template <typename F>
auto Located(const std::string& where, F f) {
    // Code page errors leave as EInputError too, so a caller has one type to catch for bad input.
    // Other exceptions pass through without the heading.
    try {
        return f();
    } catch (const EInputError& e) {
        throw EInputError(where + ": " + e.what());
    } catch (const ECodePageError& e) {
        throw EInputError(where + ": " + e.what());
    }
}

}  // namespace

int32_t StrToInt(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.empty()) throw EInputError(Tx("MenuText", "空欄です。整数を入れてください。"));
    const bool negative = t.front() == '-';
    // Only one sign is dropped: "+-5" leaves "-5", which the digit test refuses, and a lone "-"
    // leaves nothing.
    if (t.front() == '-' || t.front() == '+') t.remove_prefix(1);
    if (t.empty() || !std::all_of(t.begin(), t.end(), IsDigit))
        throw EInputError(Fill(Tx("MenuText", "「%1」は整数ではありません。"), {std::string(text)}));
    // The negative limit is one larger, so -2147483648 is accepted and 2147483648 is not. Testing
    // after each digit keeps value far inside 64 bits however long the text is: it reaches at most
    // 2147483648 * 10 + 9 before the throw.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t value = 0;
    for (char c : t) {
        value = value * 10 + (c - '0');
        if (value > limit)
            throw EInputError(
                Fill(Tx("MenuText", "「%1」は範囲外です。-2147483648 から 2147483647 までの整数にしてください。"),
                     {std::string(text)}));
    }
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t FieldToInt(const std::string& field, std::string_view text) {
    return Located(field, [&] { return StrToInt(text); });
}

std::optional<TChordLine> ParseChordLine(std::string_view cp932) {
    // Separators and digits are ASCII below 0x40, so they never occur as the
    // second byte of a double-byte CP932 character; scanning bytes is safe.
    TChordLine line;
    size_t i = 0;
    const size_t n = cp932.size();
    // For "60, 64, 67 : ドミソ4" the loop takes 60, 64 and 67, skips the colon like any separator,
    // and stops at the first byte of ド. The 4 stays in the name; digits at the very front of a
    // name would be read as one more note.
    for (;;) {
        while (i < n && IsSeparator(cp932[i])) ++i;
        if (i == n || !IsDigit(cp932[i])) break;
        const size_t start = i;
        while (i < n && IsDigit(cp932[i])) ++i;
        line.Notes.push_back(StrToInt(cp932.substr(start, i - start)));
    }
    line.Name = std::string(cp932.substr(i));
    if (line.Notes.empty() || line.Name.empty()) return std::nullopt;
    return line;
}

std::string ChordLineText(const TChord& notes, std::string_view name) {
    std::string s;
    for (size_t i = 0; i < notes.size(); ++i) {
        if (i > 0) s += ", ";
        s += std::to_string(notes[i]);
    }
    return s + " : " + std::string(name);
}

std::unique_ptr<TTrainingMenu> MenuFromText(const TMenuText& text) {
    auto m = std::make_unique<TTrainingMenu>();
    const int32_t len = FieldToInt(Tx("MenuText", "問題数"), text.Count);
    // A run of no questions could never be carried out by the test page.
    if (len < 1) throw EInputError(Tx("MenuText", "問題数は1以上にしてください"));
    if (len > kMaxQuestions)
        throw EInputError(Fill(Tx("MenuText", "問題数「%1」は多すぎます。%2 以下にしてください。"),
                               {std::to_string(len), std::to_string(kMaxQuestions)}));
    m->SetLen(len);
    m->SetText(Located(Tx("MenuText", "タイトル"), [&] { return Utf8ToCp932(text.Title); }));

    std::string_view rest = text.Lines;
    for (int lineNo = 1; !rest.empty(); ++lineNo) {
        const size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        // Without a further line end, eol is npos: line has taken the whole rest, and the empty
        // rest ends the loop.
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        // Line ends pasted from Windows; no name can end in a carriage return.
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Located(Fill(Tx("MenuText", "和音の%1行目"), {std::to_string(lineNo)}), [&] {
            auto chord = ParseChordLine(Utf8ToCp932(line));
            // Leaves only the lambda, so a blank line or a remark is skipped without an error. It
            // still counts in lineNo, which keeps reported numbers in step with the lines of the
            // field.
            if (!chord) return;
            for (int32_t note : chord->Notes)
                if (!IsMidiNote(note))
                    throw EInputError(Fill(Tx("MenuText", "音「%1」は MIDI の音の番号 (%2 から %3) の範囲外です。"),
                                           {std::to_string(note), std::to_string(kMinNote), std::to_string(kMaxNote)}));
            m->AddChord(chord->Notes, std::move(chord->Name));
        });
    }
    // Skipped lines raise no error of their own, so a text made up only of them is caught here.
    if (m->NumChords() == 0)
        throw EInputError(Tx("MenuText",
                             "和音の行がひとつもありません。「60, 64, 67 : ドミソ4」のように、"
                             "音の番号のあとに名前を書いてください。"));
    return m;
}

TMenuText MenuToText(const TTrainingMenu& m) {
    TMenuText text{Cp932ToUtf8(m.Text()), std::to_string(m.Len()), {}};
    for (int32_t i = 0; i < m.NumChords(); ++i) {
        if (i > 0) text.Lines += '\n';
        text.Lines += Cp932ToUtf8(ChordLineText(m.GetChords(i), m.GetChordNames(i)));
    }
    return text;
}
