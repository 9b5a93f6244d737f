/*
 * Carries signals to the event loop over a socket pair: OnSignal writes to one end, and a notifier
 * on the other runs the callback. Install must come before the constructor, which sets up no
 * notifier without the pair.
 */
#include "SignalCloser.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Pipe[2] = {-1, -1};

void OnSignal(int sig) {
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] ssize_t n = ::write(Pipe[0], &byte, 1);
    errno = saved;
}

}  // namespace

void TSignalCloser::Install() {
    if (Pipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pipe) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

TSignalCloser::TSignalCloser(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), FNotifier(nullptr), FOnSignal(std::move(onSignal)) {
    if (Pipe[1] < 0) return;
    FNotifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        // Reads until the non-blocking socket is empty, so signals that piled up can share one
        // callback.
        while (::read(Pipe[1], buf, sizeof buf) > 0) {
        }
        if (FOnSignal) FOnSignal();
    });
}
