/*
 * Settles whether the program speaks Japanese or English. ChooseLanguage lets an explicit setting
 * win and otherwise asks DesktopLanguage, which picks a locale variable and then lets LANGUAGE
 * override it. Nothing is stored: each call reads the environment afresh through the function it
 * is given.
 */
#include "Language.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<std::string> SetAndNotEmpty(const TEnvironment& env, const char* name) {
    std::optional<std::string> value = env(name);
    // A variable set to nothing counts as unset, so the search goes on to the next name.
    if (value && value->empty()) return std::nullopt;
    return value;
}

// "en_US.UTF-8@euro" -> "en".
std::string LanguagePart(const std::string& locale) { return locale.substr(0, locale.find_first_of("_.@")); }

// The POSIX locale under any of its names: gettext translates nothing there.
bool IsPosixLocale(const std::string& locale) {
    const std::string language = LanguagePart(locale);
    return language == "C" || language == "POSIX";
}

TLanguage LanguageOf(const std::string& locale, TLanguage otherwise) {
    const std::string language = LanguagePart(locale);
    if (language == "en") return TLanguage::English;
    if (language == "ja") return TLanguage::Japanese;
    return otherwise;
}

}  // namespace

TLanguage DesktopLanguage(const TEnvironment& env, TLanguage otherwise) {
    std::optional<std::string> locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if ((locale = SetAndNotEmpty(env, name))) break;
    // Tested before LANGUAGE is read: LANG=C with LANGUAGE=ja still gives `otherwise`.
    if (!locale || IsPosixLocale(*locale)) return otherwise;
    if (const std::optional<std::string> list = SetAndNotEmpty(env, "LANGUAGE")) {
        // The first entry decides; empty entries (":en") are skipped as gettext does.
        size_t from = 0;
        while (from < list->size()) {
            // Without a further colon, find returns npos and min cuts it to the list's length. For
            // ":en", the first round finds an empty entry at 0, the second takes 1 to 3, "en".
            const size_t colon = std::min(list->find(':', from), list->size());
            if (colon > from) return LanguageOf(list->substr(from, colon - from), otherwise);
            from = colon + 1;
        }
    }
    return LanguageOf(*locale, otherwise);
}

TLanguage ChooseLanguage(const std::string& setting, const TEnvironment& env) {
    if (setting == "ja") return TLanguage::Japanese;
    if (setting == "en") return TLanguage::English;
    return DesktopLanguage(env);
}
