/*
 * Simulates a clock whose time moves only on request, so timers fire in a repeatable order without
 * waiting. Timers register themselves in FTimers, and Advance runs those that fall due one by one,
 * moving FNow and the MIDI side to each due time before its handler is called.
 */
#include "FakeClock.h"

#include <algorithm>
#include <functional>

class TFakeClock::TTimer : public TClockTimer {
public:
    TTimer(TFakeClock& clock, std::function<void()> handler) : FClock(&clock), FHandler(std::move(handler)) {
        clock.FTimers.push_back(this);
    }
    ~TTimer() override {
        // FClock is null once the clock has been destroyed, and its list with it.
        if (FClock) std::erase(FClock->FTimers, this);
    }
    void Start(int ms) override {
        FDue = FClock ? FClock->FNow + std::max(0, ms) : 0;
        FActive = true;
    }
    void Stop() override { FActive = false; }
    bool Active() const override { return FActive; }

    TFakeClock* FClock;
    std::function<void()> FHandler;
    int64_t FDue = 0;
    bool FActive = false;
};

TFakeClock::TFakeClock(TDateTime localStart) : FLocalAtZero(localStart) {}

TFakeClock::~TFakeClock() {
    for (TTimer* t : FTimers) t->FClock = nullptr;
}

TDateTime TFakeClock::LocalNow() const { return FLocalAtZero + static_cast<double>(FNow) / 86'400'000.0; }

// Shifts only the local time; FNow and the timers' due times stay as they are.
void TFakeClock::SetLocalNow(TDateTime t) { FLocalAtZero = t - static_cast<double>(FNow) / 86'400'000.0; }

std::unique_ptr<TClockTimer> TFakeClock::MakeTimer(std::function<void()> handler) {
    return std::make_unique<TTimer>(*this, std::move(handler));
}

std::optional<int64_t> TFakeClock::NextTimer() const {
    std::optional<int64_t> next;
    for (const TTimer* t : FTimers)
        if (t->FActive && (!next || t->FDue < *next)) next = t->FDue;
    if (next) return *next - FNow;
    return std::nullopt;
}

void TFakeClock::MoveTo(int64_t t) {
    if (t > FNow) FMidi->Advance(static_cast<uint32_t>(t - FNow));
    FNow = std::max(FNow, t);
}

bool TFakeClock::RunNextTimer(int64_t limitMs) {
    TTimer* first = nullptr;
    for (TTimer* t : FTimers)
        if (t->FActive && (!first || t->FDue < first->FDue)) first = t;
    if (!first || first->FDue - FNow > limitMs) return false;
    MoveTo(first->FDue);
    // Timers fire once. Clearing the flag before the handler lets the handler call Start again.
    first->FActive = false;
    // The handler may start, stop or destroy timers, this one included.
    std::function<void()> handler = first->FHandler;
    handler();
    return true;
}

void TFakeClock::Advance(int64_t ms) {
    const int64_t end = FNow + std::max<int64_t>(0, ms);
    // With a handler that restarts itself at 30, Advance(100) fires at 30, 60 and 90, then MoveTo
    // covers the last 10.
    while (RunNextTimer(end - FNow)) {
    }
    MoveTo(end);
}
