// Every key in tune, per Debian soundfont: how far its piano's keys 36-96 are
// from equal temperament before and after correction (at 440 and 442 Hz),
// how long the first measuring takes (and a start that finds it kept), and
// the memory with the synth open: this process's (the synth and little
// else) and, with a private PulseAudio server, the program's own.
//   bench_key_tuning [--no-program]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Fundamental.h"
#include "KeyTuning.h"
#include "PulseServer.h"
#include "SynthPort.h"

extern char** environ;
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

long RssKb(pid_t pid = 0) {
    std::ifstream f(pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double Seconds(steady_clock::time_point from) { return duration<double>(steady_clock::now() - from).count(); }

// The worst deviation over keys 36-96 of what the synth plays at a4, by the
// measuring's own analysis.
double WorstPlayed(TSynthPortService& synth, double a4) {
    synth.SetReferencePitch(a4);
    const int lead = int(kMeasureLeadSeconds * 48000), frames = int(kMeasureSeconds * 48000);
    std::vector<float> l(size_t(lead + frames)), r(l.size()), mono(static_cast<size_t>(frames));
    double worst = 0;
    for (int key = 36; key <= 96; ++key) {
        synth.Send(0x90 | uint32_t(key) << 8 | 127u << 16);
        synth.Render(l.data(), r.data(), lead + frames);
        synth.Send(0xB0 | 120u << 8);
        for (int i = 0; i < frames; ++i) mono[size_t(i)] = 0.5f * (l[size_t(lead + i)] + r[size_t(lead + i)]);
        const double want = a4 * std::exp2((key - 69) / 12.0);
        if (const auto hz = FundamentalHz(mono.data(), mono.size(), 48000, want))
            worst = std::max(worst, std::fabs(CentsBetween(*hz, want)));
    }
    return worst;
}

// One soundfont, in a process of its own so that its memory is its own.
void Measure(const std::string& name, const std::string& font, const std::string& cache) {
    const long base = RssKb();
    TSynthOptions o;
    o.AudioOutput = false;
    o.SoundFont = font;
    o.TuningCache = cache;
    auto first = steady_clock::now();
    TSynthPortService synth(o);
    std::string reason;
    if (!synth.Open(0, reason) || !synth.WaitUntilReady(0, minutes(5))) {
        std::printf("%-24s failed: %s\n", name.c_str(), reason.c_str());
        return;
    }
    const double firstSeconds = Seconds(first);
    const long open = RssKb();
    const double before = synth.Corrections(0)->Worst();
    const double after440 = WorstPlayed(synth, 440), after442 = WorstPlayed(synth, 442);
    synth.Close();
    auto again = steady_clock::now();
    TSynthPortService second(o);
    second.Open(0, reason);
    second.WaitUntilReady(0, minutes(5));
    std::printf("%-24s %8.1f %8.2f %8.2f %10.1f %10.1f %9ld %9ld\n", name.c_str(), before, after440, after442,
                firstSeconds, Seconds(again), base / 1024, open / 1024);
}

// The program itself with this soundfont chosen, under a private PulseAudio
// server; its RSS once the start-up chord's piano is loaded.
long ProgramRssKb(const std::string& font, const std::string& cache, const std::string& pulse) {
    const fs::path data = fs::temp_directory_path() / ("sorvenna-bench-data-" + std::to_string(getpid()));
    fs::create_directories(data);
    std::ofstream(data / "config.ini") << "[a]\nsoundfont=" << font << "\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SORVENNA_", 9) != 0) env.push_back(*e);
    for (std::string v : {"SORVENNA_DATA_DIR=" + data.string(), "XDG_CACHE_HOME=" + cache, "PULSE_SERVER=" + pulse,
                          std::string("QT_QPA_PLATFORM=offscreen")})
        env.push_back(v);
    std::vector<char*> envp, argv{const_cast<char*>(SORVENNA_EXE), nullptr};
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, SORVENNA_EXE, &fa, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&fa);
    long rss = -1;
    if (started) {
        // The measuring is kept already; what is left is loading the piano.
        std::this_thread::sleep_for(seconds(12));
        rss = RssKb(pid);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    fs::remove_all(data);
    return rss;
}

}  // namespace

int main(int argc, char** argv) {
    const bool program = !(argc > 1 && std::string(argv[1]) == "--no-program");
    const std::pair<const char*, const char*> fonts[] = {
        {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        {"FluidR3_GM", "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
        {"MuseScore General Lite", "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"},
    };
    TPulseServer server;
    const bool pulse = program && *SORVENNA_EXE && server.Missing().empty() && server.Start();
    std::printf(
        "worst deviation of keys 36-96 from equal temperament (cents), first measuring and a start with\n"
        "it kept (s), RSS (MB): this process before the synth, with the synth open%s\n",
        pulse ? ", the program (offscreen, private PulseAudio)" : "");
    std::printf("%-24s %8s %8s %8s %10s %10s %9s %9s%s\n", "soundfont", "before", "at 440", "at 442", "first (s)",
                "kept (s)", "base", "synth", pulse ? "   program" : "");
    for (const auto& [name, font] : fonts) {
        if (!fs::exists(font)) {
            std::printf("%-24s not installed\n", name);
            continue;
        }
        const std::string cache =
            (fs::temp_directory_path() / ("sorvenna-bench-cache-" + std::to_string(getpid()))).string();
        std::fflush(stdout);
        if (pid_t child = fork(); child == 0) {
            Measure(name, font, cache + "/sorvenna/tuning");
            std::fflush(stdout);
            _exit(0);
        } else {
            waitpid(child, nullptr, 0);
        }
        if (pulse) {
            const long rss = ProgramRssKb(font, cache, server.Address());
            std::printf("%-24s %78s %9ld\n", "", "", rss / 1024);
        }
        fs::remove_all(cache);
    }
}
