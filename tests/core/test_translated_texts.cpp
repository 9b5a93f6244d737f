// The texts below the window go through the translator at run time: with one
// installed, each layer's text comes out translated with its figures in place.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "Cp932.h"
#include "GmInstruments.h"
#include "Profiles.h"
#include "RunSummary.h"
#include "ScoreBoard.h"
#include "Texts.h"
#include "TrainingMenu.h"

namespace {

// Looks up the exact pair of context and source text, so an entry matches only if both agree byte
// for byte. A text without an entry comes back as it went in, and a missed lookup then shows as
// Japanese in the failed comparison. The entries keep %1 and %2, because the figures are filled in
// after translation.
std::string English(const char* context, const char* source) {
    static const std::map<std::pair<std::string, std::string>, std::string> kEnglish = {
        {{"Cp932", "「%1」(%2) は Shift_JIS (CP932) で保存できない文字です"},
         "“%1” (%2) cannot be saved in Shift_JIS (CP932)"},
        {{"TrainingMenu", "範囲エラー: %1 (%2) が上限の %3 を超えています"},
         "Range error: %1 (%2) exceeds the limit of %3"},
        {{"TrainingMenu", "問題数"}, "question count"},
        {{"ScoreBoard", "全体の正答率: %1"}, "Overall accuracy: %1"},
        {{"ScoreBoard", "%1の正答率: %2"}, "%1 accuracy: %2"},
        {{"Profiles", "学習者の名前を「.」で始めることはできません: 「%1」"},
         "A learner's name cannot start with “.”: “%1”"},
        {{"RunSummary", "かかった時間: %1"}, "Time taken: %1"},
        {{"RunSummary", "%1分%2秒"}, "%1 min %2 s"},
        {{"GmInstruments", "アコースティック・グランドピアノ"}, "Acoustic Grand Piano"},
        {{"GmInstruments", "銃声"}, "Gunshot"},
    };
    const auto it = kEnglish.find({context, source});
    return it == kEnglish.end() ? source : it->second;
}

// The message of what f throws; empty when it throws nothing.
std::string MessageOf(const std::function<void()>& f) {
    // Only exceptions derived from std::exception are turned into text; others pass through to the
    // test framework.
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// The installed translator outlives the fixture object, so TearDown takes it out again; otherwise
// later tests in the same program would get English texts.
struct TEnglishInstalled : ::testing::Test {
    void SetUp() override { SetTextTranslator(English); }
    void TearDown() override { SetTextTranslator(nullptr); }
};

}  // namespace

TEST_F(TEnglishInstalled, EachLayersTextsComeOutTranslatedWithTheirArguments) {
    TTrainingMenu menu;
    menu.AddChord({60}, Utf8ToCp932("ドミソ4"));
    menu.AddChord({62}, Utf8ToCp932("シレソ3"));
    const struct {
        const char* What;
        // A function rather than a finished string, so each text is made only when the loop below
        // calls it.
        std::function<std::string()> Text;
        std::string Expected;
    } cases[] = {
        {"model error with arguments", [] { return MessageOf([] { Utf8ToCp932("a😀"); }); },
         "“😀” (U+1F600) cannot be saved in Shift_JIS (CP932)"},
        // The limit's subject comes from a table, translated where the message is made.
        {"model error with a subject from a table", [] { return MessageOf([] { CheckQuestionCount(100'001); }); },
         "Range error: question count (100001) exceeds the limit of 100000"},
        {"score board lines",
         [&] {
             // 3 right and 1 wrong give 3 / 4 = 75.00%; the second chord's zeros add nothing. The
             // overall line comes first, then the lines per answer.
             return AccuracyLines(menu, {{3, 1}, {0, 0}}).at(0);
         },
         "Overall accuracy: 75.00%"},
        {"score board line with an answer's name",
         [&] {
             // Only the pattern is translated: the answer's name, stored as CP932, comes out
             // unchanged as UTF-8.
             return AccuracyLines(menu, {{3, 1}, {0, 0}}).at(1);
         },
         "ドミソ4 accuracy: 75.00%"},
        {"profiles error", [] { return MessageOf([] { CheckLearnerName(".hidden"); }); },
         "A learner's name cannot start with “.”: “.hidden”"},
        // A pattern filled into another pattern.
        {"run summary", [] { return DurationText(125'000); }, "Time taken: 2 min 05 s"},
        {"first GM instrument", [] { return GmInstrumentName(0); }, "Acoustic Grand Piano"},
        {"last GM instrument", [] { return GmInstrumentName(127); }, "Gunshot"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Text(), c.Expected) << c.What;
}
