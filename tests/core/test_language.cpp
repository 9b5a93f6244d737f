// The language the program speaks: the desktop's environment as gettext reads
// it, and the a/language setting over it.
#include <gtest/gtest.h>

#include <map>

#include "Language.h"

namespace {

// Captures the map by value, so the returned function stays usable after the argument is gone. A
// name missing from the map yields nullopt, while a name stored with "" yields an empty string,
// which lets the table hold unset and empty variables apart.
TEnvironment EnvOf(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

constexpr TLanguage J = TLanguage::Japanese;
constexpr TLanguage E = TLanguage::English;

// One environment with the answer expected under each of the two fallbacks. Equal answers mean the
// environment itself decided; Japanese beside English means it named neither language, so the
// fallback did.
struct TEnvCase {
    const char* What;
    std::map<std::string, std::string> Vars;
    TLanguage Desktop;  // with Japanese as the fallback (the window)
    TLanguage Tool;     // with English as the fallback (the command-line tool)
};

// A row about precedence gives its variables different languages, so that reading them in the
// wrong order changes the answer. For LC_ALL=C over LANG=en_US.UTF-8 the answers are J and E: the
// C locale ends the search at the fallback, and the English LANG below it is not consulted.
const TEnvCase kEnvCases[] = {
    {"nothing set", {}, J, E},
    {"LANG=C", {{"LANG", "C"}}, J, E},
    {"LANG=POSIX", {{"LANG", "POSIX"}}, J, E},
    {"LANG=C.UTF-8", {{"LANG", "C.UTF-8"}}, J, E},
    {"LANG=en", {{"LANG", "en"}}, E, E},
    {"LANG=en_US.UTF-8", {{"LANG", "en_US.UTF-8"}}, E, E},
    {"LANG=en_GB", {{"LANG", "en_GB"}}, E, E},
    {"LANG=en_IE@euro", {{"LANG", "en_IE@euro"}}, E, E},
    {"LANG=ja_JP.UTF-8", {{"LANG", "ja_JP.UTF-8"}}, J, J},
    {"LANG=ja", {{"LANG", "ja"}}, J, J},
    {"another language", {{"LANG", "de_DE.UTF-8"}}, J, E},
    {"not a language, only like one", {{"LANG", "eng_XX"}}, J, E},
    {"empty LANG", {{"LANG", ""}}, J, E},
    // The order: LC_ALL, then LC_MESSAGES, then LANG.
    {"LC_ALL over LANG", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, E, E},
    {"LC_ALL over LC_MESSAGES", {{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, J, J},
    {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, E, E},
    {"empty LC_ALL does not count", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, E, E},
    {"LC_ALL=C over an English LANG", {{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, J, E},
    // LANGUAGE: its first entry, over the locale, but not under C.
    {"LANGUAGE over LANG", {{"LANGUAGE", "en"}, {"LANG", "ja_JP.UTF-8"}}, E, E},
    {"LANGUAGE over LC_ALL", {{"LANGUAGE", "ja"}, {"LC_ALL", "en_US.UTF-8"}}, J, J},
    {"LANGUAGE's first entry decides", {{"LANGUAGE", "en_GB:ja"}, {"LANG", "ja_JP.UTF-8"}}, E, E},
    {"LANGUAGE's first entry decides, not English", {{"LANGUAGE", "fr:en"}, {"LANG", "en_US.UTF-8"}}, J, E},
    {"LANGUAGE's empty entries are skipped", {{"LANGUAGE", ":en"}, {"LANG", "ja_JP.UTF-8"}}, E, E},
    {"empty LANGUAGE does not count", {{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, E, E},
    {"LANGUAGE alone: no locale, C", {{"LANGUAGE", "en"}}, J, E},
    {"LANGUAGE under LANG=C", {{"LANGUAGE", "en"}, {"LANG", "C"}}, J, E},
    {"LANGUAGE=ja under LANG=C", {{"LANGUAGE", "ja"}, {"LANG", "C"}}, J, E},
    {"LANGUAGE under LC_ALL=C.UTF-8", {{"LANGUAGE", "en"}, {"LC_ALL", "C.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, J, E},
    {"LANGUAGE under LANG=POSIX", {{"LANGUAGE", "en"}, {"LANG", "POSIX"}}, J, E},
    {"LANGUAGE=ja under LC_MESSAGES=POSIX", {{"LANGUAGE", "ja"}, {"LC_MESSAGES", "POSIX"}}, J, E},
    // gettext's English with typographic quotes: English, whether in LANGUAGE or the locale.
    {"LANGUAGE=en@quot", {{"LANGUAGE", "en@quot"}, {"LANG", "ja_JP.UTF-8"}}, E, E},
    {"LANG=en@quot", {{"LANG", "en@quot"}}, E, E},
};

}  // namespace

TEST(Language, DesktopLanguageFollowsTheEnvironment) {
    for (const TEnvCase& c : kEnvCases) {
        // Leaves out the second argument, so this line also pins the default fallback to Japanese.
        EXPECT_EQ(DesktopLanguage(EnvOf(c.Vars)), c.Desktop) << c.What;
        EXPECT_EQ(DesktopLanguage(EnvOf(c.Vars), TLanguage::English), c.Tool) << c.What;
    }
}

// "ja" and "en" are tried against a desktop of the other language and against an empty one, so a
// setting that was ignored would show.
TEST(Language, TheSettingOverridesTheDesktop) {
    // The cases below hold references to these three environments, so they have to live until the
    // loop has run.
    const TEnvironment english = EnvOf({{"LANG", "en_US.UTF-8"}});
    const TEnvironment japanese = EnvOf({{"LANG", "ja_JP.UTF-8"}});
    const TEnvironment none = EnvOf({});
    struct {
        const char* Setting;
        const TEnvironment& Env;
        TLanguage Want;
    } cases[] = {
        {"auto", english, E},
        {"auto", japanese, J},
        {"auto", none, J},
        {"ja", english, J},
        {"ja", none, J},
        {"en", japanese, E},
        {"en", none, E},
        // Settings.cpp never lets another value through; should one come, it follows the desktop.
        {"", english, E},
        {"fr", japanese, J},
        {"EN", japanese, J},
    };
    // The last three rows pin the handling of unknown text. "EN" under a Japanese desktop gives
    // Japanese, so the match is case-sensitive, and "" under an English desktop gives English, so
    // it acts like "auto" and not like the Japanese fallback.
    for (const auto& c : cases) EXPECT_EQ(ChooseLanguage(c.Setting, c.Env), c.Want) << c.Setting;
}
