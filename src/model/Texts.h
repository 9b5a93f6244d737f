#pragma once
// Texts the user reads, in the user's language. The Japanese text is the
// source and what comes out until a translator is installed (the window
// installs Qt's); lupdate collects every Tx(context, source) call into the
// translation files.
#include <initializer_list>
#include <string>

// context and Japanese source (UTF-8) to the text to show (UTF-8).
using TTextTranslator = std::string (*)(const char* context, const char* source);

// Installs the translator for every thread; nullptr gives the Japanese back.
void SetTextTranslator(TTextTranslator translator);

// The source's translation, or the source itself. Both are UTF-8. The
// arguments must be string literals so that lupdate can read them.
std::string Tx(const char* context, const char* source);

// Marks a source kept in a table for lupdate; translate it with Tx where it is shown.
#define TxMark(context, source) source

// pattern with %1, %2 ... %9 replaced by args in one pass, so a % inside an
// argument is never read as a marker; a marker without an argument stays.
std::string Fill(const std::string& pattern, std::initializer_list<std::string> args);
