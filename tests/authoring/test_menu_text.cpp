/*
 * Feeds text to the number parser, the chord-line parser and the menu form conversion, checking
 * both the accepted values and the wording of refusals. The number and chord-line tables pin down
 * rules that show again when MenuFromText takes a title, a question count and a block of lines.
 * The form's fields and the error messages are UTF-8 while a menu's title and chord names are
 * CP932, so expected names go through Utf8ToCp932 before they are compared. The last test closes
 * the circle from menu to text and back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Cp932.h"
#include "MenuText.h"

namespace {

// The message of the EInputError that f throws, or a failure when it throws none.
template <typename F>
std::string InputError(F f) {
    try {
        f();
    } catch (const EInputError& e) {
        // The text is copied into the returned string, so it outlives the exception. Exceptions of
        // other types pass through and fail the calling test.
        return e.what();
    }
    // ADD_FAILURE records the failure and carries on; FAIL and the ASSERT macros would not compile
    // here, as they return void.
    ADD_FAILURE() << "no EInputError";
    return {};
}

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

}  // namespace

TEST(StrToInt, AcceptsSignedDecimalText) {
    // Leading zeros stay decimal: "0060" is 60, not octal 48. INT32_MIN has its own row because
    // its magnitude, 2147483648, does not fit an int32_t before the sign is applied.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"30", 30},
        {"+7", 7},
        {"-5", -5},
        {"0", 0},
        {" 12\t", 12},
        {"0060", 60},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesOtherTextNamingIt) {
    // Both neighbours of the 32-bit range are here, and a number too long even for 64 bits, so a
    // wider intermediate type alone does not pass. Full-width digits are refused too.
    for (const char* text :
         {"1.5", "abc", "１２", "+", "-", "1 2", "0x10", "2147483648", "-2147483649", "99999999999999999999999"}) {
        const std::string msg = InputError([&] { StrToInt(text); });
        EXPECT_TRUE(Contains(msg, std::string("「") + text + "」")) << msg;
    }
    // Blank text leaves nothing to quote, so the message must say 空欄 instead. Text of spaces alone
    // counts as blank.
    EXPECT_TRUE(Contains(InputError([] { StrToInt(""); }), "空欄"));
    EXPECT_TRUE(Contains(InputError([] { StrToInt("  "); }), "空欄"));
}

// Spaces, commas and colons separate the notes in any mixture, and the name starts at the first
// other character that is not an ASCII digit. So "60 7th" gives the notes 60 and 7 and the name
// "th". Without a leading number or without a name the line is no chord. Notes are not limited to
// 127 at this level: 200 and 2147483647 pass.
TEST(ChordLine, Grammar) {
    struct Case {
        const char* line;
        bool chord;
        TChord notes;
        const char* name;
    } cases[] = {
        {"60, 64, 67 : ドミソ4", true, {60, 64, 67}, "ドミソ4"},
        {"60 64 67ドミソ4", true, {60, 64, 67}, "ドミソ4"},
        {":48::52,,55 C", true, {48, 52, 55}, "C"},
        {"48, 52, 55: ド, ミ, ソ", true, {48, 52, 55}, "ド, ミ, ソ"},
        {"60 7th", true, {60, 7}, "th"},
        {"60：ドミソ", true, {60}, "：ドミソ"},         // full-width colon is part of the name
        {"60　ド", true, {60}, "　ド"},                 // so is the full-width space
        {"60\t: ド", true, {60}, "\t: ド"},             // and a tab
        {"60 : ド 7, 8:  ", true, {60}, "ド 7, 8:  "},  // the name runs to the end of the line
        {"200 0 : x", true, {200, 0}, "x"},
        {"0060 : ソ", true, {60}, "ソ"},
        {"2147483647 : max", true, {2147483647}, "max"},
        {"48 50 52 53 55 57 59 60 62 64 65 67 : 長音階",
         true,
         {48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67},
         "長音階"},
        {"60 64 67", false, {}, ""},
        {"60 64 67 , ", false, {}, ""},
        {"", false, {}, ""},
        {" , : ", false, {}, ""},
        {"ドミソ 60 64 67", false, {}, ""},
        {"６０ : ド", false, {}, ""},
        {"-5 : x", false, {}, ""},
    };
    for (const Case& c : cases) {
        std::optional<TChordLine> got = ParseChordLine(Utf8ToCp932(c.line));
        // Must be an ASSERT: a chord row that came back empty would otherwise be skipped silently
        // by the next line.
        ASSERT_EQ(got.has_value(), c.chord) << c.line;
        if (!got) continue;
        EXPECT_EQ(got->Notes, c.notes) << c.line;
        EXPECT_EQ(got->Name, Utf8ToCp932(c.name)) << c.line;
    }
}

TEST(ChordLine, NumberBeyond32BitsIsNamed) {
    // An oversized number has to throw rather than make the line "no chord", since such lines are
    // skipped without a word when a menu is built.
    for (const char* number : {"2147483648", "99999999999999999999"}) {
        const std::string msg = InputError([&] { ParseChordLine(std::string("60 ") + number + " : x"); });
        EXPECT_TRUE(Contains(msg, number)) << msg;
    }
}

TEST(ChordLine, WrittenFormReadsBack) {
    EXPECT_EQ(Cp932ToUtf8(ChordLineText({60, 64, 67}, Utf8ToCp932("ドミソ4"))), "60, 64, 67 : ドミソ4");
    EXPECT_EQ(ChordLineText({48}, "C"), "48 : C");
    // The names hold separators, digits and a trailing space, yet none starts with a digit or
    // separator. Such a name could not read back: "48 : 7th" would become the notes 48 and 7 with
    // the name "th".
    const TChord chords[] = {{60, 64, 67}, {0}, {200, 0, 7}, {48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67}};
    const char* names[] = {"ドミソ4", "ド, ミ: ソ 7th ", "ソ\\表", "ｱ"};  // ソ and 表 end in byte 0x5C
    for (const TChord& notes : chords) {
        for (const char* name : names) {
            auto back = ParseChordLine(ChordLineText(notes, Utf8ToCp932(name)));
            ASSERT_TRUE(back.has_value()) << name;
            EXPECT_EQ(back->Notes, notes);
            EXPECT_EQ(back->Name, Utf8ToCp932(name));
        }
    }
}

TEST(MenuText, BuildsMenuFromFields) {
    // The empty line between the chords takes no index, so シレソ3 is chord 1.
    auto m = MenuFromText({"でふぉると", "30", "60, 64, 67 : ドミソ4\n\n59, 62, 67 : シレソ3\n"});
    EXPECT_EQ(m->Text(), Utf8ToCp932("でふぉると"));
    EXPECT_EQ(m->Len(), 30);
    ASSERT_EQ(m->NumChords(), 2);
    EXPECT_EQ(m->GetChords(1), (TChord{59, 62, 67}));
    EXPECT_EQ(m->GetChordNames(1), Utf8ToCp932("シレソ3"));

    // A multi-line title is kept whole; Windows line ends do not leak into names.
    m = MenuFromText({"一行目\n二行目", " 1 ", "60 : ド\r\nメモ\r\n64 : ミ\r\n"});
    EXPECT_EQ(m->Text(), Utf8ToCp932("一行目\n二行目"));
    EXPECT_EQ(m->Len(), 1);
    ASSERT_EQ(m->NumChords(), 2);
    EXPECT_EQ(m->GetChordNames(0), Utf8ToCp932("ド"));
    EXPECT_EQ(m->GetChordNames(1), Utf8ToCp932("ミ"));
    EXPECT_EQ(MenuFromText({"", "5", "60 : x"})->Text(), "");
}

TEST(MenuText, RefusesBadInputNamingIt) {
    const std::string lines = "60, 64, 67 : ドミソ4";
    struct Case {
        TMenuText text;
        std::vector<std::string> mentions;
    } cases[] = {
        {{"t", "1.5", lines}, {"問題数", "「1.5」"}},
        {{"t", "", lines}, {"問題数", "空欄"}},
        {{"t", "3000000000", lines}, {"問題数", "「3000000000」"}},
        {{"t", "0", lines}, {"問題数は1以上にしてください"}},
        {{"t", "-5", lines}, {"問題数は1以上にしてください"}},
        {{"t", "100001", lines}, {"問題数", "100001", "100000 以下"}},
        {{"t", "100000000", lines}, {"問題数", "100000000", "100000 以下"}},
        {{"t", "30", lines + "\n200, 64 : たかい"}, {"2行目", "音「200」", "0 から 127"}},
        {{"t", "30", "60, 128 : x"}, {"1行目", "音「128」"}},
        {{"メニュー😀", "30", lines}, {"タイトル", "😀", "U+1F600"}},
        {{"𠮷野家", "30", lines}, {"タイトル", "𠮷"}},
        {{"t", "30", lines + "\n64 : ミ😀"}, {"2行目", "😀"}},
        {{"t", "30", "\n\n60 99999999999 : x"}, {"3行目", "「99999999999」"}},
        {{"t", "30", "ドミソ\n60 64 67\n\n"}, {"和音の行がひとつもありません"}},
        {{"t", "30", ""}, {"和音の行がひとつもありません"}},
    };
    for (const Case& c : cases) {
        const std::string msg = InputError([&] { MenuFromText(c.text); });
        for (const std::string& part : c.mentions) EXPECT_TRUE(Contains(msg, part)) << msg;
    }
}

// The accepting side of the limits: 100000 questions and the notes 0 and 127 still pass, where
// 100001 and 128 are refused.
TEST(MenuText, CountAndNotesAtTheirLimitsAreTaken) {
    const auto m = MenuFromText({"t", "100000", "0, 127 : ends"});
    EXPECT_EQ(m->Len(), 100000);
    EXPECT_EQ(m->GetChords(0), (TChord{0, 127}));
}

TEST(MenuText, StoredMenuWrittenAndReadBack) {
    auto m = CreateDefaultMenu();
    m->SetText(Utf8ToCp932("でふぉると 6\n二行目"));
    m->AddChord({48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67}, Utf8ToCp932("長音階, 12音: C"));
    m->AddChord({0, 127}, Utf8ToCp932("はし"));

    const TMenuText text = MenuToText(*m);
    EXPECT_EQ(text.Title, "でふぉると 6\n二行目");
    EXPECT_EQ(text.Count, "30");
    EXPECT_EQ(text.Lines.substr(0, text.Lines.find('\n')), "60, 64, 67 : ドミソ4");
    // Finds the last line only because the text has no line end after it; with one, this substring
    // would be empty.
    EXPECT_EQ(text.Lines.substr(text.Lines.rfind('\n') + 1), "0, 127 : はし");
    EXPECT_TRUE(MenuFromText(text)->IsEqual(*m));

    // A stored note that no MIDI port can take is shown, but not taken back.
    m->AddChord({60, 200}, Utf8ToCp932("たかい"));
    const std::string msg = InputError([&] { MenuFromText(MenuToText(*m)); });
    EXPECT_TRUE(Contains(msg, "和音の9行目")) << msg;
    EXPECT_TRUE(Contains(msg, "音「200」")) << msg;
}
