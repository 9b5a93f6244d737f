/*
 * Backs the clock interface with Qt: one-shot timers that run their handler from the event loop,
 * and one MIDI clock, made at construction, that every caller shares.
 */
#include "QtClock.h"

#include <QTimer>

#include "MidiClock.h"

namespace {

class TQtTimer : public TClockTimer {
public:
    explicit TQtTimer(std::function<void()> handler) {
        FTimer.setSingleShot(true);
        FTimer.setTimerType(Qt::PreciseTimer);
        // The connection needs no context object: it ends with FTimer, which this object owns.
        QObject::connect(&FTimer, &QTimer::timeout, [h = std::move(handler)] { h(); });
    }
    void Start(int ms) override { FTimer.start(ms); }
    void Stop() override { FTimer.stop(); }
    bool Active() const override { return FTimer.isActive(); }

private:
    QTimer FTimer;
};

}  // namespace

TQtClock::TQtClock() : FMidi(std::make_shared<TSteadyMidiClock>()) { FSince.start(); }

std::unique_ptr<TClockTimer> TQtClock::MakeTimer(std::function<void()> handler) {
    return std::make_unique<TQtTimer>(std::move(handler));
}

std::shared_ptr<TMidiClock> TQtClock::MidiClock() { return FMidi; }
