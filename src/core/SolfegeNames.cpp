#include "SolfegeNames.h"

#include <array>
#include <string_view>

namespace {

struct TSyllable {
    std::string_view Solfege;
    char Letter;
};

// ファ before any shorter syllable it could start with (none today, but the
// longest match is the rule).
constexpr std::array<TSyllable, 7> kSyllables = {{
    {"ファ", 'F'},
    {"ド", 'C'},
    {"レ", 'D'},
    {"ミ", 'E'},
    {"ソ", 'G'},
    {"ラ", 'A'},
    {"シ", 'B'},
}};

constexpr std::array<std::string_view, 4> kAccidentals = {"♯", "♭", "#", "b"};

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

std::string LetterNames(const std::string& name) {
    try {
        std::string_view rest = name;
        std::string letters;
        bool any = false;
        for (;;) {
            const TSyllable* found = nullptr;
            for (const TSyllable& s : kSyllables)
                if (TakePrefix(rest, s.Solfege)) {
                    found = &s;
                    break;
                }
            if (!found) break;
            if (any) letters += '-';
            letters += found->Letter;
            for (std::string_view a : kAccidentals)
                if (TakePrefix(rest, a)) {
                    letters += a;
                    break;
                }
            any = true;
        }
        if (!any) return {};
        // Only an octave number may follow: "ドミx", "ド♯♯" or "ドミソ 4 (2)"
        // are not names this aid can read.
        for (char c : rest)
            if (c < '0' || c > '9') return {};
        return letters;
    } catch (...) {
        return {};
    }
}

std::string WithLetterNames(const std::string& name) {
    const std::string letters = LetterNames(name);
    return letters.empty() ? name : name + " (" + letters + ")";
}
