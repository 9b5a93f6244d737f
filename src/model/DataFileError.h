#pragma once
// A data file that failed to load: what went wrong and where, and how many
// entries were read in full before it (those stay in the store).
#include <cstdint>
#include <stdexcept>
#include <string>

struct EDataFileError : std::runtime_error {
    EDataFileError(const std::string& message, int32_t entry, uint64_t offset, int32_t kept)
        : std::runtime_error(message), Entry(entry), Offset(offset), Kept(kept) {}
    int32_t Entry;    // 1-based entry that failed; 0 for the file or its count
    uint64_t Offset;  // byte offset in the uncompressed data where reading stopped
    int32_t Kept;     // entries read in full and kept
};
