/*
 * Keeps the finished runs in two parallel arrays, records and dates, where the same index means
 * the same run. Adding, loading and rearranging keep the two equal in length and call the listener
 * once the arrays are complete. The stored form is the count, then each run's date followed by its
 * record; a load reads them in that order and passes each finished pair to a sink.
 */
#include "RecordManager.h"

#include "Errors.h"
#include "FileStream.h"
#include "Limits.h"
#include "Texts.h"

namespace {
// Named in the load errors, translated there.
const char* const kWhat = TxMark("DataFile", "記録");

// Room for one more element, growing geometrically (reserve(size + 1) would
// reallocate on every call), so that the two arrays can only grow together.
template <class V>
void RoomForOne(V& v) {
    // Asks for 8 places, then 16, then 32, as the array fills.
    if (v.size() == v.capacity()) v.reserve(v.capacity() < 8 ? 8 : v.capacity() * 2);
}
}  // namespace

void TRecordManager::AddRecord(const TTestRecord& a) { AddRecord(a, NowLocal()); }

void TRecordManager::AddRecord(const TTestRecord& a, TDateTime date) {
    auto copy = a.Clone();
    // Both reservations come before the first push, so neither push has to allocate; a failure
    // between the two would leave a record without its date.
    RoomForOne(FRecords);
    RoomForOne(FDates);
    FRecords.push_back(std::move(copy));
    FDates.push_back(date);
    DoChange();
}

void TRecordManager::Clear() {
    FRecords.clear();
    FDates.clear();
}

// Checks the whole order before moving any run, then builds new arrays and swaps them in. With
// base 2 and two added runs, order {0, -1, 1, -2} gives store run 0, added run 0, store run 1,
// added run 1, then the store's runs from 2 on.
void TRecordManager::Rearrange(int32_t base, const std::vector<int32_t>& order, TAdded added) {
    const auto runs = static_cast<size_t>(base) + added.size();
    std::vector<bool> named(runs, false);
    bool sound = base >= 0 && base <= Count() && order.size() == runs;
    for (size_t k = 0; sound && k < order.size(); ++k) {
        const int32_t i = order[k];
        // Store runs take slots 0 .. base - 1 and added ones the slots after: with base 2, -1 is
        // slot 2.
        const size_t slot = i >= 0 ? static_cast<size_t>(i) : static_cast<size_t>(base) + static_cast<size_t>(-1 - i);
        // The range test stands first because named[slot] may be read only inside the array. An
        // added entry without a record is refused too. As order has exactly runs entries, no
        // duplicates also means none is missing.
        sound = (i >= 0 ? i < base : static_cast<size_t>(-1 - i) < added.size()) && !named[slot] &&
                (i >= 0 || added[static_cast<size_t>(-1 - i)].second);
        if (sound) named[slot] = true;
    }
    if (!sound) throw ERangeError(Tx("RecordManager", "範囲エラー: 記録の並べ替えが正しくありません"));
    std::vector<std::unique_ptr<TTestRecord>> records;
    std::vector<TDateTime> dates;
    // Reserved in full, so no push below reallocates: records are moved out of the store, and a
    // throw midway would leave empty pointers in it.
    records.reserve(order.size() + FRecords.size() - static_cast<size_t>(base));
    dates.reserve(records.capacity());
    for (const int32_t i : order) {
        if (i >= 0) {
            records.push_back(std::move(FRecords[static_cast<size_t>(i)]));
            dates.push_back(FDates[static_cast<size_t>(i)]);
        } else {
            auto& [date, rec] = added[static_cast<size_t>(-1 - i)];
            records.push_back(std::move(rec));
            dates.push_back(date);
        }
    }
    for (size_t i = static_cast<size_t>(base); i < FRecords.size(); ++i) {
        records.push_back(std::move(FRecords[i]));
        dates.push_back(FDates[i]);
    }
    FRecords.swap(records);
    FDates.swap(dates);
    DoChange();
}

void TRecordManager::WriteContent(TStream& s) const {
    s.WriteInt32(Count());
    for (size_t i = 0; i < FRecords.size(); ++i) {
        s.WriteDouble(FDates[i]);
        FRecords[i]->SaveToStream(s);
    }
}

void TRecordManager::SaveToFile(const std::string& fname) const {
    SaveZlibFileAtomically(fname, [this](TStream& s) { WriteContent(s); });
}

void TRecordManager::SaveToZlibStream(TStream& dest) const {
    WriteZlibStream(dest, [this](TStream& s) { WriteContent(s); });
}

namespace {
std::function<void(TStream&, int32_t)> RunReader(const TRecordManager::TRunSink& each) {
    return [&each](TStream& s, int32_t) {
        const TDateTime date = s.ReadDouble();
        auto rec = std::make_unique<TTestRecord>();
        rec->LoadFromStream(s);
        each(date, std::move(rec));
    };
}
}  // namespace

int32_t TRecordManager::ReadRuns(TStream& compressed, const std::string& name, const TRunSink& each,
                                 TDataFileTail* tail) {
    return ReadDataStream(compressed, name, kWhat, true, RunReader(each), tail, kMaxRuns);
}

// An entry joins the store only when its date and record have been read in
// full; the arrays grow with the data, never with the announced count.
TRecordManager::TRunSink TRecordManager::Keeper() {
    return [this](TDateTime date, std::unique_ptr<TTestRecord> rec) {
        RoomForOne(FRecords);
        RoomForOne(FDates);
        FRecords.push_back(std::move(rec));
        FDates.push_back(date);
    };
}

void TRecordManager::LoadFromFile(const std::string& fname) {
    // Clear is silent here, so listeners hear only of a load that succeeded.
    Clear();
    const TRunSink keep = Keeper();
    ReadDataFile(fname, kWhat, true, RunReader(keep), nullptr, kMaxRuns);
    DoChange();
}

void TRecordManager::LoadFromZlibStream(TStream& source, const std::string& name, TDataFileTail* tail) {
    Clear();
    ReadRuns(source, name, Keeper(), tail);
    DoChange();
}

void TRecordManager::DoChange() {
    if (FOnChange) FOnChange(this);
}
