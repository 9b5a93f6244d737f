/*
 * Looks up user texts through one replaceable translator function and fills their numbered
 * markers. Callers usually pass the result of Tx to Fill, so a translation may put the markers in
 * another order.
 */
#include "Texts.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<TTextTranslator> Translator{nullptr};

}  // namespace

void SetTextTranslator(TTextTranslator translator) { Translator.store(translator); }

std::string Tx(const char* context, const char* source) {
    // Loaded once, so the pointer tested is the one called even if another thread replaces it
    // meanwhile.
    if (const TTextTranslator t = Translator.load()) return t(context, source);
    return source;
}

std::string Fill(const std::string& pattern, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Only one digit counts: "%12" is marker 1 followed by a plain 2.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
