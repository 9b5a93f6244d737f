// The window in English and in Japanese: the desktop's language and the
// learner's setting decide, before any widget is made. Offscreen, real files.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>
#include <map>

#include "KeyButton.h"
#include "LayoutCheck.h"
#include "PageControl.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "Unit1.h"
#include "window_rig.h"

namespace {

using TEnv = std::map<std::string, std::string>;

// Any kana or kanji: an English text must hold none (names from the data aside).
const QRegularExpression kJapanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));

// The Japanese text is both what is shown in Japanese and the key Tr looks up for the English one.
const char* const kLanguageNote = "次に起動したときから、この言語で表示します。";

// The name it searches by is translated too, so this works only once a window has been started and
// its language chosen.
QComboBox* LanguageBox(TForm1& w) { return Find<QComboBox>(w.SettingsPage, Tr("TSettingsPage", "表示言語")); }

// A window with the authoring pages shown, in the language the desktop's
// environment (and the learner's setting, when given) chooses, its history read.
struct Fixture : TWindowRig {
    // No setting goes in as an invalid QVariant, which keeps it apart from a setting that is an
    // empty string.
    explicit Fixture(const QString& languageSetting = {})
        : TWindowRig({{"a/language", languageSetting.isEmpty() ? QVariant() : QVariant(languageSetting)}}) {}
    TForm1& Start(TEnv env) {
        // Answers from the given map alone, and a name not in it counts as unset, so the LANG of
        // the machine running the test does not come through here. It holds its own copy of the
        // map and stays valid after Start returns.
        auto environment = [env](const std::string& name) -> std::optional<std::string> {
            const auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        // Named in full because this Start hides the rig's.
        TForm1& w = TWindowRig::Start({.Arguments = {"-authoring"}, .Environment = environment});
        w.Stores().Records();
        QApplication::processEvents();
        return w;
    }
    QStringList Tabs() const {
        QStringList tabs;
        // Six tabs, the authoring pages included.
        for (int i = 0; i < 6; ++i) tabs << form->PageControl1->tabBar()->tabText(i);
        return tabs;
    }
};

}  // namespace

// Each test starts a real window under a made-up environment and reads the language off its texts.
// Widgets are found by names passed through Tr, or by both wordings where the wording itself is
// under test.
class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void pagesFollowTheDesktop_data();
    void pagesFollowTheDesktop();
    void theSettingOverridesTheDesktop_data();
    void theSettingOverridesTheDesktop();
    void choosingALanguageIsKeptForTheNextStart();
    void answerNamesGetLetterNamesInEnglish();
    void englishLayoutsShowEveryControl();
};

// Together the rows give the rule: English only for an English locale, Japanese for everything
// else. LANGUAGE goes before LANG, so en:ja over ja_JP gives English, but it is ignored when LANG
// is C.
void TestLanguage::pagesFollowTheDesktop_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("english");
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "" << true;
    QTest::newRow("en_GB") << "en_GB.UTF-8"
                           << "" << true;
    QTest::newRow("ja_JP") << "ja_JP.UTF-8"
                           << "" << false;
    QTest::newRow("C") << "C"
                       << "" << false;
    // An empty string here means the variable is left out of the environment, not set to nothing.
    QTest::newRow("unset") << ""
                           << "" << false;
    QTest::newRow("de_DE") << "de_DE.UTF-8"
                           << "" << false;
    QTest::newRow("LANGUAGE first") << "ja_JP.UTF-8"
                                    << "en:ja" << true;
    QTest::newRow("LANGUAGE not under C") << "C"
                                          << "en" << false;
}

void TestLanguage::pagesFollowTheDesktop() {
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(bool, english);
    Fixture f;
    // A damaged menus file: a message box with the model's reason in it.
    {
        // Written before the window starts, and closed at the end of this block so that the bytes
        // are in the file when the window reads it.
        QFile bad(f.File("menus.dat"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a menus file");
    }
    TEnv env;
    if (!lang.isEmpty()) env["LANG"] = lang.toStdString();
    if (!language.isEmpty()) env["LANGUAGE"] = language.toStdString();
    TForm1& w = f.Start(env);

    QCOMPARE(f.Tabs(),
             english ? QStringList({"Settings", "Test", "Results", "Make menus", "Menu helper", "Menu helper 2"})
                     : QStringList({"設定", "テスト", "成績", "メニューの作成", "メニュー補助", "メニュー補助2"}));
    // The buttons by the texts they show.
    QVERIFY(Find<QPushButton>(w.SettingsPage, english ? "Change" : "変更"));
    // The pointer is kept because the button's text changes once the run starts, and a search for
    // the old text would no longer find it.
    auto* start = Find<QPushButton>(w.TestPage, english ? "Start" : "スタート");
    QVERIFY(Find<QPushButton>(w.TestPage, english ? "Pitch test" : "単音テスト"));
    // Texts made below the window: a General MIDI name and the results page's hint.
    QCOMPARE(Find<QLabel>(w.SettingsPage, Tr("TSettingsPage", "音色の名前"))->text(),
             english ? "Acoustic Grand Piano" : "アコースティック・グランドピアノ");
    // The results page is not the open tab, so the label is not visible on screen. isVisibleTo
    // asks whether it would be if its page were.
    QVERIFY(Find<QLabel>(w.ResultsPage, english ? "Select runs to see the score table" : "記録を選ぶと成績表が出ます")
                ->isVisibleTo(w.ResultsPage));

    // The error box, whole: the window's sentence and the model's reason.
    QCOMPARE(f.errors.size(), 1);
    const QString error = f.errors[0];
    QVERIFY2(error.contains(english ? "could not be read" : "を読み込めませんでした"), qPrintable(error));
    // Catches a reason left in Japanese inside an otherwise English sentence.
    if (english) QVERIFY2(!error.contains(kJapanese), qPrintable(error));

    // A notice: a page change refused during a run.
    w.PageControl1->setCurrentIndex(1);
    Find<QListWidget>(w.TestPage, Tr("TTestPage", "メニュー"))->setCurrentRow(0);
    f.Click(start);
    QCOMPARE(start->text(), english ? "Stop" : "中止");
    QTabBar* bar = w.PageControl1->tabBar();
    // A click on the third tab, as a user would change pages; the window must stay on the test
    // page at index 1.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(w.PageControl1->currentIndex(), 1);
    const QString notice = Find<QLabel>(w.TestPage, Tr("TTestPage", "お知らせ"))->text();
    QCOMPARE(notice, english ? "Other pages cannot be opened during a test. Stop it with “Stop” first."
                             : "テスト中はほかのページに移れません。「中止」で止めてから移ってください。");
}

// The combo's rows are 0 for following the desktop, 1 for Japanese and 2 for English.
void TestLanguage::theSettingOverridesTheDesktop_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("shown");  // the combo's row
    QTest::newRow("ja on an English desktop") << "ja"
                                              << "en_US.UTF-8" << false << 1;
    QTest::newRow("en under C") << "en"
                                << "C" << true << 2;
    QTest::newRow("en on a Japanese desktop") << "en"
                                              << "ja_JP.UTF-8" << true << 2;
    QTest::newRow("auto follows") << "auto"
                                  << "en_GB.UTF-8" << true << 0;
    // An unknown value falls back to the desktop's language, here Japanese, and the combo shows
    // row 0.
    QTest::newRow("unknown is auto") << "fr"
                                     << "ja_JP.UTF-8" << false << 0;
}

void TestLanguage::theSettingOverridesTheDesktop() {
    QFETCH(QString, setting);
    QFETCH(QString, lang);
    QFETCH(bool, english);
    QFETCH(int, shown);
    Fixture f(setting);
    TForm1& w = f.Start({{"LANG", lang.toStdString()}});
    // The first tab's text is enough to tell which language was chosen.
    QCOMPARE(f.Tabs()[0], english ? "Settings" : "設定");
    QCOMPARE(LanguageBox(w)->currentIndex(), shown);
    // The window already shows the chosen language, so the note about the next start stays hidden.
    QVERIFY(!Find<QLabel>(w.SettingsPage, Tr("TSettingsPage", kLanguageNote))->isVisibleTo(w.SettingsPage));
}

void TestLanguage::choosingALanguageIsKeptForTheNextStart() {
    Fixture f;
    {
        TForm1& w = f.Start({{"LANG", "C"}});
        QComboBox* box = LanguageBox(w);
        auto* note = Find<QLabel>(w.SettingsPage, kLanguageNote);  // Japanese, as shown under C
        QCOMPARE(box->itemText(2), "English");
        // The setting changes from automatic to Japanese, but the language on screen does not, so
        // no note appears.
        box->setCurrentIndex(1);  // Japanese, as shown: nothing to wait for
        QVERIFY(!note->isVisibleTo(w.SettingsPage));
        box->setCurrentIndex(2);
        QVERIFY(note->isVisibleTo(w.SettingsPage));
        // The choice is in config.ini while the window is still open, not only after it closes.
        QCOMPARE(QSettings(f.File("config.ini"), QSettings::IniFormat).value("a/language").toString(), "en");
        // Ends the first window, and its widgets with it, but keeps the data folder for the second
        // start.
        f.form.reset();
    }
    // The desktop is still C, which alone would give Japanese, so English can only come from the
    // kept setting.
    TForm1& again = f.Start({{"LANG", "C"}});
    QCOMPARE(f.Tabs()[0], "Settings");
    QCOMPARE(LanguageBox(again)->currentIndex(), 2);
    LanguageBox(again)->setCurrentIndex(0);
    // Going back to automatic is stored as a word of its own.
    QCOMPARE(QSettings(f.File("config.ini"), QSettings::IniFormat).value("a/language").toString(), "auto");
}

// Answer names are the menu's data and stay as stored in both languages. English adds a reading in
// letter names beside them.
void TestLanguage::answerNamesGetLetterNamesInEnglish() {
    for (const bool english : {true, false}) {
        Fixture f;
        TForm1& w = f.Start({{"LANG", english ? "en_US.UTF-8" : "ja_JP.UTF-8"}});
        w.PageControl1->setCurrentIndex(1);
        Find<QListWidget>(w.TestPage, Tr("TTestPage", "メニュー"))->setCurrentRow(0);
        QApplication::processEvents();
        // Guards the access to the first key below.
        QVERIFY(!f.Keys().isEmpty());
        // The default menu: ドミソ4 and the rest, named as stored.
        TKeyButton* first = f.Keys()[0];
        QCOMPARE(first->text(), "ドミソ4");
        // The octave number is not part of the reading: ドミソ4 reads C-E-G. In Japanese there is
        // none.
        QCOMPARE(first->Reading(), english ? "C-E-G" : "");
        // Holds for every key: all have a reading in English, none in Japanese.
        for (TKeyButton* key : f.Keys()) QCOMPARE(key->Reading().isEmpty(), !english);
    }
}

// Longer English texts must still fit: every page at the window's minimum size.
void TestLanguage::englishLayoutsShowEveryControl() {
    Fixture f;
    TForm1& w = f.Start({{"LANG", "en_US.UTF-8"}});
    w.resize(300, 200);  // the window keeps its minimum
    QApplication::processEvents();
    // Each page is opened in turn and given its events first, so that it is laid out at this size
    // before it is measured.
    for (int tab : {0, 1, 2, 3, 4, 5}) {
        w.PageControl1->setCurrentIndex(tab);
        QApplication::processEvents();
        const QStringList problems = LayoutCheck::Problems(w.PageControl1->widget(tab));
        // Pages count from 0 in the message, as in the tab bar, and every problem on the page is
        // listed at once.
        QVERIFY2(problems.isEmpty(), qPrintable(QString("page %1: ").arg(tab) + problems.join("\n")));
    }
}

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
