// Counts announced by a damaged stream must not size any allocation: only
// bytes that actually arrive may be paid for.
#include <gtest/gtest.h>

#include <cstring>

#include "Errors.h"
#include "Limits.h"
#include "alloc_probe.h"
#include "Stream.h"
#include "TestRecord.h"
#include "TrainingMenu.h"

TEST(UntrustedCounts, HugeCountsFailWithoutLargeAllocations) {
    struct Case {
        std::vector<int32_t> words;  // the stream, as 32-bit words, padded to 100 bytes
        bool beyondLimit;            // ELimitError, else the data ends (EReadError)
    } cases[] = {
        {{30, 0, INT32_MAX}, true},        // menu: 2^31-1 chords
        {{30, 0, kMaxChords}, false},      // menu: as many chords as allowed
        {{30, INT32_MAX}, true},           // menu: a 2 GB text
        {{30, kMaxTextBytes}, false},      // menu: a 1 MiB text
        {{30, 0, 1, INT32_MAX}, true},     // menu: 2^31-1 notes
        {{30, 0, 1, kMaxNotes}, false},    // menu: as many notes as allowed
        {{30, 0, 1, 0, INT32_MAX}, true},  // menu: a 2 GB name
        {{100'000'000, 0, 0}, true},       // menu: 100,000,000 questions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.words.back());
        std::vector<uint8_t> bytes(100, 0);
        std::memcpy(bytes.data(), c.words.data(), c.words.size() * 4);
        ResetLargestAllocation();
        TMemoryStream s(std::move(bytes));
        TTrainingMenu m;
        if (c.beyondLimit)
            EXPECT_THROW(m.LoadFromStream(s), ELimitError);
        else
            EXPECT_THROW(m.LoadFromStream(s), EReadError);
        EXPECT_LT(LargestAllocation(), 1u << 20);
    }
    for (int32_t count : {INT32_MAX, kMaxQuestions}) {
        std::vector<uint8_t> rec(100, 0);
        std::memcpy(rec.data(), &count, 4);
        ResetLargestAllocation();
        TMemoryStream s(std::move(rec));
        TTestRecord r;
        if (count > kMaxQuestions)
            EXPECT_THROW(r.LoadFromStream(s), ELimitError);
        else
            EXPECT_THROW(r.LoadFromStream(s), EReadError);
        EXPECT_LT(LargestAllocation(), 1u << 20);
    }
}

// Small entries cost more memory than file bytes: what a reader keeps is
// charged against the stream's allowance, so a file of a million empty chords
// is refused once it has cost the allowance, not after taking gigabytes.
TEST(UntrustedCounts, KeptEntriesAreChargedAgainstTheAllowance) {
    std::vector<int32_t> words{30, 0, kMaxChords};
    for (int32_t i = 0; i < kMaxChords; ++i) words.insert(words.end(), {0, 0});  // empty chords, empty names
    std::vector<uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    {
        TMemoryStream s(bytes);
        TTrainingMenu m;
        m.LoadFromStream(s);  // unlimited: loads
        EXPECT_EQ(m.NumChords(), kMaxChords);
    }
    TMemoryStream s(bytes);
    s.SetAllowance(100'000);  // about 1,000 chords' worth
    TTrainingMenu m;
    try {
        m.LoadFromStream(s);
        ADD_FAILURE() << "loaded";
    } catch (const ELimitError& e) {
        EXPECT_NE(std::string(e.what()).find("上限"), std::string::npos) << e.what();
    }
    EXPECT_LT(s.BytesRead(), bytes.size() / 5);  // stopped early
    EXPECT_EQ(m.NumChords(), 0);
}
