#pragma once
// Output forms of sorvenna-data: JSON strings, RFC 4180 CSV fields and a text
// grid aligned by display width (East Asian wide characters take two columns).
#include <string>
#include <string_view>
#include <vector>

// A JSON string literal (with its quotes) of UTF-8 text.
std::string JsonString(std::string_view utf8);
// A JSON number of a double, exact on reading back; null when not finite.
std::string JsonNumber(double v);
// One CSV field, quoted when it holds a comma, a quote, CR or LF.
std::string CsvField(std::string_view utf8);
// A number for CSV: two decimals with a point whatever the locale.
std::string CsvDecimal(long double value);
// A ratio as a percentage for CSV; empty for SafeRatio's -1 (nothing to measure).
std::string CsvPercent(long double ratio);
// Terminal columns of UTF-8 text.
size_t DisplayWidth(std::string_view utf8);
// rows[r][c] as lines; columns padded to their widest cell and separated by
// two blanks; the first column left-aligned, the others right-aligned.
std::vector<std::string> TextGrid(const std::vector<std::vector<std::string>>& rows);
