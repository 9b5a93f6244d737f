#pragma once
// The window's language. Japanese is the program's own and needs nothing
// loaded; English comes from the translation built into the program.
#include <QString>

#include "Language.h"

// Makes language the one every text comes in from now on: the program's
// translation, Qt's own texts (standard buttons, context menus) and the
// texts made below the window. Needs the application object; widgets made
// before keep their texts.
void UseLanguage(TLanguage language);
TLanguage LanguageInUse();

// A text in language before the application object exists (the command
// line's help, a missing display).
QString TranslateEarly(TLanguage language, const char* context, const char* source);

// An answer name as the window shows it: stored names stay as they are, and
// in English solfège names get their letter names beside them.
QString AnswerNameText(const QString& name);
// The letter names alone ("C-E-G"), for a line under the name; empty in
// Japanese and for a name that is not solfège.
QString LetterNamesOf(const QString& name);
