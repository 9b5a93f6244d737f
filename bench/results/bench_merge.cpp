// sorvenna-data merge with two long histories: two files of 100,000 runs of
// the default menu (30 questions each) that share half their runs, as the
// histories of two computers do after a copy from one to the other.
// Measured: the merge in memory, and the whole command's work (load both,
// merge, save) against what it cannot avoid, loading both and saving the
// result (counter `ratio`, goal ≤ 1.5), both in thread CPU time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "DataMerge.h"
#include "made_up_history.h"

namespace {

namespace fs = std::filesystem;
using namespace bench_history;
constexpr int kRuns = 100'000;

struct Files : ScratchFolder {
    fs::path a, b, out;
    Files() : ScratchFolder("bench_merge") {
        a = dir / "records-a.dat";
        b = dir / "records-b.dat";
        out = dir / "records-out.dat";
        // Runs 0 .. 149,999 of one history: A holds the first 100,000, B the last.
        MtSeed(4357);
        TRecordManager first, second;
        TDateTime date = EncodeDateTime({2013, 2, 3, 21, 5, 17, 0});
        for (int r = 0; r < kRuns * 3 / 2; ++r) {
            const TTestRecord rec = MadeUpRun();
            date += 0.01;
            if (r < kRuns) first.AddRecord(rec, date);
            if (r >= kRuns / 2) second.AddRecord(rec, date);
        }
        first.SaveToFile(a.string());
        second.SaveToFile(b.string());
    }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

void BM_MergeInMemory(benchmark::State& state) {
    const Files& f = TheFiles();
    TRecordManager a, b;
    a.LoadFromFile(f.a.string());
    b.LoadFromFile(f.b.string());
    MergeCounts counts;
    for (auto _ : state) {
        TRecordManager out;
        counts = MergeRecords(a, b, out);
        benchmark::DoNotOptimize(out.Count());
    }
    state.counters["runs"] = static_cast<double>(counts.fromA + counts.fromB);
    state.counters["duplicates"] = static_cast<double>(counts.duplicates);
}
BENCHMARK(BM_MergeInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the command does, and its floor: loading both files and saving.
void BM_MergeFiles(benchmark::State& state) {
    const Files& f = TheFiles();
    TRecordManager merged;  // the result, made once for the floor's save
    {
        TRecordManager a, b;
        a.LoadFromFile(f.a.string());
        b.LoadFromFile(f.b.string());
        MergeRecords(a, b, merged);
    }
    double merge = 0, floor = 0;
    for (auto _ : state) {
        double t0 = ThreadSeconds();
        {
            TRecordManager a, b, out;
            a.LoadFromFile(f.a.string());
            b.LoadFromFile(f.b.string());
            MergeRecords(a, b, out);
            out.SaveToFile(f.out.string());
        }
        merge += ThreadSeconds() - t0;
        state.PauseTiming();
        t0 = ThreadSeconds();
        {
            TRecordManager a, b;
            a.LoadFromFile(f.a.string());
            b.LoadFromFile(f.b.string());
            merged.SaveToFile(f.out.string());
        }
        floor += ThreadSeconds() - t0;
        state.ResumeTiming();
    }
    state.counters["ratio"] = merge / floor;
    state.counters["merge_s"] = merge / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MergeFiles)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
