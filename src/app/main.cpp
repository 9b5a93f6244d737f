// The program's entry: switches, single instance, then the window.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMessageBox>
#include <cstdio>

#include "Controls.h"
#include "DataFolder.h"
#include "Profiles.h"
#include "UiText.h"
#include "SignalCloser.h"
#include "Translation.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

const char* const Usage =
    QT_TRANSLATE_NOOP("main",
                      "使い方: sorvenna [-canning] [-authoring] [--profile NAME] [--minimized]\n"
                      "和音による絶対音感トレーニング。\n"
                      "\n"
                      "  -canning    テスト画面に「かんにんぐ」ボタンを表示する(大文字小文字は区別しない)\n"
                      "  -authoring  メニューを作るページ(メニューの作成、メニュー補助、メニュー補助2)を\n"
                      "              表示する(大文字小文字は区別しない)\n"
                      "  --profile NAME     学習者 NAME として始める (設定ページの「学習者」)\n"
                      "  --minimized        ウィンドウを最小化して起動し、練習の時刻の通知を待つ\n"
                      "                     (「ログイン時に起動して待つ」はこれで起動する)\n"
                      "  --help      この説明を表示して終了する\n"
                      "  --version   版を表示して終了する\n"
                      "\n"
                      "データ(menus.dat, records.dat, config.ini)の場所: $SORVENNA_DATA_DIR、\n"
                      "なければ $XDG_DATA_HOME/sorvenna (通常は ~/.local/share/sorvenna)\n");

bool HasDisplay() {
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Until a learner's setting is read, the desktop's language speaks.
    const TLanguage desktop = DesktopLanguage();
    if (arguments.contains("--help")) {
        std::fputs(TranslateEarly(desktop, "main", Usage).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (arguments.contains("--version")) {
        std::printf("sorvenna %s\n", SORVENNA_VERSION);
        return 0;
    }

    StartFontSetup();
    const QString dataDir = FromUtf8(DataFolder());
    const bool haveDir = QDir().mkpath(dataDir);
    TInstanceLock instance(dataDir);
    const TInstanceLock::TResult lock = haveDir ? instance.Acquire() : TInstanceLock::TResult::Failed;
    if (lock == TInstanceLock::TResult::Running) return 0;
    if (!HasDisplay()) {
        if (lock == TInstanceLock::TResult::Failed && haveDir)
            std::fprintf(stderr, "sorvenna: %s\n", instance.Error().toLocal8Bit().constData());
        const char* const noDisplay = QT_TRANSLATE_NOOP(
            "main",
            "sorvenna: 画面がありません (DISPLAY も WAYLAND_DISPLAY も未設定)。デスクトップから起動してください。\n");
        std::fputs(TranslateEarly(desktop, "main", noDisplay).toLocal8Bit().constData(), stderr);
        return 1;
    }
    TSignalCloser::Install();

    QApplication app(argc, argv);
    QApplication::setApplicationName("sorvenna");
    QApplication::setApplicationVersion(SORVENNA_VERSION);
    QApplication::setDesktopFileName("sorvenna");
    // The window sets the program's font once its learner is open, so that
    // the font configuration's reading overlaps that work; a box shown
    // before the window sets it here.
    auto boxFont = [] { QApplication::setFont(UiFont(11)); };
    UseLanguage(desktop);
    if (lock == TInstanceLock::TResult::Failed && haveDir)
        std::fprintf(stderr, "sorvenna: %s\n", instance.Error().toLocal8Bit().constData());
    if (!haveDir) {
        // Started from a desktop menu nobody reads stderr: say it in a box.
        boxFont();
        QMessageBox::critical(nullptr, "Sorvenna",
                              QCoreApplication::translate("main",
                                                          "データフォルダー「%1」を作れません。\n"
                                                          "SORVENNA_DATA_DIR で書き込める場所を指定してください。")
                                  .arg(dataDir));
        return 1;
    }
    if (lock == TInstanceLock::TResult::Failed) {
        boxFont();
        QMessageBox box(QMessageBox::Critical, "Sorvenna", instance.Error());
        TSignalCloser closer([&box] { box.reject(); });  // a signal closes the box, and the program ends
        box.exec();
        return 1;
    }

    TForm1Options options;
    options.DataDir = dataDir;
    if (const qsizetype at = arguments.indexOf("--profile"); at >= 0) {
        options.Profile = at + 1 < arguments.size() ? arguments[at + 1] : QString();
        try {
            ResolveProfileFolder(ToUtf8(dataDir), ToUtf8(options.Profile));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sorvenna: %s\n", e.what());
            boxFont();
            QMessageBox::critical(nullptr, "Sorvenna", QString::fromUtf8(e.what()));
            return 2;
        }
    }
    options.Arguments = arguments;
    // Before the window: boxes that its start-up shows must not hold off a
    // logout's SIGTERM either.
    TForm1* form = nullptr;
    TSignalCloser closer([&form] {
        TForm1::RequestExitBySignal();
        if (form) form->close();
    });
    TForm1 Form1(std::move(options));
    form = &Form1;
    if (TForm1::ExitRequested()) return 0;  // the destructor saves
    // Started at login: the window waits out of the way for the session times.
    if (arguments.contains("--minimized"))
        Form1.showMinimized();
    else
        Form1.show();
    return app.exec();
}
