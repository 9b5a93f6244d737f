// The Japanese General MIDI instrument names by program number.
#include <gtest/gtest.h>

#include <set>

#include "GmInstruments.h"

TEST(GmInstrumentName, NamesEveryProgramOnceAndNothingOutside) {
    // Samples from both ends and the middle tie names to their numbers; the set below finds
    // repeats, which these cannot show.
    const std::pair<int, const char*> cases[] = {
        {0, "アコースティック・グランドピアノ"},
        {19, "チャーチオルガン"},
        {40, "バイオリン"},
        {56, "トランペット"},
        {73, "フルート"},
        {106, "三味線"},
        {127, "銃声"},
    };
    for (auto [program, name] : cases) EXPECT_EQ(GmInstrumentName(program), name) << program;
    std::set<std::string> seen;
    for (int p = 0; p < 128; ++p) {
        EXPECT_FALSE(GmInstrumentName(p).empty()) << p;
        seen.insert(GmInstrumentName(p));
    }
    EXPECT_EQ(seen.size(), 128u) << "two programs share a name: the table has slipped";
    // A number outside 0-127 gives an empty name, so callers can test for that instead of checking
    // the range first.
    for (int bad : {-1, 128, 255, 1000}) EXPECT_EQ(GmInstrumentName(bad), "") << bad;
}
