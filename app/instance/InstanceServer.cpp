#include "app/instance/InstanceServer.h"

#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

#include "app/instance/HandoverMessage.h"

namespace tonaro {

namespace {

// How long a connection may take to deliver its message, and to answer a liveness probe.
constexpr int kConnectionTimeoutMs = 5000;
constexpr int kProbeTimeoutMs = 500;

bool SomeoneListens(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(kProbeTimeoutMs);
}

}  // namespace

CInstanceServer::CInstanceServer(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &CInstanceServer::Accept);
}

bool CInstanceServer::Listen() {
    // Listening would take the name over from a live program (the socket is made elsewhere and
    // renamed into place), so ask first.
    if (name_.isEmpty() || SomeoneListens(name_)) return false;
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
}

QString CInstanceServer::DefaultName() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/tonaro2.socket");
}

void CInstanceServer::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kConnectionTimeoutMs, socket, &QLocalSocket::abort);
        auto reader = std::make_shared<CHandoverReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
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
            if (!reader->Paths().isEmpty()) Q_EMIT filesReceived(reader->Paths());
        });
    }
}

}  // namespace tonaro
