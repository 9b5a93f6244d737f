#pragma once
// Answering from the keyboard: the keys of the top row, 1 to 9, 0 and the two
// after it, answer the first twelve answer keys in order.
#include <cstdint>
#include <optional>
#include <string>

inline constexpr int32_t kKeyboardAnswers = 12;

// The answer index of a typed character, if it is one of the answer keys.
// The twelfth key is "^" on a Japanese keyboard and "=" on a US one; both count.
std::optional<int32_t> AnswerOfKey(char32_t typed);
// The key printed on answer key i (empty past the twelfth).
std::string KeyLabel(int32_t answer, bool japaneseLayout);
