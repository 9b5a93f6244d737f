#include "Cp932.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <stdexcept>
#include <vector>

#include "Errors.h"

namespace {

// iconv descriptors are costly to open; one per thread and direction.
class Converter {
public:
    Converter(const char* to, const char* from) : FCd(iconv_open(to, from)) {
        if (FCd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(FCd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t Get() {
        iconv(FCd, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return FCd;
    }

private:
    iconv_t FCd;
};

// Decodes with iconv into `out`; invalid input bytes become the replacement
// given, one input byte at a time.
template <typename Str>
Str Decode(Converter& conv, std::string_view in, const Str& replacement) {
    using Ch = typename Str::value_type;
    Str out;
    iconv_t cd = conv.Get();
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    std::vector<Ch> buf(in.size() * 2 + 8);
    while (srcLeft > 0) {
        char* dst = reinterpret_cast<char*>(buf.data());
        size_t dstLeft = buf.size() * sizeof(Ch);
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), (reinterpret_cast<Ch*>(dst) - buf.data()));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            out += replacement;  // EILSEQ or an incomplete sequence at the end
            ++src;
            --srcLeft;
        }
    }
    return out;
}

thread_local Converter toUtf8("UTF-8", "CP932");
thread_local Converter toUtf16("UTF-16LE", "CP932");
thread_local Converter fromUtf8("CP932", "UTF-8");

// The code point of the UTF-8 sequence at s (or U+FFFD when it is not valid).
char32_t CodePointAt(std::string_view s) {
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, static_cast<int32_t>(s.size()), c);
    return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    return Decode<std::string>(toUtf8, cp932, std::string("\xEF\xBF\xBD"));
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
    return Decode<std::u16string>(toUtf16, cp932, std::u16string(1, u'\uFFFD'));
}

std::string Utf8ToCp932(std::string_view utf8) {
    std::string out;
    iconv_t cd = fromUtf8.Get();
    char* src = const_cast<char*>(utf8.data());
    size_t srcLeft = utf8.size();
    std::vector<char> buf(utf8.size() + 8);
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), dst - buf.data());
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            std::string_view rest(src, srcLeft);
            char32_t cp = CodePointAt(rest);
            int32_t len = 0;
            U8_FWD_1(reinterpret_cast<const uint8_t*>(rest.data()), len, static_cast<int32_t>(rest.size()));
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            if (errno == EILSEQ && cp != 0xFFFD)
                throw ECodePageError("「" + std::string(rest.substr(0, len)) + "」(" + code +
                                     ") は Shift_JIS (CP932) で保存できない文字です");
            throw ECodePageError("文字コードが正しくないテキストです (UTF-8 ではありません)");
        }
    }
    return out;
}

bool SameText(std::string_view a, std::string_view b) { return a == b; }

bool SameTextCI(std::string_view a, std::string_view b) {
    if (a == b) return true;
    bool ascii = true;
    for (unsigned char c : a) ascii = ascii && c < 0x80;
    for (unsigned char c : b) ascii = ascii && c < 0x80;
    if (ascii) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            unsigned char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return false;
        }
        return true;
    }
    std::u16string ua = Cp932ToUtf16(a), ub = Cp932ToUtf16(b);
    UErrorCode status = U_ZERO_ERROR;
    int r = u_strCaseCompare(ua.data(), static_cast<int32_t>(ua.size()), ub.data(),
                             static_cast<int32_t>(ub.size()), U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) && r == 0;
}
