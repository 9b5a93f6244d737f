// The practice record as a PDF, made on the window's thread when the user
// saves or prints it. Goal: a record of 4 weeks within 500 ms, a moment
// after a file dialog. Most of it is cutting the font down to the paper's
// characters; the reference beside it is the layout and PDF of the same
// paper in the installed font, which Qt would use without the cut (and
// whose text would not read back).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

#include "Course.h"
#include "ReportPdf.h"

namespace {

// 4 weeks of three course runs a day, one chord taken for another now and then.
const TPaper& Paper() {
    static const TPaper paper = [] {
        TRecordManager runs;
        TMenuManager menus;
        const auto step = CourseStepMenu(9);
        EnterCourseStep(menus, 9);
        const TDateTime first = EncodeDateTime({2024, 2, 5, 17, 0, 0, 0});
        for (int day = 0; day < 28; ++day)
            for (int run = 0; run < 3; ++run) {
                TTestRecord r;
                r.SetMenu(*step);
                for (int32_t q = 0; q < r.NumRecords(); ++q) {
                    r.SetCorrects(q, (q * 7 + day + run) % 9);
                    r.SetAnswers(q, q % 11 == day % 11 ? (q + 3) % 9 : r.GetCorrects(q));
                }
                runs.AddRecord(r, first + day + run * 0.01);
            }
        const TDateTime now = first + 28;
        return PracticeReportPaper(PracticeReport(runs, menus, "たろう", LastFourWeeks(now), now), TLanguage::Japanese,
                                   now);
    }();
    return paper;
}

void BM_ReportPdf(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PaperPdf(Paper()).size());
}

void BM_SamePaperInTheInstalledFont(benchmark::State& state) {
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QTextDocument document;
        document.setHtml(Paper().Html);
        QFont font("Noto Sans CJK JP");
        font.setPointSizeF(9.5);
        document.setDefaultFont(font);
        document.print(&writer);
        benchmark::DoNotOptimize(bytes.size());
    }
}

BENCHMARK(BM_SamePaperInTheInstalledFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
