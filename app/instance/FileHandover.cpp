/*
 * Sends one handover message over the named local socket and waits for a single acknowledgement
 * byte. Each wait uses the same timeout, and any failure returns false.
 */
#include "app/instance/FileHandover.h"

#include <QLocalSocket>

#include "app/instance/HandoverMessage.h"

namespace tonaro {

CFileHandover::CFileHandover(QString serverName, int timeoutMs)
    : serverName_(std::move(serverName)), timeoutMs_(timeoutMs) {}

bool CFileHandover::Send(const QStringList& paths) const {
    const std::optional<QByteArray> message = handover::Encode(paths);
    if (serverName_.isEmpty() || !message) return false;
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs_)) return false;
    socket.write(*message);
    // One wait may flush only part of a large message, so it repeats until nothing is left to
    // write.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs_)) return false;
    }
    if (!socket.waitForReadyRead(timeoutMs_)) return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == handover::kAck;
}

}  // namespace tonaro
