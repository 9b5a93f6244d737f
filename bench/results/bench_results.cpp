// The results page with a long history: 100,000 stored runs over 5 menus.
// Goals: the rebuild after a finished run (group numbers and the list's
// entries with each run's score), the table of every run of one group (table,
// grid texts, accuracy lines) and the chart's daily series each within 100 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "Cp932.h"
#include "DailySeries.h"
#include "DateTime.h"
#include "ScoreBoard.h"

namespace {

constexpr int kRuns = 100'000;

std::vector<TTrainingMenu> Menus() {
    const char* syllables[] = {"ド", "レ", "ミ", "ファ", "ソ", "ラ", "シ"};
    std::vector<TTrainingMenu> menus;
    // Menus of 6 to 30 chords; two of them share answers between voicings and
    // two share their title, as menus copied and edited by hand do.
    const int chords[] = {6, 12, 18, 24, 30};
    for (int k = 0; k < 5; ++k) {
        TTrainingMenu m;
        m.SetText(Utf8ToCp932(std::string(k < 2 ? "白鍵の和音" : "練習メニュー ") + std::to_string(k) +
                              "\r\n根音と転回形を聞き分ける"));
        m.SetLen(30);
        for (int i = 0; i < chords[k]; ++i) {
            const int root = 48 + (i * 5) % 24;
            const int answer = k >= 3 ? i / 2 : i;
            m.AddChord({root, root + 4, root + 7},
                       Utf8ToCp932(std::string(syllables[answer % 7]) + syllables[(answer + 2) % 7] +
                                   std::to_string(3 + answer / 7)));
        }
        menus.push_back(std::move(m));
    }
    return menus;
}

// 100,000 runs, about 100 a day for 1,000 days; of the menus of Menus(), or
// with only, all of that one.
void Fill(TRecordManager& m, int only = -1) {
    const std::vector<TTrainingMenu> menus = Menus();
    std::mt19937 rng(4357);
    TDateTime date = EncodeDateTime({2013, 2, 3, 21, 5, 17, 0});
    for (int r = 0; r < kRuns; ++r) {
        const TTrainingMenu& menu = menus[only >= 0 ? only : rng() % menus.size()];
        TTestRecord rec;
        rec.SetMenu(menu);
        const int32_t answers = menu.NumAnswers();
        for (int32_t q = 0; q < rec.NumRecords(); ++q)
            rec.SetAnswers(q, rng() % 4 ? rec.GetCorrectAnswers(q) : static_cast<int32_t>(rng() % answers));
        date += 0.01;
        m.AddRecord(rec, date);
    }
}

TRecordManager& History() {
    static TRecordManager manager;
    static const bool filled = (Fill(manager), true);
    (void)filled;
    return manager;
}

// Every run of the largest menu: the chart's worst case.
TRecordManager& OneMenuHistory() {
    static TRecordManager manager;
    static const bool filled = (Fill(manager, 4), true);
    (void)filled;
    return manager;
}

// What ManagerChange computes; the list makes line texts only as they are shown.
void BM_RebuildAfterRun(benchmark::State& state) {
    const TRecordManager& manager = History();
    for (auto _ : state) benchmark::DoNotOptimize(RunListEntries(manager));
}
BENCHMARK(BM_RebuildAfterRun)->Unit(benchmark::kMillisecond);

// Every line text at once, as a tool printing the whole list would.
void BM_AllListLines(benchmark::State& state) {
    const TRecordManager& manager = History();
    for (auto _ : state) benchmark::DoNotOptimize(RecordListLines(manager));
}
BENCHMARK(BM_AllListLines)->Unit(benchmark::kMillisecond);

void BM_GroupNumbersOnly(benchmark::State& state) {
    const TRecordManager& manager = History();
    for (auto _ : state) benchmark::DoNotOptimize(GroupNumbers(manager));
}
BENCHMARK(BM_GroupNumbersOnly)->Unit(benchmark::kMillisecond);

void BM_TableOfOneGroup(benchmark::State& state) {
    TRecordManager& manager = History();
    const std::vector<int32_t> groups = GroupNumbers(manager);
    std::vector<int32_t> selected;  // top of the list first, as the page walks it
    for (int32_t idx = manager.Count() - 1; idx >= 0; --idx)
        if (groups[idx] == 1) selected.push_back(idx);
    for (auto _ : state) {
        const ScoreTableResult r = ScoreTableFor(manager, selected);
        benchmark::DoNotOptimize(ScoreGrid(*r.menu, r.table));
        benchmark::DoNotOptimize(AccuracyLines(*r.menu, r.table));
    }
    state.counters["runs"] = static_cast<double>(selected.size());
}
BENCHMARK(BM_TableOfOneGroup)->Unit(benchmark::kMillisecond);

// The chart of the newest run's menu over all days, and over the last 30, as
// sorvenna-data daily makes it (comparing menus).
void BM_DailySeries(benchmark::State& state, TRecordManager& (*history)(), DailyRange range) {
    const TRecordManager& manager = history();
    const TTrainingMenu& menu = *manager.Records(manager.Count() - 1).Menu();
    const TDateTime today = manager.Dates(manager.Count() - 1);
    size_t days = 0;
    for (auto _ : state) {
        const DailySeries s = DailySeriesFor(manager, menu, range, today);
        days = s.days.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["days"] = static_cast<double>(days);
}
// As the page makes it: the group told by the run list's entries.
void BM_DailySeriesOfGroup(benchmark::State& state, TRecordManager& (*history)(), DailyRange range) {
    const TRecordManager& manager = history();
    const std::vector<RunListEntry> entries = RunListEntries(manager);
    const TDateTime today = manager.Dates(manager.Count() - 1);
    size_t days = 0;
    for (auto _ : state) {
        const DailySeries s = DailySeriesFor(manager, entries, 1, range, today);
        days = s.days.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["days"] = static_cast<double>(days);
}
BENCHMARK_CAPTURE(BM_DailySeriesOfGroup, five_menus_all, History, DailyRange::All)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DailySeriesOfGroup, one_menu_all, OneMenuHistory, DailyRange::All)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DailySeriesOfGroup, one_menu_7_days, OneMenuHistory, DailyRange::Week)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DailySeries, five_menus_all, History, DailyRange::All)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DailySeries, one_menu_all, OneMenuHistory, DailyRange::All)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DailySeries, one_menu_30_days, OneMenuHistory, DailyRange::Month)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
