/*
 * Maps typed characters to answer indices and back to key labels. The two functions must agree:
 * index 0 is "1", index 8 is "9", and "0", "-" and the twelfth key follow as 9, 10 and 11.
 */
#include "AnswerKeys.h"

std::optional<int32_t> AnswerOfKey(char32_t typed) {
    if (typed >= U'1' && typed <= U'9') return static_cast<int32_t>(typed - U'1');
    switch (typed) {
        case U'0': return 9;
        case U'-': return 10;
        case U'^':
        case U'=': return 11;
        default: return std::nullopt;
    }
}

std::string KeyLabel(int32_t answer, bool japaneseLayout) {
    if (answer < 0 || answer >= kKeyboardAnswers) return {};
    if (answer < 9) return std::string(1, static_cast<char>('1' + answer));
    if (answer == 9) return "0";
    if (answer == 10) return "-";
    return japaneseLayout ? "^" : "=";
}
