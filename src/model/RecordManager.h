#pragma once
// Every finished test run with the local time it was added, oldest first,
// with its file "records.dat" (one zlib stream: a 32-bit count, then per run
// an 8-byte date and the record's stream form).
#include <memory>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DateTime.h"
#include "Notify.h"
#include "ScoreTable.h"
#include "TestRecord.h"

class TRecordManager {
public:
    TRecordManager() = default;
    TRecordManager(const TRecordManager&) = delete;
    TRecordManager& operator=(const TRecordManager&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FRecords.size()); }
    const TTestRecord& Records(int32_t i) const { return *FRecords[i]; }
    TDateTime Dates(int32_t i) const { return FDates[i]; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

    // Stores a copy of a (a stays the caller's; one Clone) dated now, then
    // notifies once. When the copy fails the store is unchanged.
    void AddRecord(const TTestRecord& a);
    // The same with a given date (tools and tests).
    void AddRecord(const TTestRecord& a, TDateTime date);
    void Clear();  // does not notify

    // Puts the store's first `base` runs and new ones into a new order and
    // notifies once (a merge with another computer's runs). order names each
    // of those runs once: one of the store's by its index, one of added as
    // -1 - its index there. The store's runs from `base` on follow, in their
    // order. Throws ERangeError, the store unchanged, when order does not.
    using TAdded = std::vector<std::pair<TDateTime, std::unique_ptr<TTestRecord>>>;
    void Rearrange(int32_t base, const std::vector<int32_t>& order, TAdded added);

    // Atomic: the old file stays whole when anything fails. Does not notify.
    void SaveToFile(const std::string& fname) const;
    // Replaces the content with the file's records and notifies once. On
    // failure (also a negative or impossible count, more than kMaxRuns, or a
    // wrong Adler-32 after the last run) throws EDataFileError, keeps the
    // entries read in full (its Kept) and does not notify.
    void LoadFromFile(const std::string& fname);

    // The file's form over any stream (a memory stream in the fuzz targets and
    // benchmarks). LoadFromZlibStream behaves as LoadFromFile, with name used
    // in messages; tail, when given, also inspects what follows the last run.
    void SaveToZlibStream(TStream& dest) const;
    // The file's uncompressed content (the count, then per run its date and record).
    void WriteContent(TStream& s) const;
    void LoadFromZlibStream(TStream& source, const std::string& name = {}, TDataFileTail* tail = nullptr);

    // The load's own reading, handing each run over as soon as it has been
    // read in full instead of keeping it (sorvenna-data streams with it).
    // Throws as the load does; returns the announced count.
    using TRunSink = std::function<void(TDateTime, std::unique_ptr<TTestRecord>)>;
    static int32_t ReadRuns(TStream& compressed, const std::string& name, const TRunSink& each,
                            TDataFileTail* tail = nullptr);

private:
    void DoChange();
    TRunSink Keeper();
    std::vector<std::unique_ptr<TTestRecord>> FRecords;
    std::vector<TDateTime> FDates;
    TNotifyEvent FOnChange;
};
