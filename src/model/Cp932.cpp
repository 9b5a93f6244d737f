/*
 * Converts texts between CP932 bytes and Unicode with iconv, and compares them with or without
 * regard to letter case. Decoding puts a replacement for what it cannot read and goes on, while
 * encoding stops with an ECodePageError at the first character it cannot convert. Comparison
 * without case tries equal bytes first, then a plain ASCII loop, and only then the folded keys,
 * which come from a cache in two levels. Descriptors and caches are thread_local, so the functions
 * share no changing state between threads and take no lock.
 */
#include "Cp932.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "Errors.h"
#include "Texts.h"

namespace {

// iconv descriptors are costly to open; one per thread and direction.
class Converter {
public:
    Converter(const char* to, const char* from) : FCd(iconv_open(to, from)) {
        // iconv_open reports failure as -1, not null. Throwing from the constructor also means the
        // destructor never runs, so iconv_close is not given the bad descriptor.
        if (FCd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(FCd); }
    // A copy would close the same descriptor a second time.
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
    // This need not hold the whole result, as E2BIG just starts another round. Ten half-width
    // katakana are 10 bytes in CP932 and 30 in UTF-8, but the buffer has 28: the first call writes
    // nine characters, the second the last one.
    std::vector<Ch> buf(in.size() * 2 + 8);
    while (srcLeft > 0) {
        char* dst = reinterpret_cast<char*>(buf.data());
        size_t dstLeft = buf.size() * sizeof(Ch);
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // iconv moves dst even when it fails, so what was converted before a bad byte must be
        // appended before the replacement is.
        out.append(buf.data(), (reinterpret_cast<Ch*>(dst) - buf.data()));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            out += replacement;  // EILSEQ or an incomplete sequence at the end
            // Skipping one byte, not two, lets the byte after a bad lead byte be read again as a
            // character of its own. It also makes sure the loop ends.
            ++src;
            --srcLeft;
        }
    }
    return out;
}

thread_local Converter toUtf8("UTF-8", "CP932");
// The byte order is named so that iconv writes no byte order mark at the front.
thread_local Converter toUtf16("UTF-16LE", "CP932");
thread_local Converter fromUtf8("CP932", "UTF-8");

// The code point of the UTF-8 sequence at s (or U+FFFD when it is not valid).
char32_t CodePointAt(std::string_view s) {
    // U8_NEXT reads the first byte unchecked, so s must not be empty. The caller asks only after a
    // failed conversion, when input is left.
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
    // No character takes more bytes in CP932 than in UTF-8, so one round is normally enough.
    std::vector<char> buf(utf8.size() + 8);
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), dst - buf.data());
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // iconv leaves src at the start of the sequence it could not convert, so the character
            // to name in the message begins here.
            std::string_view rest(src, srcLeft);
            char32_t cp = CodePointAt(rest);
            int32_t len = 0;
            U8_FWD_1(reinterpret_cast<const uint8_t*>(rest.data()), len, static_cast<int32_t>(rest.size()));
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            // EILSEQ stands both for malformed UTF-8 and for a valid character that CP932 lacks;
            // the decoded code point tells them apart. A sequence cut off at the end gives EINVAL
            // and so takes the second message.
            if (errno == EILSEQ && cp != 0xFFFD)
                throw ECodePageError(Fill(Tx("Cp932", "「%1」(%2) は Shift_JIS (CP932) で保存できない文字です"),
                                          {std::string(rest.substr(0, len)), code}));
            throw ECodePageError(Tx("Cp932", "文字コードが正しくないテキストです (UTF-8 ではありません)"));
        }
    }
    return out;
}

bool SameText(std::string_view a, std::string_view b) { return a == b; }

namespace {
// The second byte of a CP932 character may lie below 0x80, but its lead byte does not, so a single
// two-byte character fails the test.
bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::u16string FoldUncached(std::string_view cp932) {
    if (IsAscii(cp932)) {
        // Full case folding of ASCII is A-Z to a-z and nothing else.
        std::u16string key(cp932.size(), u'\0');
        for (size_t i = 0; i < cp932.size(); ++i) {
            const char c = cp932[i];
            key[i] = static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        return key;
    }
    const std::u16string text = Cp932ToUtf16(cp932);
    std::u16string key(text.size() * 3 + 4, u'\0');  // folding grows a text at most threefold
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strFoldCase(key.data(), static_cast<int32_t>(key.size()), text.data(),
                                    static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU case folding failed");
    key.resize(static_cast<size_t>(n));
    return key;
}

// is_transparent, together with std::equal_to<>, lets the cache be searched with a string_view
// without building a std::string for each lookup.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
}  // namespace

std::u16string CaseFoldKey(std::string_view cp932) {
    // A small direct-mapped front (a cheap slot from the length and the end
    // bytes, then an exact compare) before the hash map.
    struct Recent {
        std::string text;
        std::u16string key;
        bool used = false;
    };
    thread_local Recent recent[64];
    const size_t n = cp932.size();
    // "Am" gives (2 * 31 + 65 * 7 + 109) % 64 = 50. An empty text has no end bytes to read and
    // takes slot 0.
    const size_t slot =
        n == 0 ? 0
               : (n * 31 + static_cast<unsigned char>(cp932[0]) * 7 + static_cast<unsigned char>(cp932[n - 1])) % 64;
    Recent& r = recent[slot];
    if (r.used && r.text == cp932) return r.key;

    thread_local std::unordered_map<std::string, std::u16string, ViewHash, std::equal_to<>> cache;
    std::u16string key;
    if (auto it = cache.find(cp932); it != cache.end()) {
        key = it->second;
    } else {
        key = FoldUncached(cp932);
        // Clearing before the insertion keeps the map at 4096 entries or fewer.
        if (cache.size() >= 4096) cache.clear();  // a bound, not a policy: names recur in runs
        cache.emplace(std::string(cp932), key);
    }
    r.text.assign(cp932);
    r.key = key;
    r.used = true;
    return key;
}

bool SameTextCI(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (IsAscii(a) && IsAscii(b)) {
        // ASCII folding never changes the length, so different sizes settle the answer.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            unsigned char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return false;
        }
        return true;
    }
    // Equal full foldings is what u_strCaseCompare(U_FOLD_CASE_DEFAULT) == 0 means.
    return CaseFoldKey(a) == CaseFoldKey(b);
}
