#pragma once
// Every finished test run with the local time it was added, oldest first,
// with its file "records.dat" (one zlib stream: a 32-bit count, then per run
// an 8-byte date and the record's stream form), and the accuracy lines.
#include <memory>
#include <string>
#include <vector>

#include "DateTime.h"
#include "Notify.h"
#include "ScoreTable.h"
#include "TestRecord.h"

class TRecordManager {
public:
    TRecordManager() = default;

    int32_t Count() const { return static_cast<int32_t>(FRecords.size()); }
    const TTestRecord& Records(int32_t i) const { return *FRecords[i]; }
    TDateTime Dates(int32_t i) const { return FDates[i]; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

    // Stores a copy of a (a stays the caller's) dated now; notifies.
    void AddRecord(const TTestRecord& a);
    // The same with a given date (tools and tests).
    void AddRecord(const TTestRecord& a, TDateTime date);
    void Clear();  // does not notify

    // Atomic: the old file stays whole when anything fails. Does not notify.
    void SaveToFile(const std::string& fname) const;
    // Replaces the content with the file's records and notifies. On failure
    // throws EDataFileError, keeps the entries read in full and does not notify.
    void LoadFromFile(const std::string& fname);

    // The accuracy lines for table (UTF-8): the overall line, then one line per
    // answer of m; none when the table holds no count. The list stays the
    // store's and is emptied by the next call.
    const std::vector<std::string>& GetComments(const TTrainingMenu& m, const TScoreTable& table);

private:
    void DoChange();
    std::vector<std::string> FLines;
    std::vector<std::unique_ptr<TTestRecord>> FRecords;
    std::vector<TDateTime> FDates;
    TNotifyEvent FOnChange;
};
