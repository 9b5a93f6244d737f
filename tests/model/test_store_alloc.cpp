// Counts announced by a damaged data file must not size any allocation: a
// file of a few hundred bytes that announces 2^31-1 entries (or a record of
// 2^31-1 questions, a menu of 2^31-1 chords, notes or text bytes) fails with
// a clear error after allocating only for what actually arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cstdio>

#include "DataFileError.h"
#include "Limits.h"
#include "alloc_probe.h"
#include "store_support.h"
#include "uTrainer.h"

using namespace store_support;

namespace {
const int32_t kHuge = INT32_MAX;

// A menu's fields in file order: question count, text length, text, chord count, then each chord's
// note count and notes. A list cut short, such as {30, 0, kHuge}, ends on the damaged count.
Bytes Menu(std::initializer_list<int32_t> words) {
    Builder b;
    for (int32_t w : words) b.I32(w);
    return b.b;
}

// Loads raw, deflated, into a fresh store and expects a refusal for the given reason. The
// uncompressed bytes are the case, so the fault lies in what the counts announce and not in the
// compression.
template <class Store>
void ExpectSmallFailure(const char* what, const Bytes& raw, EDataFileError::TReason reason) {
    SCOPED_TRACE(what);
    TempDir dir;
    const std::string path = dir / "file.dat";
    WriteFile(path, Deflate({raw}));
    Store store;
    // Reset after the file is built and the store constructed, so that only the load's own
    // allocations are measured.
    ResetLargestAllocation();
    try {
        store.LoadFromFile(path);
        ADD_FAILURE() << "loaded";
    } catch (const EDataFileError& e) {
        EXPECT_EQ(e.Reason, reason) << e.what();
        if (reason == EDataFileError::TReason::TooLarge) {
            EXPECT_NE(std::string(e.what()).find("上限"), std::string::npos) << e.what();
        }
    }
    // 1 MiB leaves room for buffers, while one array sized by 2^31-1 would pass it even at one
    // byte per element.
    EXPECT_LT(LargestAllocation(), size_t{1} << 20);
}
}  // namespace

TEST(StoreAlloc, HugeCountsFailWithoutLargeAllocations) {
    using R = EDataFileError::TReason;
    const Bytes menu = StreamForm(*CreateDefaultMenu());
    const Bytes padding(64, 0);
    ExpectSmallFailure<TMenuManager>("menus: 2^31-1 menus", Builder().I32(kHuge).Add(menu).Add(menu).b, R::TooLarge);
    // A count exactly at the limit is accepted, so this load gets past the count and fails only
    // when the data runs out after two menus.
    ExpectSmallFailure<TMenuManager>("menus: 10,000 menus", Builder().I32(kMaxMenus).Add(menu).Add(menu).b,
                                     R::Truncated);
    ExpectSmallFailure<TMenuManager>("menus: 2^31-1 chords", Builder().I32(1).Add(Menu({30, 0, kHuge})).Add(padding).b,
                                     R::TooLarge);
    ExpectSmallFailure<TMenuManager>("menus: 2^31-1 notes",
                                     Builder().I32(1).Add(Menu({30, 0, 1, kHuge})).Add(padding).b, R::TooLarge);
    // The text length comes straight after the question count, so a damaged length is met before
    // any chord.
    ExpectSmallFailure<TMenuManager>("menus: a 2 GiB text", Builder().I32(1).Add(Menu({30, kHuge})).Add(padding).b,
                                     R::TooLarge);
    ExpectSmallFailure<TRecordManager>("records: 2^31-1 runs",
                                       Builder().I32(kHuge).F64(1).I32(0).Add(Menu({0, 0, 0})).b, R::TooLarge);
    ExpectSmallFailure<TRecordManager>("records: 1,000,000 runs",
                                       Builder().I32(kMaxRuns).F64(1).I32(0).Add(Menu({0, 0, 0})).b, R::Truncated);
    ExpectSmallFailure<TRecordManager>("records: 2^31-1 questions", Builder().I32(1).F64(1).I32(kHuge).Add(padding).b,
                                       R::TooLarge);
    // -kHuge is -2147483647, which still fits an int32_t.
    ExpectSmallFailure<TRecordManager>("records: a negative count", Builder().I32(-kHuge).b, R::Invalid);
}

// Files made to exhaust memory, as small files that inflate to a lot: each is
// refused as damaged, fast, and the most memory held at once stays small.
// The peaks are printed for the record.
TEST(StoreAlloc, BombsFailFastWithLittleMemory) {
    using R = EDataFileError::TReason;
    const Bytes emptyRun = Builder().F64(1).I32(0).Add(Menu({0, 0, 0})).b;  // 24 bytes
    // 2^30 / 24 is 44,739,242 runs, far above the 1,000,000 allowed, so the case announcing them
    // all is refused at the count with 0 kept. The case announcing 1,000,000 keeps them all and
    // fails on the data that follows.
    const uint64_t runsInOneGiB = (uint64_t{1} << 30) / emptyRun.size();
    struct Case {
        const char* what;
        bool records;
        // Built only when its case runs, so the files are not all in memory together.
        std::function<Bytes()> file;
        R reason;
        int32_t kept;  // -1: some
        size_t maxPeak;
    };
    const std::vector<Case> cases = {
        {"menus.dat whose question count is 100,000,000", false,
         [] {
             return Deflate({Builder().I32(1).Add(Menu({100'000'000, 0, 1, 3, 60, 64, 67, 1, 'A'})).b});
         },
         R::TooLarge, 0, 1 << 20},
        {"menus.dat whose question count is 2^31-1", false,
         [] {
             return Deflate({Builder().I32(1).Add(Menu({kHuge, 0, 1, 3, 60, 64, 67, 1, 'A'})).b});
         },
         R::TooLarge, 0, 1 << 20},
        {"menus.dat holding a 2 GiB title", false,
         [] { return DeflateRepeated(Builder().I32(1).I32(30).I32(kHuge).b, Bytes(4096, 'a'), 1 << 19); }, R::TooLarge,
         0, 1 << 20},
        {"records.dat inflating to 1 GiB of valid empty runs", true,
         [&] { return DeflateRepeated(Builder().I32(static_cast<int32_t>(runsInOneGiB)).b, emptyRun, runsInOneGiB); },
         R::TooLarge, 0, 1 << 20},
        {"menus.dat of 10,000 menus of 10,000 empty chords (800 MB uncompressed)", false,
         [] {
             // One menu is 12 + 10,000 * 8 = 80,012 bytes, and 10,000 of them make about 800 MB.
             // That is under the 1 GiB limit on inflated size, so a different limit has to refuse
             // this file.
             Builder menu;
             menu.I32(30).I32(0).I32(kMaxChords);
             for (int32_t i = 0; i < kMaxChords; ++i) menu.I32(0).I32(0);
             return DeflateRepeated(Builder().I32(kMaxMenus).b, menu.b, kMaxMenus);
         },
         R::TooLarge, -1, size_t{300} << 20},
        {"the same announcing only the allowed 1,000,000 runs", true,
         [&] { return DeflateRepeated(Builder().I32(kMaxRuns).b, emptyRun, runsInOneGiB); }, R::TooLarge, kMaxRuns,
         size_t{300} << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / (c.records ? "records.dat" : "menus.dat");
        const Bytes file = c.file();
        WriteFile(path, file);
        // Reset once the file exists, so that building it does not count towards the load's peak.
        ResetPeakHeldBytes();
        const auto start = std::chrono::steady_clock::now();
        int32_t kept = -1;
        try {
            if (c.records) {
                TRecordManager store;
                store.LoadFromFile(path);
            } else {
                TMenuManager store;
                store.LoadFromFile(path);
            }
            ADD_FAILURE() << "loaded";
        } catch (const EDataFileError& e) {
            EXPECT_EQ(e.Reason, c.reason) << e.what();
            EXPECT_NE(std::string(e.what()).find("上限"), std::string::npos) << e.what();
            kept = e.Kept;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // -1 in the table means that the number of menus read before the refusal is left open.
        if (c.kept >= 0) {
            EXPECT_EQ(kept, c.kept);
        }
        EXPECT_LT(PeakHeldBytes(), c.maxPeak);
        std::printf("[ peak    ] %s (%zu bytes): %.1f MB held at most, %.2f s\n", c.what, file.size(),
                    static_cast<double>(PeakHeldBytes()) / 1e6, seconds);
    }
}
