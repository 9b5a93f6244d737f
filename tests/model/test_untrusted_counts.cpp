// Counts announced by a damaged stream must not size any allocation: only
// bytes that actually arrive may be paid for.
#include <gtest/gtest.h>

#include <cstring>

#include "Errors.h"
#include "alloc_probe.h"
#include "Stream.h"
#include "TestRecord.h"
#include "TrainingMenu.h"

TEST(UntrustedCounts, HugeCountsFailWithoutLargeAllocations) {
    struct Case {
        std::vector<int32_t> words;  // the stream, as 32-bit words, padded to 100 bytes
    } cases[] = {
        {{30, 0, INT32_MAX}},        // menu: 2^31-1 chords
        {{30, INT32_MAX}},           // menu: a 2 GB text
        {{30, 0, 1, INT32_MAX}},     // menu: 2^31-1 notes
        {{30, 0, 1, 0, INT32_MAX}},  // menu: a 2 GB name
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(100, 0);
        std::memcpy(bytes.data(), c.words.data(), c.words.size() * 4);
        ResetLargestAllocation();
        TMemoryStream s(std::move(bytes));
        TTrainingMenu m;
        EXPECT_THROW(m.LoadFromStream(s), EReadError);
        EXPECT_LT(LargestAllocation(), 1u << 20);
    }
    std::vector<uint8_t> rec(100, 0);
    const int32_t huge = INT32_MAX;
    std::memcpy(rec.data(), &huge, 4);
    ResetLargestAllocation();
    TMemoryStream s(std::move(rec));
    TTestRecord r;
    EXPECT_THROW(r.LoadFromStream(s), EReadError);
    EXPECT_LT(LargestAllocation(), 1u << 20);
}
