#pragma once
// How much the data files may hold. Memory must follow what a file really
// holds, never a number stored in it: each limit lies far above real use, and
// anything beyond it is refused as damaged before it is allocated.
#include <cstdint>
#include <string>

#include "Texts.h"

// Questions of one run (a menu's question count, a record's questions): a run
// of 100,000 questions would take days to answer.
constexpr int32_t kMaxQuestions = 100'000;
// Runs in records.dat, whatever their size (real runs meet kMaxLoadedBytes
// first).
constexpr int32_t kMaxRuns = 1'000'000;
// Menus in menus.dat, chords of one menu, notes of one chord.
constexpr int32_t kMaxMenus = 10'000;
constexpr int32_t kMaxChords = 10'000;
constexpr int32_t kMaxNotes = 4'096;
// A title or a chord name, in bytes.
constexpr int32_t kMaxTextBytes = 1 << 20;
// The uncompressed size of a data file: 100,000 real runs take about 44 MB.
constexpr uint64_t kMaxInflatedBytes = uint64_t{1} << 30;
// The memory a load may spend on what it keeps, as its readers count it
// (TStream::Charge): small entries cost several times their size in memory
// (an empty chord: 8 bytes in the file, some 70 in memory), so the
// uncompressed size alone would not bound it. A run of 30 questions counts
// about 1.1 KB, so this admits some 240,000 of them; a million empty runs
// count 216 MB.
constexpr uint64_t kMaxLoadedBytes = uint64_t{256} << 20;
// Uncompressed data after the last entry that a load reads through to check
// the stream's Adler-32.
constexpr uint64_t kMaxTrailingBytes = uint64_t{1} << 20;

// A byte limit for messages: "1 GiB", "1 MiB", else the number of bytes.
inline std::string BytesText(uint64_t bytes) {
    if (bytes % (uint64_t{1} << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
    if (bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return Fill(Tx("Limits", "%1 バイト"), {std::to_string(bytes)});
}
