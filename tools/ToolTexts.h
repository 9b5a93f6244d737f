#pragma once
// sorvenna-data's texts in the user's language. The English texts are the
// keys and stay as they are; Japanese translations sit beside them in
// ToolTexts.cpp. What the tool writes as data (CSV, JSON) never goes through
// here.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Language.h"

// The language the texts come out in; English until set. Under English the
// messages of the layers below (Tx in the contexts of ToolMessageContexts)
// come out in the window's English too; Japanese leaves them as they are.
void SetToolLanguage(TLanguage language);
// The texts of a paper the tool makes (a PDF), in language as the window
// shows them; SetToolLanguage gives the tool's own back.
void SetPaperLanguage(TLanguage language);
// The command-line convention: the locale decides, and English where it
// names neither English nor Japanese (C, POSIX, no locale).
TLanguage ToolLanguageOf(const TEnvironment& env = SystemEnvironment);

// A text written once with its translation beside it, where it is used: a
// command's usage texts in its row, and the messages of a command in a file of
// its own.
struct ToolText {
    const char* english;
    const char* japanese;
};

// english in the tool's language; english itself when there is no translation.
const char* Tr(const char* english);
// The text in the tool's language.
const char* Tr(const ToolText& text);
// Tr(english) with "{1}", "{2}" ... replaced by args[0], args[1] ...
std::string Tr(const char* english, std::initializer_list<std::string> args);
std::string Tr(const ToolText& text, std::initializer_list<std::string> args);

// Every English text with its Japanese translation, in the order of the table.
const std::vector<std::pair<std::string_view, std::string_view>>& ToolTranslations();

// The Tx contexts whose texts are messages (errors, warnings and the words
// put into them), in the order of the list.
const std::vector<std::string_view>& ToolMessageContexts();
