// The results page's handlers on a long history (a plain timing program): a
// window on 100,000 stored runs over 5 menus, then the median of several
// calls of ManagerChange (what follows a finished run) and of UpdateRecords
// with every run of one group selected. Goal: each at most 100 ms.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

#include "Controls.h"
#include "PageControl.h"
#include "ScoreBoard.h"
#include "AuthoringPages.h"
#include "Cp932.h"
#include "ResultsPage.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "ProgressChart.h"
#include "Unit1.h"

namespace {

// Counts only the calling thread's CPU time, so work on other threads, such as the start-up load,
// stays out of the figure.
double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Stores the given number of runs over five menus of 6, 12, 18, 24 and 30 chords. The generator's
// seed is fixed, so each start of the program measures the same history.
void WriteHistory(const std::string& path, int runs) {
    std::vector<TTrainingMenu> menus;
    for (int k = 0; k < 5; ++k) {
        TTrainingMenu m;
        m.SetText(Utf8ToCp932("練習メニュー " + std::to_string(k)));
        m.SetLen(30);
        for (int i = 0; i < 6 + 6 * k; ++i)
            m.AddChord({48 + i, 52 + i, 55 + i}, Utf8ToCp932("和音" + std::to_string(i)));
        menus.push_back(std::move(m));
    }
    TRecordManager store;
    std::mt19937 rng(4357);
    TDateTime date = EncodeDateTime({2013, 2, 3, 21, 5, 17, 0});
    for (int r = 0; r < runs; ++r) {
        TTestRecord rec;
        rec.SetMenu(menus[rng() % menus.size()]);
        for (int32_t q = 0; q < rec.NumRecords(); ++q) rec.SetAnswers(q, rec.GetCorrectAnswers(q));
        // The date moves on before the run is stored. A step of 0.01 day is 14.4 minutes, so about
        // 100 runs fall on each day and 100,000 runs span about 1,000 days.
        store.AddRecord(rec, date += 0.01);
    }
    store.SaveToFile(path);
}

// Calls f seven times; after sorting, index 3 is the median and index 0 the fastest. Wall and CPU
// times are sorted apart, so the two medians printed may come from different calls.
template <class F>
void Report(const char* what, F f) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        const double c0 = ThreadCpuMs();
        f();
        cpu.push_back(ThreadCpuMs() - c0);
        wall.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-40s median %6.1f ms wall, %6.1f ms CPU (min %.1f / %.1f)\n", what, wall[3], cpu[3], wall[0], cpu[0]);
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SORVENNA_SOUNDFONT", "/nonexistent.sf2");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The file has to exist before the window does: the constructor of TForm1 starts the load only
    // if it finds records.dat.
    WriteHistory(dir.filePath("records.dat").toStdString(), 100'000);

    TForm1Options o;
    o.DataDir = dir.path();
    o.Seed = 1;
    o.ShowError = [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); };
    TForm1 w(std::move(o));
    w.show();
    w.PageControl1->setCurrentIndex(2);
    // The history is read on a worker thread at start-up; wait for it.
    w.Stores().Records();
    // Handles what start-up left in the queue, so that it is not charged to the first timed call.
    QApplication::processEvents();
    std::printf("runs: %d\n", w.Stores().Records().Count());

    Report("ManagerChange (100,000 runs)", [&] {
        w.ResultsPage->ManagerChange(&w.Stores().Records());
        // Repaints and other events the handler posts are handled within the timed call, so they
        // count too.
        QApplication::processEvents();
    });

    // The chart over every day of the newest run's menu.
    w.ResultsPage->Chart->RangeButtons->button(2)->click();
    std::printf("chart days: %zu\n", w.ResultsPage->Chart->Series().days.size());
    Report("ShowChart (all days of group 1)", [&] {
        w.ResultsPage->ShowChart();
        QApplication::processEvents();
    });

    const std::vector<int32_t> groups = GroupNumbers(w.Stores().Records());
    // The lines are gathered first and selected in one call, so the page reacts to one change of
    // selection instead of one per line.
    QItemSelection group1;
    int selected = 0;
    for (int line = 0; line < w.ResultsPage->ListBox2->model()->rowCount(); ++line)
        if (groups[RecordOfLine(w.Stores().Records().Count(), line)] == 1) {
            const QModelIndex i = w.ResultsPage->ListBox2->model()->index(line, 0);
            group1.select(i, i);
            ++selected;
        }
    w.ResultsPage->ListBox2->selectionModel()->select(group1, QItemSelectionModel::ClearAndSelect);
    char label[80];
    std::snprintf(label, sizeof label, "UpdateRecords (%d runs of group 1)", selected);
    Report(label, [&] {
        w.ResultsPage->UpdateRecords();
        QApplication::processEvents();
    });
    return 0;
}
