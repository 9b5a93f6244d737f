#include <gtest/gtest.h>

#include "ChordColours.h"
#include "Cp932.h"

namespace {

struct FlagCase {
    TChord notes;
    const char* colour;  // empty: not a flag
};

}  // namespace

TEST(ChordColours, NineFlagsAndTheDefaultMenu) {
    const FlagCase cases[] = {
        // The nine, as C-E-G, C-F-A, ... from the lowest note.
        {{60, 64, 67}, "赤"},
        {{60, 65, 69}, "黄"},
        {{59, 62, 67}, "青"},
        {{57, 60, 65}, "黒"},
        {{62, 67, 71}, "緑"},
        {{64, 67, 72}, "オレンジ"},
        {{65, 69, 72}, "紫"},
        {{55, 59, 62}, "ピンク"},
        {{55, 60, 64}, "茶"},
        // Any octave, notes in any order, a doubled note.
        {{36, 40, 43}, "赤"},
        {{67, 64, 60}, "赤"},
        {{48, 64, 67, 72}, "赤"},
        {{43, 60, 64, 67}, "茶"},
        // A spread voicing keeps its order of pitch classes: E-G-C.
        {{64, 67, 76, 84}, "オレンジ"},
        // Others: C major's notes in an order not among the nine, minor, two notes, one note.
        {{60, 67, 76}, ""},
        {{60, 63, 67}, ""},
        {{60, 64}, ""},
        {{60}, ""},
        {{}, ""},
        {{57, 61, 64}, ""},
    };
    for (const FlagCase& c : cases) {
        const std::optional<TChordColour> flag = FlagColour(c.notes);
        EXPECT_EQ(flag ? flag->Name : "", c.colour) << ::testing::PrintToString(c.notes);
    }

    // The default menu's six answers, in its order.
    const std::vector<TChordColour> colours = DefaultAnswerColours(*CreateDefaultMenu());
    std::vector<std::string> names;
    for (const TChordColour& c : colours) names.push_back(c.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"赤", "青", "黄", "黒", "緑", "オレンジ"}));
}

TEST(ChordColours, OtherAnswersTakeThePaletteInOrder) {
    TTrainingMenu m;
    m.AddChord({57, 61, 64}, "A");
    m.AddChord({60, 64, 67}, "C");
    m.AddChord({62, 66, 69}, "D");
    m.AddChord({45, 49, 52}, "a");  // the same answer as "A"
    const size_t palette = PaletteColours().size();
    // Enough more answers that the last one is the palette's first again.
    for (size_t i = 0; i + 1 < palette; ++i) m.AddChord({70 + static_cast<int32_t>(i)}, "n" + std::to_string(i));
    const std::vector<TChordColour> colours = DefaultAnswerColours(m);
    ASSERT_EQ(colours.size(), 2 + palette);
    EXPECT_EQ(colours[0].Name, PaletteColours()[0].Name);
    EXPECT_EQ(colours[1].Name, "赤");
    EXPECT_EQ(colours[2].Name, PaletteColours()[1].Name);
    EXPECT_EQ(colours[3].Name, PaletteColours()[2].Name);
    EXPECT_EQ(colours.back().Name, PaletteColours()[0].Name);  // wrapped round
}

TEST(ChordColours, ContrastRatio) {
    const TRgb black{0, 0, 0}, white{255, 255, 255};
    EXPECT_DOUBLE_EQ(ContrastRatio(black, white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(white, black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio({119, 119, 119}, {119, 119, 119}), 1.0);
    // #777777 on white is the known borderline: 4.48:1.
    EXPECT_NEAR(ContrastRatio({119, 119, 119}, white), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio({118, 118, 118}, white), 4.54, 0.01);
}

TEST(ChordColours, EveryColourHasReadableTextAndAllAreDistinct) {
    std::vector<TChordColour> all = FlagColours();
    all.insert(all.end(), PaletteColours().begin(), PaletteColours().end());
    ASSERT_EQ(FlagColours().size(), 9u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_GE(ContrastRatio(all[i].Background, TextColourOn(all[i].Background)), 4.5) << all[i].Name;
        EXPECT_NO_THROW(Utf8ToCp932(all[i].Name)) << all[i].Name;
        for (size_t j = 0; j < i; ++j) {
            EXPECT_NE(all[i].Name, all[j].Name);
            // Far apart in RGB, so that no two keys look alike.
            const int dr = all[i].Background.R - all[j].Background.R, dg = all[i].Background.G - all[j].Background.G,
                      db = all[i].Background.B - all[j].Background.B;
            EXPECT_GT(dr * dr + dg * dg + db * db, 60 * 60) << all[i].Name << " / " << all[j].Name;
        }
    }
    // The worst background for black or white text still passes.
    for (int v = 0; v < 256; ++v) {
        const TRgb grey{static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)};
        EXPECT_GE(ContrastRatio(grey, TextColourOn(grey)), 4.5) << v;
    }
}
