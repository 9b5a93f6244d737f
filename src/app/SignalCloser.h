#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into an orderly close of the window, so
// that everything is saved. The signal handler only writes a byte to a pipe;
// the window is closed from the event loop.
#include <QObject>
#include <functional>

class QSocketNotifier;

class TSignalCloser : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; call once, early (signals are then queued until
    // the event loop runs).
    static void Install();
    // onSignal runs on the event loop (also a dialog's) for every signal.
    explicit TSignalCloser(std::function<void()> onSignal, QObject* parent = nullptr);

private:
    QSocketNotifier* FNotifier;
    std::function<void()> FOnSignal;
};
