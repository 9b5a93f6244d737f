#pragma once
// The window's clock: steady milliseconds, the local time, and timers on the
// event loop.
#include <QElapsedTimer>

#include "Clock.h"

class TQtClock : public TClock {
public:
    TQtClock();
    int64_t NowMs() const override { return FSince.elapsed(); }
    TDateTime LocalNow() const override { return NowLocal(); }
    std::unique_ptr<TClockTimer> MakeTimer(std::function<void()> handler) override;
    std::shared_ptr<TMidiClock> MidiClock() override;

private:
    QElapsedTimer FSince;
    std::shared_ptr<TMidiClock> FMidi;
};
