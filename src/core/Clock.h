#pragma once
// The program's sense of time: a steady millisecond count, the local date and
// time, and one-shot timers. The window's clock runs timers on its event loop;
// tests replace it and move time by hand, so nothing waits on the wall.
#include <cstdint>
#include <functional>
#include <memory>

#include "DateTime.h"

class TMidiClock;

class TClockTimer {
public:
    virtual ~TClockTimer() = default;
    // Calls the timer's handler once, ms from now; a running timer starts over.
    virtual void Start(int ms) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds on a steady count (never goes back).
    virtual int64_t NowMs() const = 0;
    // The local date and time.
    virtual TDateTime LocalNow() const = 0;
    // A stopped timer that calls handler each time it runs out.
    virtual std::unique_ptr<TClockTimer> MakeTimer(std::function<void()> handler) = 0;
    // The clock of the MIDI worker, so that note-offs keep this clock's time.
    virtual std::shared_ptr<TMidiClock> MidiClock() = 0;
};
