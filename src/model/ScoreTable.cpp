#include "ScoreTable.h"

long double SafeRatio(long double a, long double b) { return b == 0 ? -1.0L : a / b; }

int32_t RowSum(const TScoreTable& table, int32_t row) {
    int32_t sum = 0;
    for (int32_t v : table[row]) sum += v;
    return sum;
}

int32_t ColSum(const TScoreTable& table, int32_t col) {
    int32_t sum = 0;
    for (const auto& row : table) sum += row[col];
    return sum;
}

int32_t TableSum(const TScoreTable& table) {
    int32_t sum = 0;
    for (int32_t r = 0; r < static_cast<int32_t>(table.size()); ++r) sum += RowSum(table, r);
    return sum;
}
