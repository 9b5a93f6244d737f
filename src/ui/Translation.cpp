/*
 * Switches the program's texts between Japanese, the language of the sources, and English by
 * replacing the installed translators. UseLanguage records its choice in InUse, which the
 * answer-name helpers read to decide whether letter names are wanted. TranslateEarly shares none
 * of that state, so it can run before UseLanguage.
 */
#include "Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "SolfegeNames.h"
#include "Texts.h"
#include "UiText.h"

namespace {

const char* const kEnglishFile = ":/i18n/sorvenna_en.qm";

TLanguage InUse = TLanguage::Japanese;
std::unique_ptr<QTranslator> ProgramTexts;
// Also marks that UseLanguage has run: InUse starts as Japanese, so a first call for Japanese is
// told from a repeat only by this being null. English therefore gets an object too, left unloaded.
std::unique_ptr<QTranslator> QtTexts;

// Looks the text up at each call, so it follows whichever translators are installed then.
std::string TranslateBelowTheWindow(const char* context, const char* source) {
    return ToUtf8(QCoreApplication::translate(context, source));
}

// The application does not own installed translators; null, as on the first switch, is accepted.
void Drop(std::unique_ptr<QTranslator>& t) {
    if (t) QCoreApplication::removeTranslator(t.get());
    t.reset();
}

}  // namespace

void UseLanguage(TLanguage language) {
    // main() sets the desktop's language and the window the learner's: mostly the same one.
    if (QtTexts && language == InUse) return;
    Drop(ProgramTexts);
    Drop(QtTexts);
    QtTexts = std::make_unique<QTranslator>();
    // Qt's own texts are English as built; only Japanese needs its file.
    if (language == TLanguage::Japanese && QtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(QtTexts.get());
    if (language == TLanguage::English) {
        ProgramTexts = std::make_unique<QTranslator>();
        // Built into the program: a missing file would be a broken build.
        if (!ProgramTexts->load(kEnglishFile)) qFatal("the English translation %s is missing", kEnglishFile);
        QCoreApplication::installTranslator(ProgramTexts.get());
    }
    SetTextTranslator(&TranslateBelowTheWindow);
    InUse = language;
}

TLanguage LanguageInUse() { return InUse; }

QString TranslateEarly(TLanguage language, const char* context, const char* source) {
    if (language == TLanguage::English) {
        QTranslator t;
        if (t.load(kEnglishFile)) {
            const QString text = t.translate(context, source);
            // An entry the translation lacks comes back empty and falls through to the source
            // text.
            if (!text.isEmpty()) return text;
        }
    }
    return QString::fromUtf8(source);
}

QString AnswerNameText(const QString& name) {
    if (InUse != TLanguage::English) return name;
    return FromUtf8(WithLetterNames(ToUtf8(name)));
}

// Empty means there is no line to show under the name.
QString LetterNamesOf(const QString& name) {
    if (InUse != TLanguage::English) return QString();
    return FromUtf8(LetterNames(ToUtf8(name)));
}
