#pragma once
// Which language the program speaks. Japanese is the program's own and the
// default; English is added for desktops set to English.
#include <string>

#include "DataFolder.h"

enum class TLanguage { Japanese, English };

// The language of the desktop, from the environment as gettext reads it:
// LANGUAGE (its first entry), then LC_ALL, LC_MESSAGES, LANG; the first that
// is set and not empty decides. As in glibc, LANGUAGE is not looked at when
// the locale is C or POSIX (also C.UTF-8 and the like) or not set at all, so
// that such a locale always gives `otherwise`. "en", "en_US.UTF-8", "en_GB"
// ... give English, "ja", "ja_JP.UTF-8" ... Japanese, anything else
// `otherwise`: Japanese for the window; the command-line tool passes English,
// the convention for the C locale.
TLanguage DesktopLanguage(const TEnvironment& env = SystemEnvironment, TLanguage otherwise = TLanguage::Japanese);

// The language for the setting a/language: "ja" and "en" choose, "auto" (and
// any other text) follows the desktop.
TLanguage ChooseLanguage(const std::string& setting, const TEnvironment& env = SystemEnvironment);
