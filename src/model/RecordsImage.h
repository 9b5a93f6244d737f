#pragma once
// records.dat's uncompressed content kept in memory beside the store, so that
// a finished run costs its own bytes, not a new serialization of the whole
// history: the run is appended (and the count patched), and a save deflates
// the image as it is. Copies share the bytes already there and are cheap:
// a copy handed to a writer thread stays as it was while the original grows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DateTime.h"

class TRecordManager;
class TStream;
class TTestRecord;

class TRecordsImage {
public:
    TRecordsImage() = default;  // an empty history
    // The store's content, serialized once.
    explicit TRecordsImage(const TRecordManager& store);

    // Appends one run as the store holds it (its stream form after its date).
    void Append(const TTestRecord& rec, TDateTime date);
    // Appends the store's run i (the one just added, typically).
    void AppendFrom(const TRecordManager& store, int32_t i);
    // An image of runs already in their stored form (each its date, then its
    // record), one after the other in bytes; starts[k] is where run k begins.
    static TRecordsImage FromRuns(std::vector<uint8_t> bytes, std::vector<uint64_t> starts);

    // Every run's stored form, in order (a merge compares runs by it).
    void ForEachRun(const std::function<void(std::string_view form)>& each) const;

    int32_t Count() const { return FCount; }
    // Uncompressed size: the count field and every run.
    uint64_t Size() const { return 4 + FBytes; }

    // The uncompressed content, exactly as TRecordManager writes it.
    void WriteContent(TStream& s) const;
    // The whole file: the content deflated as one zlib stream.
    void WriteFile(TStream& file) const;
    // Atomic, as TRecordManager::SaveToFile, and byte for byte the same file.
    void SaveToFile(const std::string& path) const;

private:
    struct TRuns {
        std::vector<uint8_t> Bytes;
        std::vector<uint64_t> Starts;  // where each run begins in Bytes
    };
    using TChunk = std::shared_ptr<const TRuns>;
    std::vector<TChunk> FChunks;  // never changed once shared
    int32_t FCount = 0;
    uint64_t FBytes = 0;
};
