#include "FakeMidiClock.h"

#include <stdexcept>

using namespace std::chrono;

uint32_t TFakeMidiClock::Now() {
    std::lock_guard g(FM);
    FReadTicks = FTicks;
    return FNow;
}

uint32_t TFakeMidiClock::Reading() const {
    std::lock_guard g(FM);
    return FNow;
}

std::optional<uint32_t> TFakeMidiClock::LastWait() const {
    std::lock_guard g(FM);
    return FLastWait;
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
        FLastWait = ms;
    }
    FIdle.notify_all();
    cv.wait(lk);
}

void TFakeMidiClock::WorkerGone() {
    // The next device's worker registers itself at its first wait.
    std::lock_guard g(FM);
    FWorkerLock = nullptr;
    FWorkerCv = nullptr;
}

void TFakeMidiClock::Advance(uint32_t ms) {
    // What was queued before the call was queued at the old reading: let the
    // worker take it in before time moves.
    if (ms > 0) Move(0);
    Move(ms);
}

void TFakeMidiClock::Jump(uint32_t ms) {
    std::lock_guard g(FM);
    FNow += ms;
    ++FTicks;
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
    if (!FIdle.wait_for(g, FSettleLimit, [&] { return FIdleAt >= tick; }))
        throw std::runtime_error("MIDI worker did not settle");
}
