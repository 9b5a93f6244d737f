#pragma once
// Texts of the model are code page 932 (Shift_JIS) byte strings, kept
// unchanged. This is the one place that turns them into Unicode for display
// and comparison, and Unicode input back into CP932.
#include <string>
#include <string_view>

// CP932 bytes to UTF-8. Bytes that are not valid CP932 become U+FFFD; never throws.
std::string Cp932ToUtf8(std::string_view cp932);
std::u16string Cp932ToUtf16(std::string_view cp932);

// UTF-8 to CP932 bytes. A character that CP932 cannot hold throws
// ECodePageError naming it; nothing is ever replaced by '?'.
std::string Utf8ToCp932(std::string_view utf8);

// Equal texts, letter case respected (the stored bytes are compared).
bool SameText(std::string_view a, std::string_view b);
// Equal texts when letter case is ignored, by Unicode case folding (so
// full-width Latin, Greek and Cyrillic letters fold too).
bool SameTextCI(std::string_view a, std::string_view b);
// The text decoded and fully case-folded: SameTextCI(a, b) exactly when
// CaseFoldKey(a) == CaseFoldKey(b). Keys of recently seen texts are
// remembered (per thread), since the same few chord names recur in every
// stored record.
std::u16string CaseFoldKey(std::string_view cp932);
