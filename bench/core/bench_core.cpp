// The test page's course figures with a long history: 100,000 stored runs, a
// third of them on course steps. Goal: after a finished run the gate of the
// step in use, the weights of a weighted draw and today's count each within
// 100 ms, as the results page's rebuild; the same for the results page's far
// line (the last 7 days' mistakes), a practice record's figures of 4 weeks
// and a pupil's row of the teacher's table. For scale on a shared machine, a
// plain pass that reads every stored answer runs alongside: each figure should
// stay well below it, since each reads only its menu's runs or today's.
#include <benchmark/benchmark.h>

#include <random>

#include "Course.h"
#include "Confusions.h"
#include "CourseGate.h"
#include "PracticeReport.h"
#include "TodayCount.h"
#include "WeightedDraw.h"

namespace {

constexpr int kRuns = 100'000;
constexpr int32_t kStep = 7;

const TRecordManager& History() {
    static TRecordManager manager;
    static const bool filled = [] {
        std::vector<std::unique_ptr<TTrainingMenu>> menus;
        menus.push_back(CreateDefaultMenu());
        for (int32_t step = kCourseFirstStep; step <= 9; ++step) menus.push_back(CourseStepMenu(step));
        std::mt19937 rng(4357);
        TDateTime date = EncodeDateTime({2024, 1, 1, 8, 0, 0, 0});
        for (int r = 0; r < kRuns; ++r) {
            // Two of three runs on other menus, the rest spread over the steps.
            const TTrainingMenu& menu = rng() % 3 ? *menus[0] : *menus[rng() % menus.size()];
            TTestRecord rec;
            rec.SetMenu(menu);
            for (int32_t q = 0; q < rec.NumRecords(); ++q)
                rec.SetAnswers(q,
                               rng() % 10 ? rec.GetCorrectAnswers(q) : static_cast<int32_t>(rng() % menu.NumAnswers()));
            date += 0.01;
            manager.AddRecord(rec, date);
        }
        return true;
    }();
    (void)filled;
    return manager;
}

TDateTime Now() { return History().Dates(History().Count() - 1) + 0.001; }

void BM_ReadEveryAnswer(benchmark::State& state) {
    const TRecordManager& h = History();
    for (auto _ : state) {
        int64_t right = 0;
        for (int32_t i = 0; i < h.Count(); ++i) {
            const TTestRecord& r = h.Records(i);
            for (int32_t q = 0; q < r.NumRecords(); ++q) right += r.GetAnswers(q) == r.GetCorrects(q);
        }
        benchmark::DoNotOptimize(right);
    }
}

void BM_CourseGate(benchmark::State& state) {
    const TRecordManager& h = History();
    for (auto _ : state) benchmark::DoNotOptimize(CourseGate(h, kStep, Now()));
}

void BM_ConfusionWeights(benchmark::State& state) {
    const TRecordManager& h = History();
    const auto menu = CourseStepMenu(kStep);
    for (auto _ : state) benchmark::DoNotOptimize(ConfusionWeights(*menu, h, Now()));
}

void BM_TodayCount(benchmark::State& state) {
    const TRecordManager& h = History();
    for (auto _ : state) benchmark::DoNotOptimize(TodayCount(h, Now()));
}

void BM_FarLine(benchmark::State& state) {
    const TRecordManager& h = History();
    for (auto _ : state) benchmark::DoNotOptimize(RecentMistakeShare(h, Now(), kFarWarningDays));
}

void BM_PracticeReportOfFourWeeks(benchmark::State& state) {
    const TRecordManager& h = History();
    TMenuManager menus;
    for (auto _ : state)
        benchmark::DoNotOptimize(PracticeReport(h, menus, "learner", LastFourWeeks(Now()), Now()).Days.size());
}

void BM_PupilRow(benchmark::State& state) {
    const TRecordManager& h = History();
    TMenuManager menus;
    for (auto _ : state) benchmark::DoNotOptimize(PupilRow(h, menus, "learner", Now()).Runs7);
}

BENCHMARK(BM_ReadEveryAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CourseGate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfusionWeights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TodayCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PracticeReportOfFourWeeks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PupilRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
