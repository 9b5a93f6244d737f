#include "PaperOutput.h"

#include <QGuiApplication>
#include <QSettings>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "ReportPdf.h"
#include "ToolTexts.h"

namespace {

// Qt's rich text and fonts need the application object, and no display:
// it is made only for the paper, offscreen.
bool Write(const std::function<TPaper()>& make, TLanguage language, const std::string& path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes go to stderr as they would, but for the missing runtime
    // folder: the offscreen platform has no use for one, and a command line
    // run from cron or ssh has none.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.startsWith("QStandardPaths: XDG_RUNTIME_DIR")) qt_message_output(type, context, message);
        });
    int argc = 1;
    char name[] = "sorvenna-data";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    bool written = false;
    try {
        SetPaperLanguage(language);
        const TPaper paper = make();
        SetToolLanguage(ToolLanguageOf());
        SavePaperPdf(paper, path);
        written = true;
    } catch (const std::exception& e) {
        SetToolLanguage(ToolLanguageOf());
        std::fprintf(stderr, "%s\n", Tr("{1}: cannot be written: {2}", {path, e.what()}).c_str());
    }
    qInstallMessageHandler(previous);
    return written;
}

}  // namespace

bool CanWritePdf() { return true; }

bool WriteReportPdf(const TPracticeReport& report, const std::string& learnerFolder, const std::string& path) {
    // The learner's own choice, as the window reads it before it makes any widget.
    const QSettings config(QString::fromStdString((std::filesystem::path(learnerFolder) / "config.ini").string()),
                           QSettings::IniFormat);
    const TLanguage language = ChooseLanguage(config.value("a/language", "auto").toString().toStdString());
    return Write([&] { return PracticeReportPaper(report, language, NowLocal()); }, language, path);
}

bool WriteClassPdf(const std::vector<TPupilRow>& rows, TDateTime now, const std::string& path) {
    const TLanguage language = ChooseLanguage("auto");
    return Write([&] { return ClassTablePaper(rows, language, now); }, language, path);
}
