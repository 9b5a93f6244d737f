/*
 * Adds up a score table by row, by column and as a whole, and divides without failing on a zero
 * divisor.
 */
#include "ScoreTable.h"

namespace {
// Unsigned arithmetic wraps without undefined behaviour; C++20 defines the
// conversion back.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }
}  // namespace

long double SafeRatio(long double a, long double b) { return b == 0 ? -1.0L : a / b; }

int32_t RowSum(const TScoreTable& table, int32_t row) {
    uint32_t sum = 0;
    for (int32_t v : table[row]) sum += static_cast<uint32_t>(v);
    return Wrap(sum);
}

int32_t ColSum(const TScoreTable& table, int32_t col) {
    uint32_t sum = 0;
    for (const auto& row : table) sum += static_cast<uint32_t>(row[col]);
    return Wrap(sum);
}

int32_t TableSum(const TScoreTable& table) {
    uint32_t sum = 0;
    // Casting a wrapped row sum back keeps its bits: two rows of 2^31 - 1 each give -2, as adding
    // their cells directly would.
    for (int32_t r = 0; r < static_cast<int32_t>(table.size()); ++r) sum += static_cast<uint32_t>(RowSum(table, r));
    return Wrap(sum);
}
