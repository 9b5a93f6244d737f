#include "RecordManager.h"

#include <cstdio>

#include "Cp932.h"
#include "Errors.h"
#include "FileStream.h"
#include "Limits.h"

namespace {
const char* const kWhat = "記録";

std::string FormatPercent(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2Lf", v);
    return buf;
}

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

const std::vector<std::string>& TRecordManager::GetComments(const TTrainingMenu& m, const TScoreTable& table) {
    FLines.clear();
    const int32_t n = static_cast<int32_t>(table.size());
    for (const auto& row : table)
        if (static_cast<int32_t>(row.size()) != n) throw ERangeError("範囲エラー: 成績表が正方形ではありません");
    const int32_t total = TableSum(table);
    if (total == 0) return FLines;
    int64_t diag = 0;
    for (int32_t i = 0; i < n; ++i) diag += table[i][i];
    // 100 x diag in 64 bits: a 32-bit product would overflow beyond 21
    // million right answers, and the percentage would turn negative.
    const long double overall = static_cast<long double>(100 * diag) / total;
    std::vector<std::string> lines{"全体の正答率: " + FormatPercent(overall) + "%"};
    const std::vector<std::string> names = m.AnswerNameList();
    for (int32_t i = 0; i < n; ++i) {
        const long double v = SafeRatio(table[i][i], RowSum(table, i)) * 100;
        const std::string& name = i < static_cast<int32_t>(names.size()) ? names[i] : m.GetAnswerNames(i);
        lines.push_back(Cp932ToUtf8(name) + "の正答率: " + FormatPercent(v) + "%");
    }
    FLines = std::move(lines);
    return FLines;
}

void TRecordManager::DoChange() {
    if (FOnChange) FOnChange(this);
}
