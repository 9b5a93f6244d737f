// A conflict copy of 100,000 runs merged into a history of 100,000: what it
// costs the owner's thread (the window's), goal at most 50 ms, while the
// reading and the working out of the merge run on the stores' own thread.
// Two copies: one that shares half its runs with the history (two computers
// that met before), one that shares none. Measured per round in the owner's
// thread CPU time and in wall time: the look at the folder (CheckSync) and
// the merge's handover (FinishSync, the reading already done); beside it,
// for scale in the same process, the reading thread's wall time
// (counter owner_share = owner / reading).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "DataStores.h"
#include "made_up_history.h"

namespace {

namespace fs = std::filesystem;
using namespace bench_history;
constexpr int kRuns = 100'000;
const char* const kCopy = "records.sync-conflict-20261217-101010-ABCDEFG.dat";

// records.dat: runs 0 .. 99,999 of one history; the copies: 50,000 .. 149,999
// (half shared) and 100,000 .. 199,999 (none shared).
struct Files : ScratchFolder {
    Files() : ScratchFolder("bench_sync") {
        MtSeed(4357);
        TRecordManager mine, half, none;
        TDateTime date = EncodeDateTime({2026, 1, 3, 21, 5, 17, 0});
        for (int r = 0; r < 2 * kRuns; ++r) {
            const TTestRecord rec = MadeUpRun();
            date += 0.002;
            if (r < kRuns) mine.AddRecord(rec, date);
            if (r >= kRuns / 2 && r < kRuns * 3 / 2) half.AddRecord(rec, date);
            if (r >= kRuns) none.AddRecord(rec, date);
        }
        mine.SaveToFile((dir / "records.dat").string());
        half.SaveToFile((dir / "half.dat").string());
        none.SaveToFile((dir / "none.dat").string());
    }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

void BM_MergeCopy(benchmark::State& state, const char* copy) {
    const Files& f = TheFiles();
    const fs::path folder = f.dir / "learner";
    double owner = 0, ownerWall = 0, reading = 0, worst = 0;
    int32_t runs = 0, added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(f.dir / "records.dat", folder / "records.dat");
        fs::copy_file(f.dir / copy, folder / kCopy);
        auto stores = std::make_unique<TDataStores>(TDataStoresOptions{folder.string()});
        std::promise<void> read;
        stores->Post = [&read](std::function<void()>) { read.set_value(); };
        stores->SetOnSyncNews([&added](const TSyncNews& n) { added = n.Runs; });
        stores->Load();
        stores->Records();
        state.ResumeTiming();

        const auto wall0 = std::chrono::steady_clock::now();
        double cpu = ThreadSeconds();
        stores->CheckSync();
        cpu = ThreadSeconds() - cpu;
        const auto wall1 = std::chrono::steady_clock::now();
        read.get_future().wait();  // the reading thread, not the owner's
        const auto wall2 = std::chrono::steady_clock::now();
        double cpu2 = ThreadSeconds();
        stores->FinishSync();
        cpu += ThreadSeconds() - cpu2;
        const auto wall3 = std::chrono::steady_clock::now();

        state.PauseTiming();
        const double wall = std::chrono::duration<double>((wall1 - wall0) + (wall3 - wall2)).count();
        owner += cpu;
        ownerWall += wall;
        worst = std::max(worst, wall);
        reading += std::chrono::duration<double>(wall2 - wall1).count();
        runs = stores->Records().Count();
        stores->WaitForSaves(std::chrono::seconds(60));
        stores.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["owner_cpu_ms"] = owner / n * 1e3;
    state.counters["owner_wall_ms"] = ownerWall / n * 1e3;
    state.counters["owner_worst_ms"] = worst * 1e3;
    state.counters["reading_ms"] = reading / n * 1e3;
    state.counters["owner_share"] = ownerWall / reading;
    state.counters["runs"] = runs;
    state.counters["added"] = added;
}
BENCHMARK_CAPTURE(BM_MergeCopy, half_shared, "half.dat")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_MergeCopy, none_shared, "none.dat")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
