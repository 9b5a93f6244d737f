// Lateness of note-ons and of 300 ms releases through the worker, next to a
// bare condition-variable wake-up on the same machine, and the worker's
// wake-ups while nothing is queued.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "RecordingPort.h"
#include "uMidi.h"

using namespace std::chrono;
using Clock = steady_clock;

static double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100 * v.size()))];
}

static void Report(const char* what, const std::vector<double>& us) {
    std::printf("%-34s n=%4zu  p50 %7.1f us  p99 %7.1f us  max %7.1f us\n", what, us.size(), Percentile(us, 50),
                Percentile(us, 99), *std::max_element(us.begin(), us.end()));
}

static double Us(Clock::duration d) { return duration<double, std::micro>(d).count(); }

// A thread asleep on a condition variable, woken as QueueShortMsg wakes the
// worker: the floor for the worker's own latency. Sampled in turn with the
// worker so that both see the same load.
class TBareWaiter {
public:
    TBareWaiter() : FThread([this] { Run(); }) {}
    ~TBareWaiter() {
        {
            std::lock_guard g(FM);
            FStopping = true;
        }
        Sample();
        FThread.join();
    }
    double Sample() {
        std::unique_lock lk(FM);
        FSent = Clock::now();
        ++FSentRound;
        FCv.notify_one();
        FDone.wait(lk, [&] { return FWokeRound == FSentRound; });
        return Us(FWoke - FSent);
    }

private:
    void Run() {
        std::unique_lock lk(FM);
        for (int i = 1;; ++i) {
            FCv.wait(lk, [&] { return FSentRound == i; });
            FWoke = Clock::now();
            FWokeRound = i;
            FDone.notify_one();
            if (FStopping) return;
        }
    }
    std::mutex FM;
    std::condition_variable FCv, FDone;
    int FSentRound = 0, FWokeRound = 0;
    bool FStopping = false;
    Clock::time_point FSent, FWoke;
    std::thread FThread;
};

int main() {
    auto rec = std::make_shared<TRecordingPortService>();
    TMidiDevice dev(16, ShareService(rec));
    dev.Open();
    auto& ch = dev.Channels(0);

    // Note-on lateness: one note at a time, as a key press plays it.
    std::vector<double> noteOn, bare;
    TBareWaiter waiter;
    for (int i = 0; i < 2000; ++i) {
        std::this_thread::sleep_for(microseconds(1000 + i % 7 * 300));  // not in step with the clock
        bare.push_back(waiter.Sample());
        std::this_thread::sleep_for(microseconds(1000 + i % 5 * 300));
        rec->Clear();
        auto t0 = Clock::now();
        ch.NoteOn(60, 100);
        rec->WaitForCount(1, 1s);
        noteOn.push_back(Us(rec->Records().at(0).Time - t0));
    }

    // Chords as the test page plays them: all sound off, note-ons, releases 300 ms later.
    std::vector<double> chordOn, release;
    double early = 0;
    for (int i = 0; i < 60; ++i) {
        rec->Clear();
        dev.AllSoundOff();
        std::vector<Clock::time_point> queued;
        for (uint8_t n : {60, 64, 67}) {
            ch.NoteOn(n, 100);
            ch.NoteOffDelayed(300, n);
            queued.push_back(Clock::now());
        }
        rec->WaitForCount(16 + 6, 2s);
        auto r = rec->Records();
        for (int k = 0; k < 3; ++k) {
            chordOn.push_back(Us(r.at(16 + k).Time - queued[k]));
            double err = Us(r.at(19 + k).Time - (queued[k] + 300ms));
            release.push_back(std::abs(err));
            early = std::max(early, -err);
        }
        std::this_thread::sleep_for(microseconds(20000 + i % 7 * 1300));
    }

    auto before = dev.Thread().WakeUps();
    std::this_thread::sleep_for(5s);
    auto idle = dev.Thread().WakeUps() - before;

    Report("bare condition-variable wake-up", bare);
    Report("note-on lateness (NoteOn)", noteOn);
    Report("note-on lateness (in a chord)", chordOn);
    Report("300 ms release |error|", release);
    std::printf("earliest release: %.1f us before its time\n", early);
    std::printf("worker / bare wake-up at p99: %.2f\n", Percentile(noteOn, 99) / Percentile(bare, 99));
    std::printf("empty-queue wake-ups over 5 s: %llu (%.2f per second)\n", (unsigned long long)idle, idle / 5.0);
}
