#pragma once
// A MIDI worker clock for tests: nothing waits for real time.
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

    // Throws std::runtime_error when the worker does not settle within 10 s.
    void Advance(uint32_t ms);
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
    std::mutex* FWorkerLock = nullptr;
    std::condition_variable* FWorkerCv = nullptr;
};
