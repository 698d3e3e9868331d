/*
 * Bridges kSignals to the event loop through a non-blocking pipe whose write end is published in
 * g_writeEnd. The constructor makes the pipe and the notifier before installing the handlers, so a
 * handler always finds a pipe. The destructor restores the old handlers before it clears
 * g_writeEnd and closes the pipe.
 */
#include "app/instance/SignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tonaro {

namespace {

// Shared with the handler, so lock-free atomics only.
std::atomic<int> g_writeEnd{-1};
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnSignal(int number) {
    // fetch_add gives the count before this signal, so only the first is forwarded. A second
    // SIGINT, for example, exits with 128 + 2 = 130.
    if (g_received.fetch_add(1) > 0) _exit(128 + number);
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(g_writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

}  // namespace

CSignalWatcher::CSignalWatcher(QObject* parent) : QObject(parent) {
    int ends[2];
    if (g_writeEnd.load() >= 0 || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    g_received = 0;
    g_writeEnd = writeEnd_;
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &CSignalWatcher::ReadPending);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

CSignalWatcher::~CSignalWatcher() {
    if (!notifier_) return;
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    g_writeEnd = -1;
    notifier_.reset();
    close(readEnd_);
    close(writeEnd_);
}

void CSignalWatcher::ReadPending() {
    unsigned char number = 0;
    while (read(readEnd_, &number, 1) == 1) Q_EMIT signalled(number);
}

}  // namespace tonaro
