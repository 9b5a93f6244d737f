#pragma once
// A clock for tests: time moves only when the test says so, timers run as it
// passes them, and the MIDI worker's clock moves along, so what was sent by a
// moment can be checked right after Advance.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Clock.h"
#include "FakeMidiClock.h"

class TFakeClock : public TClock {
public:
    // The local date and time at reading 0: 2026-12-15 10:00.
    explicit TFakeClock(TDateTime localStart = EncodeDateTime({2026, 12, 15, 10, 0, 0, 0}));
    ~TFakeClock() override;

    int64_t NowMs() const override { return FNow; }
    TDateTime LocalNow() const override;
    std::unique_ptr<TClockTimer> MakeTimer(std::function<void()> handler) override;
    std::shared_ptr<TMidiClock> MidiClock() override { return FMidi; }
    const std::shared_ptr<TFakeMidiClock>& FakeMidi() const { return FMidi; }

    // Moves time on by ms, running every timer that runs out on the way, in
    // the order they run out, each at its own moment.
    void Advance(int64_t ms);
    // Moves to the next timer and runs it; false (time unmoved) when none runs
    // within limitMs.
    bool RunNextTimer(int64_t limitMs = 60'000);
    // Milliseconds until the next timer runs out; none when no timer runs.
    std::optional<int64_t> NextTimer() const;
    // Sets the local date and time without moving the steady count (a new day,
    // a clock set by hand).
    void SetLocalNow(TDateTime t);

    class TTimer;

private:
    void MoveTo(int64_t t);

    int64_t FNow = 0;
    TDateTime FLocalAtZero;
    std::shared_ptr<TFakeMidiClock> FMidi = std::make_shared<TFakeMidiClock>();
    std::vector<TTimer*> FTimers;
    friend class TTimer;
};
