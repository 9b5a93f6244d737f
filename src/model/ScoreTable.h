#pragma once
// Score table: cell [c][g] counts the questions whose correct answer is c and
// that were answered g; the diagonal holds the right answers.
#include <cstdint>
#include <string>
#include <vector>

using TScoreTable = std::vector<std::vector<int32_t>>;

// a / b, or exactly -1 when b is 0.
long double SafeRatio(long double a, long double b);
// Sums as 32-bit integers that wrap beyond 2^31 - 1 rather than fault: a
// damaged history must not stop the results page, and no real table comes
// near. Indices are not checked.
int32_t RowSum(const TScoreTable& table, int32_t row);
int32_t ColSum(const TScoreTable& table, int32_t col);
int32_t TableSum(const TScoreTable& table);
