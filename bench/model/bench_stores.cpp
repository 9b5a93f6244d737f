// The record store with a long history: 1,000, 10,000 and 100,000 stored runs
// of the default menu (30 questions each).
// Goals: loading takes at most 1.5 times what zlib alone needs to
// inflate the same file, saving at most 1.5 times zlib's level-6 deflate of the
// same bytes, both measured in the same run (counters `ratio`); AddRecord at
// 100,000 runs costs about one Clone, not a copy of the store; a finished run
// (BM_FinishRun: add, append to the image, hand to the background writer)
// holds up the window at most 50 ms. Peak memory of a process that loads the
// file is measured in a fresh child process.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BackgroundWriter.h"
#include "FileStream.h"
#include "RecordsImage.h"
#include "MTmain.h"
#include "uTrainer.h"

namespace {

namespace fs = std::filesystem;
// Thread CPU time: the machines running this are shared, and the ratios
// compare two pieces of work of this thread.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec));
    }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Swallows what is written: the save is measured without the disk.
class TNullStream : public TStream {
public:
    size_t Read(void*, size_t) override { return 0; }
    void Write(const void*, size_t count) override { FSize += count; }
    size_t FSize = 0;
};

fs::path TempDir() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "bench_stores-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A run of the default menu answered right about two times in three.
std::unique_ptr<TTestRecord> SomeRun() {
    auto rec = std::make_unique<TTestRecord>();
    rec->SetMenu(*CreateDefaultMenu());
    for (int32_t q = 0; q < rec->NumRecords(); ++q)
        rec->SetAnswers(q, MtRandomInt(3) ? rec->GetCorrectAnswers(q) : MtRandomInt(6));
    return rec;
}

struct History {
    fs::path file;
    std::vector<uint8_t> raw;  // the uncompressed content
};

const History& HistoryOf(int runs) {
    static std::map<int, History> cache;
    auto it = cache.find(runs);
    if (it != cache.end()) return it->second;
    MtSeed(4357);
    TRecordManager store;
    TDateTime date = EncodeDateTime({2013, 2, 3, 21, 5, 17, 0});
    for (int r = 0; r < runs; ++r) store.AddRecord(*SomeRun(), date += 0.01);
    History h;
    h.file = TempDir() / ("records-" + std::to_string(runs) + ".dat");
    store.SaveToFile(h.file.string());
    const std::vector<uint8_t> z = ReadAll(h.file);
    uLongf size = static_cast<uLongf>(runs) * 500 + 64;
    h.raw.resize(size);
    if (uncompress(h.raw.data(), &size, z.data(), z.size()) != Z_OK) std::abort();
    h.raw.resize(size);
    return cache.emplace(runs, std::move(h)).first->second;
}

// zlib alone: read the file and inflate it through a 64 KiB window.
uint64_t InflateFile(const fs::path& file) {
    const std::vector<uint8_t> in = ReadAll(file);
    z_stream z{};
    inflateInit2(&z, 15);
    static unsigned char out[64 * 1024];
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    uint64_t total = 0;
    int r;
    do {
        z.next_out = out;
        z.avail_out = sizeof out;
        r = inflate(&z, Z_NO_FLUSH);
        total += sizeof out - z.avail_out;
    } while (r == Z_OK);
    inflateEnd(&z);
    if (r != Z_STREAM_END) std::abort();
    return total;
}

// zlib alone: deflate the bytes at level 6 through a 64 KiB output window.
uint64_t DeflateBytes(const std::vector<uint8_t>& raw) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    static unsigned char out[64 * 1024];
    z.next_in = const_cast<uint8_t*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    uint64_t total = 0;
    int r;
    do {
        z.next_out = out;
        z.avail_out = sizeof out;
        r = deflate(&z, Z_FINISH);
        total += sizeof out - z.avail_out;
    } while (r == Z_OK);
    deflateEnd(&z);
    return total;
}

void Ratio(benchmark::State& state, const char* mine, double t1, const char* zlib, double t2) {
    const double n = static_cast<double>(state.iterations());
    state.counters[mine] = t1 / n * 1e3;
    state.counters[zlib] = t2 / n * 1e3;
    state.counters["ratio"] = t1 / t2;
}

void BM_Load(benchmark::State& state) {
    const History& h = HistoryOf(static_cast<int>(state.range(0)));
    double load = 0, inflate = 0;
    for (auto _ : state) {
        TRecordManager store;
        const auto t0 = Clock::now();
        store.LoadFromFile(h.file.string());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(InflateFile(h.file));
        const auto t2 = Clock::now();
        if (store.Count() != state.range(0)) state.SkipWithError("wrong count");
        load += Seconds(t1 - t0);
        inflate += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    Ratio(state, "load_ms", load, "inflate_ms", inflate);
}

void BM_Save(benchmark::State& state) {
    const History& h = HistoryOf(static_cast<int>(state.range(0)));
    TRecordManager store;
    store.LoadFromFile(h.file.string());
    double save = 0, deflate = 0;
    for (auto _ : state) {
        TNullStream sink;
        const auto t0 = Clock::now();
        store.SaveToZlibStream(sink);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(DeflateBytes(h.raw));
        const auto t2 = Clock::now();
        save += Seconds(t1 - t0);
        deflate += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    Ratio(state, "save_ms", save, "deflate_ms", deflate);
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(h.file)) / (1 << 20);
    state.counters["raw_MiB"] = static_cast<double>(h.raw.size()) / (1 << 20);
}

// The real thing, with the temporary file, fsync and rename.
void BM_SaveToFile(benchmark::State& state) {
    const History& h = HistoryOf(static_cast<int>(state.range(0)));
    TRecordManager store;
    store.LoadFromFile(h.file.string());
    const std::string out = (TempDir() / "save.dat").string();
    for (auto _ : state) store.SaveToFile(out);
}

// Peak resident memory of a fresh process that loads the file, and of one
// that loads an empty store (the program's own baseline). The child reports
// its own VmHWM: the rusage of a spawned child also counts the parent's
// memory from before the exec.
long VmHwmKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

long PeakKiBOfChild(const std::string& file) {
    const std::string command = fs::read_symlink("/proc/self/exe").string() + " --load-only=" + file;
    std::FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    long kib = -1;
    if (std::fscanf(child, "%ld", &kib) != 1) kib = -1;
    return pclose(child) == 0 ? kib : -1;
}

void BM_PeakMemory(benchmark::State& state) {
    const History& h = HistoryOf(static_cast<int>(state.range(0)));
    const History& empty = HistoryOf(0);
    long peak = 0, base = 0;
    for (auto _ : state) {
        peak = PeakKiBOfChild(h.file.string());
        base = PeakKiBOfChild(empty.file.string());
    }
    if (peak < 0 || base < 0) state.SkipWithError("child failed");
    state.counters["peak_MiB"] = peak / 1024.0;
    state.counters["empty_store_MiB"] = base / 1024.0;
    state.counters["per_run_KiB"] = static_cast<double>(peak - base) / static_cast<double>(state.range(0));
}

// AddRecord into a store of 100,000 runs next to one Clone of the same record.
void BM_AddRecordAt100k(benchmark::State& state) {
    const History& h = HistoryOf(100'000);
    TRecordManager store;
    store.LoadFromFile(h.file.string());
    const auto rec = SomeRun();
    // The clones are kept, as the store keeps its copies, so both sides
    // allocate and neither frees.
    std::vector<std::unique_ptr<TTestRecord>> clones;
    clones.reserve(static_cast<size_t>(state.max_iterations));
    double add = 0, clone = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        store.AddRecord(*rec);
        const auto t1 = Clock::now();
        clones.push_back(rec->Clone());
        const auto t2 = Clock::now();
        add += Seconds(t1 - t0);
        clone += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["add_us"] = add / n * 1e6;
    state.counters["clone_us"] = clone / n * 1e6;
    state.counters["ratio"] = add / clone;
}

// What a finished run costs the window's thread, at 1,000 / 10,000 / 100,000
// stored runs: add it to the store, append it to the records.dat image and
// hand a copy of the image to the background writer (wall time; the goal is
// at most 50 ms), against the full SaveToFile on the calling thread that a
// finished run used to cost (measured in the same iteration, after the
// writer is idle).
void BM_FinishRun(benchmark::State& state) {
    const History& h = HistoryOf(static_cast<int>(state.range(0)));
    TRecordManager store;
    store.LoadFromFile(h.file.string());
    TRecordsImage image(store);
    TBackgroundWriter writer([&](const std::string&, std::exception_ptr) { state.SkipWithError("save failed"); });
    const std::string out = (TempDir() / "finish.dat").string();
    const std::string ref = (TempDir() / "reference.dat").string();
    const auto rec = SomeRun();
    using Wall = std::chrono::steady_clock;
    double finish = 0, save = 0, worst = 0;
    for (auto _ : state) {
        const auto t0 = Wall::now();
        store.AddRecord(*rec);
        image.AppendFrom(store, store.Count() - 1);
        writer.Save(out, [snapshot = image](TStream& f) { snapshot.WriteFile(f); });
        const auto t1 = Wall::now();
        if (!writer.Wait(std::chrono::seconds(60))) state.SkipWithError("writer stuck");
        const auto t2 = Wall::now();
        store.SaveToFile(ref);
        const auto t3 = Wall::now();
        const double f = std::chrono::duration<double>(t1 - t0).count();
        finish += f;
        worst = std::max(worst, f);
        save += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(f);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["finish_ms"] = finish / n * 1e3;
    state.counters["worst_finish_ms"] = worst * 1e3;
    state.counters["full_save_ms"] = save / n * 1e3;
    state.counters["ratio"] = finish / save;
    if (ReadAll(out) != ReadAll(ref)) state.SkipWithError("the image's file differs from the store's");
}

}  // namespace

BENCHMARK(BM_FinishRun)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToFile)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRecordAt100k)->Iterations(20'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Child mode of BM_PeakMemory (and for profiling): load one file and end.
    if (argc == 2 && std::strncmp(argv[1], "--load-only=", 12) == 0) {
        TRecordManager store;
        store.LoadFromFile(argv[1] + 12);
        std::printf("%ld\n", VmHwmKiB());
        return 0;
    }
    // For profiling: --write-history=RUNS writes that history and prints its path.
    if (argc == 2 && std::strncmp(argv[1], "--write-history=", 16) == 0) {
        const fs::path& file = HistoryOf(std::atoi(argv[1] + 16)).file;
        const fs::path kept = fs::temp_directory_path() / file.filename();
        fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
        fs::remove_all(TempDir());
        std::printf("%s\n", kept.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(TempDir());
    return 0;
}
