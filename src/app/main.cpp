// The program's entry: switches, single instance, then the window.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <cstdio>

#include "Controls.h"
#include "DataFolder.h"
#include "SignalCloser.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

const char* const Usage =
    "使い方: sorvenna [-canning] [-authoring]\n"
    "和音による絶対音感トレーニング。\n"
    "\n"
    "  -canning    テスト画面に「かんにんぐ」ボタンを表示する(大文字小文字は区別しない)\n"
    "  -authoring  メニューを作るページ(メニューの作成、メニュー補助、メニュー補助2)を\n"
    "              表示する(大文字小文字は区別しない)\n"
    "  --help      この説明を表示して終了する\n"
    "  --version   版を表示して終了する\n"
    "\n"
    "データ(menus.dat, records.dat, config.ini)の場所: $SORVENNA_DATA_DIR、\n"
    "なければ $XDG_DATA_HOME/sorvenna (通常は ~/.local/share/sorvenna)\n";

bool HasDisplay() {
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains("--help")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (arguments.contains("--version")) {
        std::printf("sorvenna %s\n", SORVENNA_VERSION);
        return 0;
    }

    const QString dataDir = DataFolder();
    const bool haveDir = QDir().mkpath(dataDir);
    TInstanceLock instance(dataDir);
    const TInstanceLock::TResult lock = haveDir ? instance.Acquire() : TInstanceLock::TResult::Failed;
    if (lock == TInstanceLock::TResult::Running) return 0;
    if (lock == TInstanceLock::TResult::Failed && haveDir)
        std::fprintf(stderr, "sorvenna: %s\n", instance.Error().toLocal8Bit().constData());
    if (!HasDisplay()) {
        std::fputs(
            "sorvenna: 画面がありません (DISPLAY も WAYLAND_DISPLAY も未設定)。デスクトップから起動してください。\n",
            stderr);
        return 1;
    }
    TSignalCloser::Install();

    QApplication app(argc, argv);
    QApplication::setApplicationName("sorvenna");
    QApplication::setApplicationVersion(SORVENNA_VERSION);
    QApplication::setDesktopFileName("sorvenna");
    QApplication::setFont(UiFont(11));
    if (!haveDir) {
        // Started from a desktop menu nobody reads stderr: say it in a box.
        QMessageBox::critical(nullptr, "Sorvenna",
                              QString("データフォルダー「%1」を作れません。\n"
                                      "SORVENNA_DATA_DIR で書き込める場所を指定してください。")
                                  .arg(dataDir));
        return 1;
    }
    if (lock == TInstanceLock::TResult::Failed) {
        QMessageBox box(QMessageBox::Critical, "Sorvenna", instance.Error());
        TSignalCloser closer(&box);  // a signal closes the box, and the program ends
        box.exec();
        return 1;
    }

    TForm1Options options;
    options.DataDir = dataDir;
    options.Arguments = arguments;
    TForm1 Form1(std::move(options));
    TSignalCloser closer(&Form1);
    Form1.show();
    return app.exec();
}
