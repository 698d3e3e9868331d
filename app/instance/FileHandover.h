#pragma once

#include <QString>
#include <QStringList>

namespace tonaro {

// A start of tonaro2 with files hands them to the program that already runs for the same user,
// over that program's CInstanceServer socket, and ends if that succeeded.
class CFileHandover {
public:
    // `timeoutMs` bounds each wait: for the connection, the sending and the running program's answer.
    explicit CFileHandover(QString serverName, int timeoutMs = kDefaultTimeoutMs);

    // True once the running program has confirmed that it holds every path. False when no program
    // listens, the paths cannot be sent, or no answer comes in time: then this start goes on alone.
    bool Send(const QStringList& paths) const;

    static constexpr int kDefaultTimeoutMs = 2000;

private:
    QString serverName_;
    int timeoutMs_;
};

}  // namespace tonaro
