/*
 * Reads milliseconds off steady_clock as the distance from a movable epoch, which Align shifts and
 * Wait turns back into a deadline.
 */
#include "MidiClock.h"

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
    // With the epoch at 0 and 5.7 ms passed, the epoch becomes 0.7 ms: the reading stays 5 and
    // turns 6 a full millisecond from now.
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
    // Unsigned subtraction stays right across the 32-bit wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // The deadline itself is reckoned in 64 bits.
    uint32_t passed = static_cast<uint32_t>(full) - from;
    if (passed >= *ms) return;
    int64_t dueMs = full + (*ms - passed);
    steady_clock::time_point due{nanoseconds(FEpochNs.load() + dueMs * 1'000'000)};
    cv.wait_until(lk, due);
}
