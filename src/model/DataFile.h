#pragma once
// Shared reading loop of the two data files: inflate, read the count, then read
// entries one by one, turning any failure into EDataFileError with the entry
// and the uncompressed offset where it happened.
#include <cstdint>
#include <functional>
#include <string>

#include "Stream.h"

// What follows the last announced entry. The stores never need it (a load
// reads no further than its count); `sorvenna-data check` reports it.
struct TDataFileTail {
    int32_t Announced = 0;          // the count field
    uint64_t EntriesEnd = 0;        // uncompressed size of the count and the entries
    uint64_t ExtraBytes = 0;        // uncompressed bytes after the last entry
    bool StreamComplete = false;    // the zlib stream ended with a correct Adler-32
    std::string StreamProblem;      // why not, when it did not
    uint64_t BytesAfterStream = 0;  // bytes of the file after the zlib stream
};

// readEntry(stream, i) reads entry i and keeps it. Returns the announced
// count. `name` (the file's name, may be empty) and `what` ("メニュー", "記録")
// make the messages. A negative count is returned as it is unless
// negativeCountIsError. With tail, the data after the last entry is inspected
// too; a fault there never fails the load.
int32_t ReadDataStream(TStream& compressed, const std::string& name, const char* what, bool negativeCountIsError,
                       const std::function<void(TStream&, int32_t)>& readEntry, TDataFileTail* tail = nullptr);
// The same over the file fname; a file that cannot be opened fails with entry 0.
int32_t ReadDataFile(const std::string& fname, const char* what, bool negativeCountIsError,
                     const std::function<void(TStream&, int32_t)>& readEntry, TDataFileTail* tail = nullptr);
