/*
 * Checks conversion between UTF-8 and CP932 bytes, and the comparisons made on those bytes. The
 * literals are UTF-8, so the comparison cases are encoded before they reach SameTextCI.
 */
#include <gtest/gtest.h>

#include "Cp932.h"
#include "Errors.h"

TEST(Cp932, RoundTripsJapaneseText) {
    const std::string utf8 = "ドミソ4 でふぉると\n二行目 ｱｲｳ ＡＢＣ";
    std::string bytes = Utf8ToCp932(utf8);
    // Five kana of two bytes each, plus a one-byte space and digit: 12.
    EXPECT_EQ(Utf8ToCp932("でふぉると 6").size(), 12u);
    EXPECT_EQ(Cp932ToUtf8(bytes), utf8);
    EXPECT_EQ(Cp932ToUtf16(Utf8ToCp932("ド")), u"ド");
}

TEST(Cp932, BackslashAndTildeStayAscii) {
    EXPECT_EQ(Utf8ToCp932("\\~"), "\\~");
    EXPECT_EQ(Cp932ToUtf8("\\~"), "\\~");
}

TEST(Cp932, UnrepresentableCharacterIsNamed) {
    // Each text has one character that CP932 lacks: the emoji, 𠮷 and €. Ω, 野 and 家 are in it.
    for (const char* text : {"A😀", "𠮷野家", "Ω€"}) {
        try {
            Utf8ToCp932(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const ECodePageError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("U+"), std::string::npos) << msg;
        }
    }
    try {
        Utf8ToCp932("ab😀");
    } catch (const ECodePageError& e) {
        EXPECT_NE(std::string(e.what()).find("😀"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("U+1F600"), std::string::npos);
    }
}

TEST(Cp932, InvalidBytesDecodeToReplacementCharacter) {
    // 0x81 is a lead byte with no trail byte after it; EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(Cp932ToUtf8(std::string("A\x81", 2)), "A\xEF\xBF\xBD");
    // The literal is split because \xFFB would be read as a single hex escape.
    EXPECT_EQ(Cp932ToUtf8(std::string("\xFF"
                                      "B",
                                      2)),
              "\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(Cp932ToUtf8(""), "");
}

TEST(Cp932, CaseInsensitiveComparison) {
    // Case is folded but width is not: full-width Ａ matches ａ, while C differs from full-width Ｃ.
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"C", "c", true},     {"Cmaj", "cMAJ", true},
        {"C", "D", false},    {"ＡＢＣ", "ａｂｃ", true},  // full-width Latin
        {"ΣΑΣ", "σασ", true},                              // Greek
        {"ДОМ", "дом", true},                              // Cyrillic
        {"ド", "ド", true},   {"ド", "レ", false},
        {"C", "Ｃ", false},   {"", "", true},
        {"a", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameTextCI(Utf8ToCp932(c.a), Utf8ToCp932(c.b)), c.equal) << c.a << " / " << c.b;
    }
    EXPECT_FALSE(SameText("C", "c"));
    EXPECT_TRUE(SameText("C", "C"));
}
