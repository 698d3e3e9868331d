/*
 * Builds and reads the handover format. Encode puts NUL-terminated UTF-8 paths behind the magic
 * and a big-endian body length. CHandoverReader gathers the incoming bytes and checks the 8-byte
 * header once enough has arrived. It splits the body once it holds exactly the header plus the
 * announced length. Both sides refuse bodies over kMaxBodyBytes.
 */
#include "app/instance/HandoverMessage.h"

#include <QtEndian>

namespace tonaro {

namespace handover {

std::optional<QByteArray> Encode(const QStringList& paths) {
    QByteArray body;
    for (const QString& path : paths) {
        if (path.isEmpty()) return std::nullopt;
        body += path.toUtf8();
        body += '\0';
        // The limit is checked after each path, so encoding stops as soon as it is crossed instead
        // of building the whole body first.
        if (body.size() > qsizetype(kMaxBodyBytes)) return std::nullopt;
    }
    QByteArray message(kMagic, sizeof kMagic);
    const quint32 length = qToBigEndian(quint32(body.size()));
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    return message + body;
}

}  // namespace handover

CHandoverReader::State CHandoverReader::Feed(const QByteArray& bytes) {
    // A finished reader stays finished: later bytes neither change its result nor grow its buffer.
    if (state_ != State::Incomplete) return state_;
    received_ += bytes;
    if (bodyBytes_ < 0 && received_.size() >= handover::kHeaderBytes) state_ = CheckHeader();
    if (state_ == State::Incomplete && bodyBytes_ >= 0) {
        const qsizetype whole = handover::kHeaderBytes + bodyBytes_;
        if (received_.size() > whole) state_ = State::Broken;  // the sender goes on past its message
        if (received_.size() == whole) SplitBody();
    }
    return state_;
}

CHandoverReader::State CHandoverReader::CheckHeader() {
    if (!received_.startsWith(QByteArray(handover::kMagic, sizeof handover::kMagic))) return State::Broken;
    const quint32 length = qFromBigEndian<quint32>(received_.constData() + sizeof handover::kMagic);
    if (length > handover::kMaxBodyBytes) return State::Broken;
    bodyBytes_ = qsizetype(length);
    return State::Incomplete;
}

void CHandoverReader::SplitBody() {
    const QByteArray body = received_.mid(handover::kHeaderBytes);
    received_.clear();
    // Each path ends in NUL, so a non-empty body must too, and indexOf below then always finds a
    // terminator. For example, the body a, NUL, bc, NUL gives the paths a and bc; an empty body
    // gives no paths.
    if (!body.isEmpty() && !body.endsWith('\0')) {
        state_ = State::Broken;
        return;
    }
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\0', start);
        if (end == start) {  // an empty path
            state_ = State::Broken;
            paths_.clear();
            return;
        }
        paths_.append(QString::fromUtf8(body.constData() + start, end - start));
        start = end + 1;
    }
    state_ = State::Complete;
}

}  // namespace tonaro
