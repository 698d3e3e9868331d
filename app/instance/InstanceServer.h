#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace tonaro {

// The single-instance handover of one display: the program that holds the display's lock file
// listens on its socket, answers every complete handover message and passes its paths on; a start
// that cannot take the lock hands its files (or, without files, its wish to be shown) to that
// program and ends. A program that goes on without the lock keeps trying to take it, so that a
// window still open listens once the listening program has ended. The program owns one for its run.
class CInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit CInstanceServer(QString name = DefaultName(), QObject* parent = nullptr);

    // What a start does.
    enum class Start {
        Listening,   // this program holds the lock and listens: it opens its window
        HandedOver,  // the listening program took the files: this start ends
        Alone,       // no program could be reached in time: open a window, take over listening later
    };
    // Takes the lock and listens, or hands `files` over to the program that holds it, retrying both
    // for up to `waitMs` while that program is still starting.
    Start Claim(const QStringList& files, int waitMs = kClaimWaitMs);

    // Takes the display's lock and listens, replacing a socket that a program which ended without
    // removing it left behind; false when another program holds the lock or the socket cannot be made.
    bool Listen();
    bool IsListening() const { return server_.isListening(); }
    const QString& Name() const { return name_; }

    // The socket for this user and display: "tonaro2-<display>.socket" in the user's runtime folder
    // (XDG_RUNTIME_DIR), which only the user can enter. Empty when there is no such folder, and then
    // no handover takes place.
    static QString DefaultName();
    // The socket's path for a runtime folder and the display variables WAYLAND_DISPLAY and DISPLAY:
    // the Wayland display when there is one, else the X display without its screen number, with
    // every character a file name should not hold replaced.
    static QString NameFor(const QString& runtimeFolder, const QString& waylandDisplay, const QString& x11Display);

    static constexpr int kClaimWaitMs = 5000;
    static constexpr int kTakeOverIntervalMs = 1000;

Q_SIGNALS:
    // Emitted for every complete message, in this order, after the sender has its answer:
    // bring the window to the front, then add the files through one add-files run.
    void activationRequested();
    void filesReceived(const QStringList& paths);

private:
    void Accept();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;  // after the lock: the socket goes before the lock is given up
    QTimer takeOver_;
};

}  // namespace tonaro
