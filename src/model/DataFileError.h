#pragma once
// A data file that failed to load: what went wrong and where, and how many
// entries were read in full before it (those stay in the store).
#include <cstdint>
#include <stdexcept>
#include <string>

struct EDataFileError : std::runtime_error {
    // What kind of fault ended the load.
    enum class TReason {
        File,        // the file could not be opened or read
        Compressed,  // the zlib data is damaged (bad header, bad deflate data, bad Adler-32)
        Truncated,   // the data ends before the announced entries have been read
        Invalid,     // a value that cannot be right (a negative count, an index outside the menu)
        TooLarge,    // a count or size beyond Limits.h
        Other,       // anything else (out of memory)
    };
    EDataFileError(const std::string& message, int32_t entry, uint64_t offset, int32_t kept)
        : std::runtime_error(message), Entry(entry), Offset(offset), Kept(kept) {}
    int32_t Entry;              // 1-based entry that failed; 0 for the file, its count or its end
    uint64_t Offset;            // byte offset in the uncompressed data where reading stopped
    int32_t Kept;               // entries read in full and kept
    uint64_t EntryOffset = 0;   // uncompressed offset at which the failed entry (or the end) begins
    bool AfterEntries = false;  // every announced entry was read; the stream's end is damaged
    TReason Reason = TReason::Other;
    std::string Cause;       // the underlying error's own message
    bool CountRead = false;  // the count field could be read ...
    int32_t Announced = 0;   // ... and announced this many entries
};
