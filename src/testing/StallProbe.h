#pragma once
// Notices when the whole machine stops for a while: a thread at real-time
// priority (where it may have it) wakes every 2 ms and keeps the times it
// woke late. On a virtual machine whose idle processors the host puts to
// sleep, such stops of 10-30 ms happen; no audio buffer the program could
// choose for quick sound covers them, so a dropout then is the machine's.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class TStallProbe {
public:
    using TClock = std::chrono::steady_clock;
    explicit TStallProbe(std::chrono::milliseconds least = std::chrono::milliseconds(8));
    ~TStallProbe();
    TStallProbe(const TStallProbe&) = delete;
    TStallProbe& operator=(const TStallProbe&) = delete;

    // The longest stop that overlaps [from, until]; zero when none.
    std::chrono::milliseconds LongestWithin(TClock::time_point from, TClock::time_point until) const;
    // Stops seen so far.
    size_t Count() const;

private:
    struct TStall {
        TClock::time_point From, Until;
    };
    void Run();
    std::chrono::milliseconds FLeast;
    mutable std::mutex FM;
    std::vector<TStall> FStalls;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};
