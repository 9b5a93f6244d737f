#include "RecordManager.h"

#include <cstdio>

#include "Cp932.h"
#include "DataFile.h"
#include "FileStream.h"

namespace {
std::string FormatPercent(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2Lf", v);
    return buf;
}
}  // namespace

void TRecordManager::AddRecord(const TTestRecord& a) { AddRecord(a, NowLocal()); }

void TRecordManager::AddRecord(const TTestRecord& a, TDateTime date) {
    auto copy = a.Clone();
    FRecords.push_back(std::move(copy));
    FDates.push_back(date);
    DoChange();
}

void TRecordManager::Clear() {
    FRecords.clear();
    FDates.clear();
}

void TRecordManager::SaveToFile(const std::string& fname) const {
    SaveZlibFileAtomically(fname, [this](TStream& s) {
        s.WriteInt32(Count());
        for (size_t i = 0; i < FRecords.size(); ++i) {
            s.WriteDouble(FDates[i]);
            FRecords[i]->SaveToStream(s);
        }
    });
}

void TRecordManager::LoadFromFile(const std::string& fname) {
    Clear();
    ReadDataFile(fname, "記録", true, [this](TStream& s, int32_t) {
        const TDateTime date = s.ReadDouble();
        auto rec = std::make_unique<TTestRecord>();
        rec->LoadFromStream(s);
        // Both arrays grow together, only with entries read in full.
        FRecords.push_back(std::move(rec));
        FDates.push_back(date);
    });
    DoChange();
}

const std::vector<std::string>& TRecordManager::GetComments(const TTrainingMenu& m,
                                                            const TScoreTable& table) {
    FLines.clear();
    const int32_t total = TableSum(table);
    if (total == 0) return FLines;
    int32_t diag = 0;
    for (size_t i = 0; i < table.size(); ++i) diag += table[i][i];
    const long double overall = static_cast<long double>(100 * diag) / total;
    FLines.push_back("全体の正答率: " + FormatPercent(overall) + "%");
    const std::vector<std::string> names = m.AnswerNameList();
    for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i) {
        const long double v = SafeRatio(table[i][i], RowSum(table, i)) * 100;
        const std::string name = i < static_cast<int32_t>(names.size()) ? Cp932ToUtf8(names[i])
                                                                        : Cp932ToUtf8(m.GetAnswerNames(i));
        FLines.push_back(name + "の正答率: " + FormatPercent(v) + "%");
    }
    return FLines;
}

void TRecordManager::DoChange() {
    if (FOnChange) FOnChange(this);
}
