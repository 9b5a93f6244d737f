// The teacher's papers as PDF files, read back with poppler as a teacher's
// viewer reads them: their text (pdftotext), fonts (pdffonts) and pages
// (pdfinfo). The pages are also drawn as pictures (pdftoppm) into
// $SORVENNA_PAPER_PICTURES when it is set, to be looked at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>

#include "PracticeReport.h"
#include "ReportPdf.h"
#include "Translation.h"
#include "report_history.h"

namespace {

using namespace report_history;

QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text with every run of blanks made one: table cells stand apart by
// as much room as the layout leaves.
QString TextOf(const QString& pdf) {
    return Output("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).replace(QRegularExpression("[ \\t]+"), " ");
}

// Code points that look like the ideographs and kana written but are not
// them: radicals, compatibility ideographs, the hyphenation point, control
// characters. A reader that searched for 高 would not find ⾼.
QStringList LookAlikes(const QString& text) {
    QStringList found;
    for (char32_t c : text.toUcs4()) {
        const bool lookAlike = (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF) || c == 0x2027 ||
                               (c < 0x20 && c != '\n' && c != '\f');
        if (lookAlike) found << QString("U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0')).toUpper();
    }
    return found;
}

class Papers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MakeHistory(runs, menus);
    }
    void TearDown() override { UseLanguage(TLanguage::Japanese); }

    // Writes the paper, checks what every paper must be, and gives its text.
    QString Written(const TPaper& paper, const QString& name, int pages) {
        const QString pdf = dir.filePath(name + ".pdf");
        SavePaperPdf(paper, pdf.toStdString());
        const QString info = Output("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:.*\\(A4\\)"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages: +%1\\n").arg(pages)))) << info.toStdString();
        // Every font is the cut-down one, embedded: nothing of the text comes
        // from a font whose glyphs other code points share.
        const QStringList fonts = Output("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
        EXPECT_FALSE(fonts.isEmpty());
        for (const QString& font : fonts) {
            EXPECT_TRUE(font.contains("SorvennaReport")) << font.toStdString();
            EXPECT_TRUE(font.contains(QRegularExpression(" yes +(yes|no) +yes "))) << font.toStdString();
        }
        if (const char* pictures = std::getenv("SORVENNA_PAPER_PICTURES"))
            Output("pdftoppm", {"-r", "70", "-png", pdf, QString(pictures) + "/" + name});
        const QString text = TextOf(pdf);
        EXPECT_EQ(LookAlikes(text), QStringList()) << text.toStdString();
        return text;
    }

    QTemporaryDir dir;
    TRecordManager runs;
    TMenuManager menus;
};

TEST_F(Papers, PracticeRecordReadsBackInJapanese) {
    const TPracticeReport r = PracticeReport(runs, menus, "たろう", {Day(2, 27), Day(3, 2)}, At(3, 2, 12, 0));
    const QString text = Written(PracticeReportPaper(r, TLanguage::Japanese, At(3, 2, 12, 30)), "record-ja", 2);
    for (const char* line : {
             "練習記録 — たろう",
             "期間: 2024-02-27 〜 2024-03-02（5日）",
             "作成: 2024/03/02 12:30:00",
             "4 段階目: 和音コース 4（赤・黄・青・黒）",
             "始めてから 5日（14日以上で次へ）",
             // The calendar strip: the month's end, the 28th without a run.
             "2/27 28 29 3/1 2",
             // One row a day, the day without practice too.
             "2024-02-27 (火) 1 25 88% ラドファ3 ×2、ドミソ4 ×1",
             "2024-02-28 (水) 0 0 —",
             "2024-02-29 (木) 1 25 96% シレソ3 ×1",
             "2024-03-01 (金) 1 36 89%",
             "2024-03-02 (土) 1 25 100%",
             // Accuracy per chord.
             "ドミソ4 20 19 95%",
             "ラドファ3 19 17 89%",
             // The confusions with their kinds, and the far share.
             "遠い取り違えは間違いの 75%（4回中 3回）",
             "ラドファ3 シレソ3 3 遠い（高低で聞いている）",
             "ドミソ4 ドファラ4 1 近い",
             // The pitch test's three figures.
             "2024/03/01 10:00:00 音名の正答率 88.9 %（偶然なら 8.3 %）",
             "±1半音以内 100.0 %（偶然なら 25.0 %）",
             "平均のずれ 0.11 半音（偶然なら 3.0 半音）",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
}

TEST_F(Papers, PracticeRecordReadsBackInEnglish) {
    UseLanguage(TLanguage::English);
    const TPracticeReport r = PracticeReport(runs, menus, "Taro", {Day(2, 27), Day(3, 2)}, At(3, 2, 12, 0));
    const QString text = Written(PracticeReportPaper(r, TLanguage::English, At(3, 2, 12, 30)), "record-en", 2);
    for (const char* line : {
             "Practice record — Taro",
             "2024-02-28 (Wed) 0 0 —",
             "ラドファ3 (A-C-F) シレソ3 (B-D-G) 3 far (hearing high and low)",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("練習記録"))) << text.toStdString();
}

TEST_F(Papers, ClassTableOnOnePage) {
    TRecordManager none;
    TMenuManager noMenus;
    const std::vector<TPupilRow> rows = {PupilRow(runs, menus, "たろう", At(3, 3, 20, 0)),
                                         PupilRow(none, noMenus, "はな", At(3, 3, 20, 0))};
    const QString text = Written(ClassTablePaper(rows, TLanguage::Japanese, At(3, 3, 20, 0)), "class-ja", 1);
    EXPECT_TRUE(text.contains(QString::fromUtf8("たろう 2024-03-03 6 6 4 4 6 ラドファ3 96% 60% 89%")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("はな 0 0 0 — — —"))) << text.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
