#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into an orderly close of the window, so
// that everything is saved. The signal handler only writes a byte to a pipe;
// the window is closed from the event loop.
#include <QObject>

class QSocketNotifier;
class QWidget;

class TSignalCloser : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; call once, early (signals are then queued until
    // the event loop runs).
    static void Install();
    explicit TSignalCloser(QWidget* window);

private:
    QSocketNotifier* FNotifier;
};
