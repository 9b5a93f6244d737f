/*
 * Checks that Fill puts arguments in place of numbered markers in a single pass, and that Tx
 * returns its source text except while a translator is installed through SetTextTranslator.
 */
#include <gtest/gtest.h>

#include "Texts.h"

TEST(Fill, ReplacesEachMarkerOnceInOnePass) {
    struct Case {
        const char* Pattern;
        std::initializer_list<std::string> Args;
        const char* Expected;
    };
    const Case cases[] = {
        {"「%1」を開けません", {"a.dat"}, "「a.dat」を開けません"},
        {"%2 / %1", {"1", "30"}, "30 / 1"},
        {"%1 and %1", {"x"}, "x and x"},
        // An argument's own % is text, not a marker.
        {"%1 then %2", {"%2", "b"}, "%2 then b"},
        {"100% done", {}, "100% done"},
        {"%3 stays", {"a"}, "%3 stays"},
        {"ends with %", {}, "ends with %"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fill(c.Pattern, c.Args), c.Expected) << c.Pattern;
}

TEST(Tx, TheSourceUntilATranslatorIsInstalled) {
    EXPECT_EQ(Tx("Test", "設定"), "設定");
    SetTextTranslator([](const char* context, const char* source) { return std::string(context) + ":" + source; });
    EXPECT_EQ(Tx("Test", "設定"), "Test:設定");
    // The translator outlives the test that sets it, so null puts the source text back for
    // whatever runs next.
    SetTextTranslator(nullptr);
    EXPECT_EQ(Tx("Test", "設定"), "設定");
}
