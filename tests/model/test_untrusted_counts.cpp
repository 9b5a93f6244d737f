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
