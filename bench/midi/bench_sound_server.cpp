// The built-in synthesizer through a private PulseAudio server (null sink):
//  - click-to-sound latency (click: the note-on queued; sound: the chord's
//    first sample as the sink's monitor delivers it) and dropouts (runs of
//    exact digital silence >= 2 ms while a chord is held), per period size,
//    with one core kept busy by a spinning child process (BENCH_BUSY_CORES);
//  - wake-ups/s and CPU of this process with no port, with the synth open
//    and silent after its idle release, with it open and holding its output,
//    and during a run of chords.
// Usage: bench_sound_server [chords per setup] [[pw:]period[:latency-ms]...]
//   (pw: through PipeWire's PulseAudio front instead of PulseAudio)
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "PulseServer.h"
#include "RecordingPort.h"
#include "StallProbe.h"
#include "SynthPort.h"
#include "uMidi.h"

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

constexpr double Rate = TPulseServer::Rate;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100 * v.size()))];
}

pid_t SpinCore() {
    pid_t pid = fork();
    if (pid == 0) {
        setpriority(PRIO_PROCESS, 0, 0);  // an ordinary program, whatever this one runs at
        for (;;) asm volatile("" ::: "memory");
    }
    return pid;
}

// CPU seconds and context switches (each one a thread going to sleep or being
// put off the CPU: the wake-ups) of this process, threads that have ended
// included: the synth's audio thread ends at each idle release.
struct TCost {
    double Cpu = 0;
    long Switches = 0;
};

TCost Now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](timeval t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_nvcsw + u.ru_nivcsw};
}

void Cost(const char* what, milliseconds span, const std::function<void()>& during = {}) {
    auto t0 = steady_clock::now();
    TCost a = Now();
    if (during)
        during();
    else
        std::this_thread::sleep_for(span);
    TCost b = Now();
    double s = duration<double>(steady_clock::now() - t0).count();
    std::printf("%-44s %7.1f wake-ups/s  %6.2f %% CPU  (%.0f s)\n", what, (b.Switches - a.Switches) / s,
                100 * (b.Cpu - a.Cpu) / s, s);
}

void PlayChord(TMidiDevice& dev, int root) {
    auto& ch = dev.Channels(0);
    ch.AllSoundOff();
    for (int n : {root, root + 4, root + 7}) {
        ch.NoteOn(n, 100);
        ch.NoteOffDelayed(300, n);
    }
    // Cut the release tail, so that digital silence parts the chords and each
    // one's start is found in the recording.
    dev.QueueShortMsg(450, TMidiChannel::MakeShortMsg(0, 0xB, 120, 0));
}

void Chords(TPulseServer& server, int period, int latencyMs, int count, uint32_t idleMs = 10000) {
    TSynthOptions o;
    o.PeriodSize = period;
    o.LatencyMs = latencyMs;
    o.IdleReleaseMs = idleMs;
    auto synth = std::make_shared<TSynthPortService>(o);
    TMidiDevice dev(16, ShareService(synth));
    if (!dev.Open()) {
        std::printf("period %d: %s\n", period, dev.OpenFailureReason().c_str());
        return;
    }
    // The piano loaded and measured first: the chords time playing, not that.
    if (!synth->WaitUntilReady(0, 5min)) {
        std::printf("period %d: the instrument was not ready\n", period);
        return;
    }
    TMonitorRecorder rec(server.Address());
    if (!rec.Ok() || !rec.WaitForSamples(size_t(0.2 * Rate), 10s)) {
        std::printf("no recording: %s\n", rec.Error().c_str());
        return;
    }
    std::this_thread::sleep_for(300ms);
    TStallProbe stalls;
    std::vector<steady_clock::time_point> clicks;
    for (int i = 0; i < count; ++i) {
        clicks.push_back(steady_clock::now());
        PlayChord(dev, 60 + (i * 5) % 12);
        std::this_thread::sleep_for(milliseconds(idleMs < 650 ? 450 + idleMs + 300 : 650));
    }
    auto x = rec.Samples();
    std::string latency = server.Pactl("list sinks");
    std::vector<double> ms;
    int withDropouts = 0, dropouts = 0, unheard = 0, inStalls = 0;
    double longest = 0;
    for (size_t i = 0; i < clicks.size(); ++i) {
        size_t from = rec.IndexAt(clicks[i]);
        size_t onset = Onset(x, from);
        size_t held = size_t(0.29 * Rate);
        if (onset == std::string::npos || onset + held > x.size() ||
            (i + 1 < clicks.size() && onset >= rec.IndexAt(clicks[i + 1]))) {
            ++unheard;
            continue;
        }
        ms.push_back(duration<double, std::milli>(rec.TimeOf(onset) - clicks[i]).count());
        auto runs = SilentRuns(x.data() + onset, held, size_t(0.002 * Rate));
        if (!runs.empty()) {
            ++withDropouts;
            // The sound of the last ~50 ms was made before it reached the monitor.
            if (stalls.LongestWithin(rec.TimeOf(onset) - 60ms, rec.TimeOf(onset + held)) > 0ms) ++inStalls;
        }
        dropouts += int(runs.size());
        for (size_t r : runs) longest = std::max(longest, r * 1000 / Rate);
    }
    std::printf(
        "%speriod %5d (%4.1f ms) latency request %2d ms: click-to-sound p50 %5.1f ms  p95 %5.1f ms  max %5.1f ms | "
        "chords with dropouts %2d/%d"
        "  dropouts %3d (per 100 chords %5.1f, longest %4.1f ms)  unheard %d | machine stops >= 8 ms: %zu, "
        "chords with dropouts at one: %d\n",
        idleMs < 650 ? "after an idle release, " : "", period, period * 1000 / Rate,
        latencyMs ? latencyMs : TSynthPortService::DefaultLatencyMs, Percentile(ms, 50), Percentile(ms, 95),
        ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()), withDropouts, count, dropouts,
        100.0 * dropouts / count, longest, unheard, stalls.Count(), inStalls);
    auto at = latency.find("Latency:");
    if (at != std::string::npos)
        std::printf("      sink %s\n", latency.substr(at, latency.find('\n', at) - at).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    int count = argc > 1 ? std::atoi(argv[1]) : 30;
    struct TSetup {
        bool PipeWire;
        int Period, LatencyMs;
    };
    std::vector<TSetup> setups;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        bool pw = a.rfind("pw:", 0) == 0;
        if (pw) a = a.substr(3);
        auto colon = a.find(':');
        setups.push_back(
            {pw, std::stoi(a.substr(0, colon)), colon == std::string::npos ? 0 : std::stoi(a.substr(colon + 1))});
    }
    if (setups.empty())
        for (bool pw : {false, true})
            for (auto [p, l] : {std::pair{TSynthPortService::DefaultPeriodSize, 0}, {256, 20}, {256, 40}, {2048, 43}})
                setups.push_back({pw, p, l});

    TPulseServer server;
    if (!server.Start()) {
        std::printf("no PulseAudio server: %s\n", server.Error().c_str());
        return 0;
    }
    // BENCH_BUSY_CORES=2: the whole machine busy, as when other builds run beside.
    int busy = getenv("BENCH_BUSY_CORES") ? std::max(0, std::atoi(getenv("BENCH_BUSY_CORES"))) : 1;
    std::vector<pid_t> spinners;
    for (int i = 0; i < busy; ++i) spinners.push_back(SpinCore());
    std::printf("-- %d chords per setup, %d core(s) kept busy\n", count, busy);
    for (auto s : setups)
        if (!s.PipeWire) Chords(server, s.Period, s.LatencyMs, count);
    // Every chord after the output was given back: the first chord of a run
    // that was not prepared ahead.
    Chords(server, TSynthPortService::DefaultPeriodSize, 0, 10, 300);
    if (std::any_of(setups.begin(), setups.end(), [](auto& s) { return s.PipeWire; })) {
        TPulseServer pipewire(TSoundServerKind::PipeWire);
        if (pipewire.Start()) {
            std::printf("-- PipeWire (pipewire-pulse)\n");
            for (auto s : setups)
                if (s.PipeWire) Chords(pipewire, s.Period, s.LatencyMs, count);
        } else {
            std::printf("-- no PipeWire: %s\n", pipewire.Error().c_str());
        }
        setenv("PULSE_SERVER", server.Address().c_str(), 1);
    }
    for (pid_t spin : spinners) {
        kill(spin, SIGKILL);
        waitpid(spin, nullptr, 0);
    }

    std::printf("-- cost of the program's MIDI side (this process), machine otherwise as it is\n");
    {
        auto rec = std::make_shared<TRecordingPortService>();
        TMidiDevice dev(16, ShareService(rec));
        Cost("no port open", 10s);
    }
    {
        TSynthOptions o;
        o.IdleReleaseMs = 1000;
        auto synth = std::make_shared<TSynthPortService>(o);
        TMidiDevice dev(16, ShareService(synth));
        if (!dev.Open()) {
            std::printf("synth: %s\n", dev.OpenFailureReason().c_str());
            return 0;
        }
        synth->WaitUntilReady(0, 5min);
        PlayChord(dev, 60);
        std::this_thread::sleep_for(3s);  // past the idle release
        Cost("synth open, silent, output released", 10s);
        dev.PrepareOutput();
        std::this_thread::sleep_for(200ms);
        Cost("synth open, silent, holding its output", 600ms);  // before its release at 1 s
    }
    {
        auto synth = std::make_shared<TSynthPortService>();
        TMidiDevice dev(16, ShareService(synth));
        dev.Open();
        Cost("synth open, a chord every 1.5 s (a run)", 15s, [&] {
            for (int i = 0; i < 10; ++i) {
                PlayChord(dev, 60 + i);
                std::this_thread::sleep_for(1500ms);  // the run's pace: release, answer, next question
            }
        });
    }
    {
        TSynthOptions o;
        o.IdleReleaseMs = 1000000;
        auto synth = std::make_shared<TSynthPortService>(o);
        TMidiDevice dev(16, ShareService(synth));
        dev.Open();
        synth->WaitUntilReady(0, 5min);
        std::this_thread::sleep_for(500ms);
        Cost("synth open, silent, never released (before)", 10s);
    }
}
