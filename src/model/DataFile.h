#pragma once
// Shared reading loop of the two data files (the stores and sorvenna-data
// read through it alike): inflate, read the count, then read entries one by one, turning any failure into
// EDataFileError with the entry and the uncompressed offset where it happened.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "Limits.h"
#include "Stream.h"

// What follows the last announced entry of a file that loaded (its zlib
// stream ended with a correct Adler-32); `sorvenna-data check` reports it.
struct TDataFileTail {
    int32_t Announced = 0;          // the count field
    uint64_t EntriesEnd = 0;        // uncompressed size of the count and the entries
    uint64_t ExtraBytes = 0;        // uncompressed bytes after the last entry (at most kMaxTrailingBytes)
    uint64_t BytesAfterStream = 0;  // bytes of the file after the zlib stream
};

// readEntry(stream, i) reads entry i and keeps it. Returns the announced
// count. `name` (the file's name, may be empty) and `what` ("メニュー", "記録")
// make the messages. A negative count is returned as it is unless
// negativeCountIsError; a count above maxCount fails at once (TooLarge).
// After the last entry the stream is read to its end (at most
// kMaxTrailingBytes more) and its Adler-32 checked: a fault there fails the
// load with AfterEntries set and every entry kept. The uncompressed data may
// reach maxInflated bytes but not exceed it (the files always use
// kMaxInflatedBytes; tests use a small limit). With tail, what follows the
// entries is described (and the file's bytes after the zlib stream are read
// and counted; without it they are never read).
int32_t ReadDataStream(TStream& compressed, const std::string& name, const char* what, bool negativeCountIsError,
                       const std::function<void(TStream&, int32_t)>& readEntry, TDataFileTail* tail = nullptr,
                       int32_t maxCount = INT32_MAX, uint64_t maxInflated = kMaxInflatedBytes);
// The same over the file fname; a file that cannot be opened fails with entry 0.
int32_t ReadDataFile(const std::string& fname, const char* what, bool negativeCountIsError,
                     const std::function<void(TStream&, int32_t)>& readEntry, TDataFileTail* tail = nullptr,
                     int32_t maxCount = INT32_MAX);
