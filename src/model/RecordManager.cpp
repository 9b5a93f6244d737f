#include "RecordManager.h"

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
    if (v.size() == v.capacity()) v.reserve(v.capacity() < 8 ? 8 : v.capacity() * 2);
}
}  // namespace

void TRecordManager::AddRecord(const TTestRecord& a) { AddRecord(a, NowLocal()); }

void TRecordManager::AddRecord(const TTestRecord& a, TDateTime date) {
    auto copy = a.Clone();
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
