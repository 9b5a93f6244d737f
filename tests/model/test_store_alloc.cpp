// Counts announced by a damaged data file must not size any allocation: a
// file of a few hundred bytes that announces 2^31-1 entries (or a record of
// 2^31-1 questions, a menu of 2^31-1 chords, notes or text bytes) fails with
// a clear error after allocating only for what actually arrived.
#include <gtest/gtest.h>

#include "DataFileError.h"
#include "alloc_probe.h"
#include "store_support.h"
#include "uTrainer.h"

using namespace store_support;

namespace {
const int32_t kHuge = INT32_MAX;

Bytes Menu(std::initializer_list<int32_t> words) {
    Builder b;
    for (int32_t w : words) b.I32(w);
    return b.b;
}

template <class Store>
void ExpectSmallFailure(const char* what, const Bytes& raw, EDataFileError::TReason reason) {
    SCOPED_TRACE(what);
    TempDir dir;
    const std::string path = dir / "file.dat";
    WriteFile(path, Deflate({raw}));
    Store store;
    ResetLargestAllocation();
    try {
        store.LoadFromFile(path);
        ADD_FAILURE() << "loaded";
    } catch (const EDataFileError& e) {
        EXPECT_EQ(e.Reason, reason) << e.what();
    }
    EXPECT_LT(LargestAllocation(), size_t{1} << 20);
}
}  // namespace

TEST(StoreAlloc, HugeCountsFailWithoutLargeAllocations) {
    using R = EDataFileError::TReason;
    const Bytes menu = StreamForm(*CreateDefaultMenu());
    const Bytes padding(64, 0);
    ExpectSmallFailure<TMenuManager>("menus: 2^31-1 menus", Builder().I32(kHuge).Add(menu).Add(menu).b, R::Truncated);
    ExpectSmallFailure<TMenuManager>("menus: 2^31-1 chords", Builder().I32(1).Add(Menu({30, 0, kHuge})).Add(padding).b,
                                     R::Truncated);
    ExpectSmallFailure<TMenuManager>("menus: 2^31-1 notes",
                                     Builder().I32(1).Add(Menu({30, 0, 1, kHuge})).Add(padding).b, R::Truncated);
    ExpectSmallFailure<TMenuManager>("menus: a 2 GiB text", Builder().I32(1).Add(Menu({30, kHuge})).Add(padding).b,
                                     R::Truncated);
    ExpectSmallFailure<TRecordManager>("records: 2^31-1 runs",
                                       Builder().I32(kHuge).F64(1).I32(0).Add(Menu({0, 0, 0})).b, R::Truncated);
    ExpectSmallFailure<TRecordManager>("records: 2^31-1 questions", Builder().I32(1).F64(1).I32(kHuge).Add(padding).b,
                                       R::Truncated);
    ExpectSmallFailure<TRecordManager>("records: a negative count", Builder().I32(-kHuge).b, R::Invalid);
}
