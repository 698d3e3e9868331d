#pragma once

#include <QObject>
#include <QTimer>

namespace tonaro {

class CMainFrame;

// Ends the program on a signal as closing its window would, without asking anything: step by step,
// as the program's own loop comes round, the open menu and every modal window are rejected, a batch
// of files being read or written is cancelled (its run finishes or undoes the current file), and
// once nothing runs the preview stops, the window goes and quitRequested follows.
class CSignalShutdown final : public QObject {
    Q_OBJECT

public:
    explicit CSignalShutdown(CMainFrame& frame);

    // Starts the shutdown; later calls change nothing.
    void Begin();
    bool IsDone() const { return done_; }

Q_SIGNALS:
    void quitRequested();

private:
    void Step();

    CMainFrame& frame_;
    QTimer steps_;
    bool done_ = false;
};

}  // namespace tonaro
