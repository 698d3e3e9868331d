#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <memory>

namespace tonaro {

// Turns SIGINT, SIGTERM and SIGHUP into the Qt signal `signalled` on the thread that made the
// watcher. The handler itself only writes the signal's number into a pipe (all it may safely do);
// a socket notifier reads it in the event loop. Once one signal has arrived, a second ends the
// process at once with status 128 + its number, as a shell reports a death by signal, so a program
// stuck in a long step can still be stopped. One watcher at a time; the dispositions it replaced are
// restored when it goes.
class CSignalWatcher final : public QObject {
    Q_OBJECT

public:
    explicit CSignalWatcher(QObject* parent = nullptr);
    ~CSignalWatcher() override;
    CSignalWatcher(const CSignalWatcher&) = delete;
    CSignalWatcher& operator=(const CSignalWatcher&) = delete;

    // False when the pipe could not be made or another watcher exists: the signals keep their
    // default effect then.
    bool IsWatching() const { return notifier_ != nullptr; }

    static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

Q_SIGNALS:
    void signalled(int signalNumber);

private:
    void ReadPending();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace tonaro
