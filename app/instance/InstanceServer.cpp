/*
 * Decides for each start whether this process becomes the listener for its display or hands its
 * files to the listener. A QLockFile named after the socket picks the one listener. Claim
 * alternates between taking the lock and sending the files until one works or the wait runs out,
 * then starts takeOver_. Each accepted connection gets its own CHandoverReader and a time limit. A
 * complete message is acknowledged first and then turned into the activation and files signals.
 */
#include "app/instance/InstanceServer.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "app/instance/FileHandover.h"
#include "app/instance/HandoverMessage.h"

namespace tonaro {

namespace {

// How long a connection may take to deliver its message.
constexpr int kConnectionTimeoutMs = 5000;
// Between two tries of a start whose listening program is itself still starting.
constexpr int kClaimRetryMs = 50;

// ":0.1" and ":0" are one display; "host:10.0" and "host:10" too.
QString WithoutScreen(const QString& x11Display) {
    // For "host:10.0" the last colon is at 4 and the dot after it at 7, giving "host:10". ":0" has
    // no dot after its colon and comes back whole.
    const qsizetype colon = x11Display.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = x11Display.indexOf(QLatin1Char('.'), colon + 1);
    return colon >= 0 && dot > colon ? x11Display.left(dot) : x11Display;
}

}  // namespace

CInstanceServer::CInstanceServer(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &CInstanceServer::Accept);
    takeOver_.setInterval(kTakeOverIntervalMs);
    connect(&takeOver_, &QTimer::timeout, this, [this] {
        // Listen also returns true when already listening, so the retries end with the first
        // success.
        if (Listen()) takeOver_.stop();
    });
}

CInstanceServer::Start CInstanceServer::Claim(const QStringList& files, int waitMs) {
    if (name_.isEmpty()) return Start::Alone;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (Listen()) return Start::Listening;
        // The lock holder may not listen yet, so this send can fail; the loop then retries both
        // steps until waitMs has passed.
        if (CFileHandover(name_).Send(files)) return Start::HandedOver;
        if (waited.elapsed() >= waitMs) break;
        QThread::msleep(kClaimRetryMs);
    }
    takeOver_.start();
    return Start::Alone;
}

bool CInstanceServer::Listen() {
    if (name_.isEmpty()) return false;
    if (server_.isListening()) return true;
    if (!lock_) {
        // Made once and reused by every later Listen, including the takeOver_ retries.
        lock_ = std::make_unique<QLockFile>(name_ + QStringLiteral(".lock"));
        // Only a lock whose program has ended is stale, however old it is.
        lock_->setStaleLockTime(0);
    }
    if (!lock_->tryLock(0)) return false;
    // Whoever held the lock before is gone: its socket, if any is left, serves no one.
    QLocalServer::removeServer(name_);
    if (server_.listen(name_)) return true;
    // Giving the lock back when the socket cannot be made lets another start, or a later retry,
    // try again.
    lock_->unlock();
    return false;
}

QString CInstanceServer::DefaultName() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // With an empty name, Claim returns Alone without any lock or socket.
    if (folder.isEmpty()) return QString();
    return NameFor(folder, qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"));
}

QString CInstanceServer::NameFor(const QString& runtimeFolder, const QString& waylandDisplay,
                                 const QString& x11Display) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString display = !waylandDisplay.isEmpty() ? waylandDisplay : WithoutScreen(x11Display);
    // A Wayland name such as "wayland-0" stays as it is. The X display "host:10" becomes
    // "host_10", giving "tonaro2-host_10.socket".
    display.replace(unsafe, QStringLiteral("_"));
    const QString file =
        display.isEmpty() ? QStringLiteral("tonaro2.socket") : QStringLiteral("tonaro2-%1.socket").arg(display);
    return runtimeFolder + QLatin1Char('/') + file;
}

void CInstanceServer::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kConnectionTimeoutMs, socket, &QLocalSocket::abort);
        // Held by the lambda, so each connection keeps its own partial message between readyRead
        // calls.
        auto reader = std::make_shared<CHandoverReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
            // Ignores readyRead for a message that has already been answered or rejected.
            if (reader->GetState() != CHandoverReader::State::Incomplete) return;
            switch (reader->Feed(socket->readAll())) {
                case CHandoverReader::State::Incomplete:
                    return;
                case CHandoverReader::State::Broken:
                    socket->abort();
                    return;
                case CHandoverReader::State::Complete:
                    break;
            }
            // The sender waits for the answer only briefly: answer before the files are added.
            socket->write(&handover::kAck, 1);
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT activationRequested();
            // A message without paths asks only for activation, so filesReceived is not emitted
            // for it.
            if (!reader->Paths().isEmpty()) Q_EMIT filesReceived(reader->Paths());
        });
    }
}

}  // namespace tonaro
