#include "MidiClock.h"

#include <stdexcept>

using namespace std::chrono;

static int64_t SteadyNs(steady_clock::time_point t) { return duration_cast<nanoseconds>(t.time_since_epoch()).count(); }

TSteadyMidiClock::TSteadyMidiClock() : FEpochNs(SteadyNs(steady_clock::now())) {}

int64_t TSteadyMidiClock::FullMs(steady_clock::time_point t) const {
    return (SteadyNs(t) - FEpochNs.load()) / 1'000'000;
}

uint32_t TSteadyMidiClock::Now() { return static_cast<uint32_t>(FullMs(steady_clock::now())); }

void TSteadyMidiClock::Align() {
    // Moving the epoch forward by the fraction already passed keeps the current
    // reading, so readings never go backwards.
    int64_t now = SteadyNs(steady_clock::now());
    int64_t epoch = FEpochNs.load();
    FEpochNs.store(epoch + (now - epoch) % 1'000'000);
}

void TSteadyMidiClock::Wait(std::unique_lock<std::mutex>& lk, std::condition_variable& cv, uint32_t from,
                            std::optional<uint32_t> ms) {
    if (!ms) {
        cv.wait(lk);
        return;
    }
    auto now = steady_clock::now();
    int64_t full = FullMs(now);
    uint32_t passed = static_cast<uint32_t>(full) - from;
    if (passed >= *ms) return;
    int64_t dueMs = full + (*ms - passed);
    steady_clock::time_point due{nanoseconds(FEpochNs.load() + dueMs * 1'000'000)};
    cv.wait_until(lk, due);
}

uint32_t TFakeMidiClock::Now() {
    std::lock_guard g(FM);
    FReadTicks = FTicks;
    return FNow;
}

uint32_t TFakeMidiClock::Reading() const {
    std::lock_guard g(FM);
    return FNow;
}

void TFakeMidiClock::Wait(std::unique_lock<std::mutex>& lk, std::condition_variable& cv, uint32_t,
                          std::optional<uint32_t> ms) {
    {
        std::lock_guard g(FM);
        FWorkerLock = lk.mutex();
        FWorkerCv = &cv;
        // Time moved since the worker looked: let it look again before sleeping.
        if (ms && FReadTicks != FTicks) return;
        FIdleAt = FTicks;
    }
    FIdle.notify_all();
    cv.wait(lk);
}

void TFakeMidiClock::Advance(uint32_t ms) {
    // What was queued before the call was queued at the old reading: let the
    // worker take it in before time moves.
    if (ms > 0) Move(0);
    Move(ms);
}

void TFakeMidiClock::Move(uint32_t ms) {
    uint64_t tick;
    std::mutex* lock;
    std::condition_variable* cv;
    {
        std::lock_guard g(FM);
        FNow += ms;
        tick = ++FTicks;
        lock = FWorkerLock;
        cv = FWorkerCv;
    }
    if (lock) {
        std::lock_guard g(*lock);  // so the notification cannot fall between check and wait
        cv->notify_all();
    }
    std::unique_lock g(FM);
    if (!FIdle.wait_for(g, seconds(10), [&] { return FIdleAt >= tick; }))
        throw std::runtime_error("MIDI worker did not settle");
}
