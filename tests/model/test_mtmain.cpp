/*
 * Pins a seeded random generator to known output words, then checks how a word becomes a fraction,
 * a bounded integer or an inclusive range. The generator's state is shared by all calls, so each
 * test seeds first and then depends on its exact order of calls.
 */
#include <gtest/gtest.h>

#include "MTmain.h"

TEST(MtRandom, ReferenceOutputsAfterSeed4357) {
    MtSeed(4357);
    EXPECT_EQ(MtNextWord(), 3510405877u);
    EXPECT_EQ(MtNextWord(), 4290933890u);
    EXPECT_EQ(MtNextWord(), 2191955339u);
}

TEST(MtRandom, RandomIntSixMatchesKnownSequence) {
    MtSeed(4357);
    // The first word, 3510405877, times 6 over 2^32 is 4.9, which gives the 4.
    const int expected[] = {4, 5, 3, 0, 0, 5, 3, 0, 2, 0};
    for (int e : expected) EXPECT_EQ(MtRandomInt(6), e);
}

TEST(MtRandom, TopBitOfSeedIsDropped) {
    MtSeed(1);
    std::vector<uint32_t> a;
    // 700 words run past the 624-word state, so a refill is compared too.
    for (int i = 0; i < 700; ++i) a.push_back(MtNextWord());
    MtSeed(0x80000001u);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(MtNextWord(), a[i]) << i;
}

TEST(MtRandom, ZeroLowBitsGiveAllZeroOutput) {
    for (uint32_t seed : {0u, 0x80000000u}) {
        MtSeed(seed);
        for (int i = 0; i < 1300; ++i) {
            ASSERT_EQ(MtRandom(), 0.0);
            ASSERT_EQ(MtRandomInt(100), 0);
        }
    }
}

TEST(MtRandom, EveryCallUsesExactlyOneOutput) {
    MtSeed(4357);
    std::vector<uint32_t> words;
    for (int i = 0; i < 5; ++i) words.push_back(MtNextWord());
    MtSeed(4357);
    EXPECT_EQ(MtRandomInt(0), 0);
    EXPECT_EQ(MtRandomInt(1), 0);
    // The two calls before took words 0 and 1, even with counts 0 and 1.
    EXPECT_EQ(MtRandom(), words[2] / 4294967296.0);
    EXPECT_EQ(MtRandomRange(10, 10), 10);
    EXPECT_EQ(MtNextWord(), words[4]);
}

TEST(MtRandom, IntIsHighHalfOfProductAndRangeIsInclusive) {
    MtSeed(12345);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 20000; ++i) {
        int v = MtRandomRange(21, 108);
        ASSERT_GE(v, 21);
        ASSERT_LE(v, 108);
        sawLo |= v == 21;
        sawHi |= v == 108;
    }
    EXPECT_TRUE(sawLo && sawHi);
    MtSeed(99);
    uint32_t y = MtNextWord();
    MtSeed(99);
    EXPECT_EQ(MtRandomInt(2147483647), static_cast<int32_t>((uint64_t{y} * 2147483647u) >> 32));
}

TEST(MtRandom, NegativeCountTruncatesTowardZero) {
    MtSeed(7);
    for (int i = 0; i < 1000; ++i) {
        // The scaled value lies above -5, so truncation stops at -4 where rounding down could
        // reach -5.
        int v = MtRandomInt(-5);
        ASSERT_GE(v, -4);
        ASSERT_LE(v, 0);
    }
}
