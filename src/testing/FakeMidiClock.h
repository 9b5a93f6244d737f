#pragma once
// A MIDI worker clock for tests: nothing waits for real time.
#include <chrono>
#include <optional>

#include "MidiClock.h"

// Time moves only when a test calls Advance. Advance and Settle return once the
// worker has seen the new reading, done its work and gone back to sleep, so a
// test can check what was sent right afterwards.
class TFakeMidiClock : public TMidiClock {
public:
    explicit TFakeMidiClock(uint32_t start = 1000) : FNow(start) {}
    uint32_t Now() override;
    void Wait(std::unique_lock<std::mutex>& lk, std::condition_variable& cv, uint32_t from,
              std::optional<uint32_t> ms) override;
    void WorkerGone() override;

    // Throws std::runtime_error when the worker does not settle within the
    // settle limit (10 s unless set).
    void Advance(uint32_t ms);
    // For a worker that legitimately works long, such as one whose chord
    // waits for a whole soundfont to be measured.
    void SetSettleLimit(std::chrono::milliseconds limit) { FSettleLimit = limit; }
    void Settle() { Advance(0); }
    // Moves the reading without waiting for the worker, which is busy
    // elsewhere (waiting for its port): time that passes meanwhile.
    void Jump(uint32_t ms);
    uint32_t Reading() const;
    // How long the worker last asked to sleep; none: until it is given work.
    std::optional<uint32_t> LastWait() const;

private:
    void Move(uint32_t ms);

    mutable std::mutex FM;
    std::condition_variable FIdle;
    uint32_t FNow;
    uint64_t FTicks = 0;      // bumped by every Advance
    uint64_t FReadTicks = 0;  // FTicks when the worker last read the clock
    uint64_t FIdleAt = 0;     // FTicks when the worker last went to sleep
    std::optional<uint32_t> FLastWait;
    std::chrono::milliseconds FSettleLimit{10'000};
    std::mutex* FWorkerLock = nullptr;
    std::condition_variable* FWorkerCv = nullptr;
};
