#pragma once
// Whole data files from arbitrary bytes, loaded as the program loads them:
// either the load succeeds or it throws EDataFileError, and in both cases the
// store holds exactly the entries read in full, which save and load again to
// the same entries. Used by fuzz_menus_file and fuzz_records_file.
#include <cstdint>
#include <string>
#include <vector>

#include "DataFileError.h"
#include "ScoreBoard.h"
#include "Stream.h"
#include "uTrainer.h"

namespace store_fuzz {

inline std::vector<uint8_t> Form(const TTrainingMenu& m) {
    TMemoryStream s;
    m.SaveToStream(s);
    return s.Bytes();
}

inline std::vector<uint8_t> EntryForm(const TMenuManager& store, int32_t i) { return Form(store.Menus(i)); }

inline std::vector<uint8_t> EntryForm(const TRecordManager& store, int32_t i) {
    TMemoryStream s;
    s.WriteDouble(store.Dates(i));
    store.Records(i).SaveToStream(s);
    return s.Bytes();
}

// What the results page does with a loaded record: walk its questions and
// turn the table into accuracy lines.
inline void Use(TMenuManager& store) {
    for (int32_t i = 0; i < store.Count(); ++i) store.Menus(i).NumAnswers();
}
inline void Use(TRecordManager& store) {
    for (int32_t i = 0; i < store.Count(); ++i) {
        const TTestRecord& r = store.Records(i);
        const int32_t n = r.Menu()->NumAnswers();
        TScoreTable table(static_cast<size_t>(n), std::vector<int32_t>(static_cast<size_t>(n), 0));
        for (int32_t q = 0; q < r.NumRecords(); ++q) {
            const int32_t c = r.GetCorrectAnswers(q), g = r.GetAnswers(q);
            if (c < 0 || c >= n || g < -1 || g >= n) __builtin_trap();
            if (g >= 0) ++table[c][g];
        }
        AccuracyLines(*r.Menu(), table);
        DateTimeToIso(store.Dates(i));
    }
}

template <class Store>
int Fuzz(const uint8_t* data, size_t size) {
    Store store;
    int notified = 0;
    store.SetOnChange([&](void*) { ++notified; });
    TMemoryStream in(data, size);
    TDataFileTail tail;
    try {
        store.LoadFromZlibStream(in, "fuzz.dat", &tail);
        if (tail.Announced >= 0 && store.Count() != tail.Announced) __builtin_trap();
    } catch (const EDataFileError& e) {
        if (store.Count() != e.Kept) __builtin_trap();
        if (e.Entry != 0 && e.Entry != e.Kept + 1) __builtin_trap();
    }
    Use(store);

    // The kept entries survive a save and a load unchanged.
    TMemoryStream saved;
    store.SaveToZlibStream(saved);
    const std::vector<uint8_t>& bytes = saved.Bytes();
    if (bytes.size() < 2 || bytes[0] != 0x78 || bytes[1] != 0x9C) __builtin_trap();
    saved.SetPosition(0);
    Store again;
    again.LoadFromZlibStream(saved);  // must not throw
    if (again.Count() != store.Count()) __builtin_trap();
    for (int32_t i = 0; i < store.Count(); ++i)
        if (EntryForm(again, i) != EntryForm(store, i)) __builtin_trap();
    return 0;
}

}  // namespace store_fuzz
