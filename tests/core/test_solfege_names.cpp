// Letter names beside solfège answer names: every name the program ships,
// and the names it must leave alone.
#include <gtest/gtest.h>

#include <set>

#include "Course.h"
#include "Cp932.h"
#include "SolfegeNames.h"
#include "TrainingMenu.h"

TEST(SolfegeNames, NamesGetTheirLetters) {
    const std::pair<std::string, std::string> cases[] = {
        {"ドミソ4", "ドミソ4 (C-E-G)"},
        {"シレソ3", "シレソ3 (B-D-G)"},
        {"ファラド", "ファラド (F-A-C)"},
        {"ド♯", "ド♯ (C♯)"},
        {"ミ♭", "ミ♭ (E♭)"},
        {"ソ♯ドミ♭4", "ソ♯ドミ♭4 (G♯-C-E♭)"},
        {"ファ#", "ファ# (F#)"},
        {"シb", "シb (Bb)"},
        {"ラド♯ミ3", "ラド♯ミ3 (A-C♯-E)"},
        {"ド12", "ド12 (C)"},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(WithLetterNames(name), want) << name;
}

TEST(SolfegeNames, OtherNamesStayAsTheyAre) {
    const std::string cases[] = {
        "",
        "4",
        "C-E-G",
        "Cメジャー",
        "ドミソ4 ",  // only a number may follow
        "ドミソ 4",
        "ドミソ4a",
        "ドミソ4ド",  // syllables after the number
        "ドミx",
        "ド♯♯",  // one accidental per syllable
        "♯ド",
        "ドb#",
        "ドレミの歌",
        "どみそ",    // hiragana is not the syllables
        "\xe3\x83",  // a syllable cut short
        "\xff\xfe",  // not UTF-8
        std::string("ド\0ミ", 7),
    };
    for (const std::string& name : cases) EXPECT_EQ(WithLetterNames(name), name) << name;
}

// Every answer name the program ships reads: the default menu's and every
// course step's, in the form the generators write (♯ ♭).
TEST(SolfegeNames, EveryShippedNameGetsLetters) {
    std::set<std::string> names;
    for (const std::string& n : CreateDefaultMenu()->AnswerNameList()) names.insert(Cp932ToUtf8(n));
    for (int32_t step = kCourseFirstStep; step <= kCourseLastStep; ++step)
        for (const std::string& n : CourseStepMenu(step)->AnswerNameList()) names.insert(Cp932ToUtf8(n));
    ASSERT_GE(names.size(), 36u + 12u);
    for (const std::string& name : names) {
        const std::string shown = WithLetterNames(name);
        EXPECT_NE(shown, name) << name;
        EXPECT_EQ(shown.substr(0, name.size() + 2), name + " (") << name;
    }
    // Spot checks against the chords' notes.
    EXPECT_EQ(WithLetterNames(CourseLadder()[9].Name), CourseLadder()[9].Name + " (A-C♯-E)");
    EXPECT_EQ(WithLetterNames(CourseLadder()[13].Name), CourseLadder()[13].Name + " (E♭-G-B♭)");
}
