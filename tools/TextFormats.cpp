/*
 * Turns values into text for JSON, CSV and terminal tables. The functions keep nothing between
 * calls; CsvPercent formats through CsvDecimal, and TextGrid measures its cells with DisplayWidth.
 */
#include "TextFormats.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    // Unsigned, so that the bytes of a multibyte character (0x80 and up) do not compare as below
    // 0x20 and pass through unchanged.
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    // Seventeen significant digits are enough to bring any double back exactly; 0.1 comes out as
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string CsvField(std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
    std::string out = "\"";
    for (char c : utf8) {
        // A quote inside a quoted field is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

size_t DisplayWidth(std::string_view utf8) {
    size_t width = 0;
    int32_t i = 0;
    const int32_t n = static_cast<int32_t>(utf8.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(reinterpret_cast<const uint8_t*>(utf8.data()), i, n, c);
        // U8_NEXT gives a negative value for malformed bytes, having moved i on; each counts as
        // one column.
        if (c < 0) {
            ++width;
            continue;
        }
        const int ea = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        width += (ea == U_EA_WIDE || ea == U_EA_FULLWIDTH) ? 2 : 1;
    }
    return width;
}

std::vector<std::string> TextGrid(const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length; the widths grow to the longest.
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    std::vector<std::string> lines;
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // Cannot go below zero, as the first pass made each width at least that of this cell.
            const std::string pad(widths[c] - DisplayWidth(row[c]), ' ');
            if (c > 0) line += "  ";
            line += c == 0 ? row[c] + pad : pad + row[c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string CsvDecimal(long double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2Lf", value);
    // snprintf follows the locale's decimal sign, and a comma would split the CSV field.
    for (char* c = buf; *c; ++c)
        if (*c == ',') *c = '.';
    return buf;
}

// 0.256 gives 25.60.
std::string CsvPercent(long double ratio) { return ratio < 0 ? "" : CsvDecimal(ratio * 100); }
