#pragma once
// What the benchmarks over long histories share: a scratch folder, runs made
// up as a learner answers, and the calling thread's CPU time.
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "MTmain.h"
#include "uTrainer.h"

namespace bench_history {

// A new folder under the temporary folder, removed with the object.
struct ScratchFolder {
    std::filesystem::path dir;
    explicit ScratchFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// A run of the default menu, two answers in three right (MtRandom: seed it
// for the same history every time).
inline TTestRecord MadeUpRun() {
    TTestRecord rec;
    rec.SetMenu(*CreateDefaultMenu());
    for (int32_t q = 0; q < rec.NumRecords(); ++q)
        rec.SetAnswers(q, MtRandomInt(3) ? rec.GetCorrectAnswers(q) : MtRandomInt(6));
    return rec;
}

inline double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

}  // namespace bench_history
