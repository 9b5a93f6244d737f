// The .ts file as a compiled table: what sorvenna-data carries of the
// window's English. The fixture's table is made by the build as the tool's is.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <tuple>

#include "Texts.h"
#include "ToolTexts.h"
#include "TranslationTable.h"
#include "TsTable.h"

std::span<const TTranslation> FixtureTranslation();

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<TTsMessage> Messages(std::span<const TTranslation> table) {
    std::vector<TTsMessage> out;
    for (const TTranslation& t : table)
        out.push_back(
            {std::string(t.Context), std::string(t.Source), std::string(t.Comment), std::string(t.Translation)});
    return out;
}

std::vector<TTsMessage> Sorted(std::vector<TTsMessage> messages) {
    std::sort(messages.begin(), messages.end(), [](const TTsMessage& a, const TTsMessage& b) {
        return std::tie(a.Context, a.Source, a.Comment) < std::tie(b.Context, b.Source, b.Comment);
    });
    return messages;
}

}  // namespace

// Each source keeps its own translation, entities decoded once; what has no
// finished single text is left out.
TEST(TsTable, ReadsTheFinishedMessagesInPairs) {
    const std::vector<TTsMessage> expected = {
        {"Files", "ファイル \"%1\" を開けません: %2", "", "Cannot open “%1”: %2"},
        {"Files", "1 < 2 && 3 > 2 'x'", "", "“one” <> &amp;"},
        {"Files", "一行目\n二行目\n", "", "line one\nline two\n"},
        {"Files", "タブ\tと \\ と \"\\n\"", "", "tab\tand \\ and \"\\n\"\r"},
        {"Words", "記録", "", "record"},
        {"Words", "記録", "in a sentence", "records"},
        {"Words", "成績", "in a sentence", "results"},
        {"Other", "記録", "", "Record"},
    };
    EXPECT_EQ(ReadTsMessages(FileText(TSTABLE_FIXTURE)), expected);

    // Line ends as XML reads them: CR LF and a lone CR are one new line; a
    // character reference keeps its CR.
    EXPECT_EQ(ReadTsMessages("<TS><context><name>C</name><message><source>a\r\nb\rc&#13;</source>"
                             "<translation>x</translation></message></context></TS>"),
              (std::vector<TTsMessage>{{"C", "a\nb\nc\r", "", "x"}}));
}

TEST(TsTable, RefusesWhatItCannotRead) {
    const auto ts = [](const std::string& message) {
        return "<TS>\n<context><name>C</name>\n" + message + "\n</context></TS>";
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {ts("<message><source>a</translation></message>"), "line 3: </translation> does not close <source>"},
        {ts("<message><source>&nbsp;</source></message>"), "line 3: unknown entity &nbsp;"},
        {ts("<message><source>&#xD800;</source></message>"), "line 3: bad character reference"},
        {ts("<message><source>a &amp b</source></message>"), "line 3: unterminated entity"},
        {ts("<message><source>a <b>bold</b></source></message>"), "line 3: <b> inside <source>"},
        {"<TS>\n<context><name>C</name>", "line 2: <context> is not closed"},
        {"<TS><context><message><source>a</source></message></context></TS>", "a message outside a named context"},
        {"<html><body/></html>", "not a .ts file"},
        {ts("<message><source attr>a</source></message>"), "line 3: attribute attr without a value"},
    };
    for (const auto& [xml, error] : cases) {
        SCOPED_TRACE(xml);
        try {
            ReadTsMessages(xml);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }

    // Two messages that a lookup cannot tell apart; a comment sets them apart.
    EXPECT_THROW(TsTableSource({{"C", "a", "", "x"}, {"C", "a", "", "y"}}, "F"), std::runtime_error);
    EXPECT_NO_THROW(TsTableSource({{"C", "a", "", "x"}, {"C", "a", "in a sentence", "y"}}, "F"));
}

// The compiled tables hold exactly the files' messages, byte for byte.
TEST(TsTable, CompiledTablesMatchTheirFiles) {
    const std::pair<std::span<const TTranslation>, const char*> tables[] = {{FixtureTranslation(), TSTABLE_FIXTURE},
                                                                            {EnglishTranslation(), ENGLISH_TS}};
    for (const auto& [table, file] : tables) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Messages(table), Sorted(ReadTsMessages(FileText(file))));
    }

    // A lookup without a comment finds the message without one, never a
    // disambiguated one, and keeps contexts apart.
    const auto find = [](const char* context, const char* source) {
        const TTranslation* t = FindTranslation(FixtureTranslation(), context, source);
        return t ? std::string(t->Translation) : std::string("(none)");
    };
    EXPECT_EQ(find("Words", "記録"), "record");
    EXPECT_EQ(find("Other", "記録"), "Record");
    EXPECT_EQ(find("Words", "成績"), "(none)");
    EXPECT_EQ(find("Files", "まだ"), "(none)");
    EXPECT_EQ(find("Nowhere", "記録"), "(none)");
}

// Under English the messages below the tool are the window's English, the
// reports stay Japanese; under Japanese everything stays.
TEST(ToolTexts, MessagesBelowTheToolFollowItsLanguage) {
    for (const std::string_view context : ToolMessageContexts()) {
        const auto in = [&](const TTranslation& t) { return t.Context == context; };
        EXPECT_TRUE(std::any_of(EnglishTranslation().begin(), EnglishTranslation().end(), in))
            << context << " has no messages in the translation";
    }
    struct Case {
        const char* context;
        const char* source;
        const char* english;
    };
    const std::vector<Case> cases = {
        {"FileStream", "圧縮データが途中で終わっています", "The compressed data ends too early"},
        {"DataFile", "記録", "record"},
        {"Profiles", "学習者の名前が空です", "The learner's name is empty"},
        {"ScoreBoard", "総合", "総合"},
        {"CourseGate", "次の和音へ進めます。", "次の和音へ進めます。"},
        {"FileStream", "どこにもない文", "どこにもない文"},
    };
    SetToolLanguage(TLanguage::English);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Tx(c.context, c.source), c.english);
    }
    SetToolLanguage(TLanguage::Japanese);
    for (const Case& c : cases) EXPECT_EQ(Tx(c.context, c.source), c.source);
    SetToolLanguage(TLanguage::English);
}
