#pragma once
// The worker's millisecond clock. Replaceable so that timing can be tested
// without real waiting (TFakeMidiClock).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

class TMidiClock {
public:
    virtual ~TMidiClock() = default;
    // Milliseconds, 32 bits, wrapping. Called by the worker only.
    virtual uint32_t Now() = 0;
    // Called with the queue lock held when a message is queued into an empty
    // queue: nothing is counting, so the clock may move its millisecond edges
    // to "now" and a delay of d ms then lasts d ms, not d - 1 and a bit.
    virtual void Align() {}
    // Blocks on cv (lk held, as cv.wait does) until Now() - from >= ms, or until
    // notified. Without ms it waits for a notification only. May return early.
    virtual void Wait(std::unique_lock<std::mutex>& lk, std::condition_variable& cv, uint32_t from,
                      std::optional<uint32_t> ms) = 0;
    // Called once the worker has ended, before its lock and condition go: a
    // clock that outlives it (one shared by several devices in turn) must not
    // reach for them afterwards.
    virtual void WorkerGone() {}
};

class TSteadyMidiClock : public TMidiClock {
public:
    TSteadyMidiClock();
    uint32_t Now() override;
    void Align() override;
    void Wait(std::unique_lock<std::mutex>& lk, std::condition_variable& cv, uint32_t from,
              std::optional<uint32_t> ms) override;

private:
    int64_t FullMs(std::chrono::steady_clock::time_point t) const;
    std::atomic<int64_t> FEpochNs;  // steady_clock nanoseconds of reading 0
};
