#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tonaro {

// The running program's end of the single-instance handover: listens on the user's local
// socket, answers every complete handover message and passes its paths on. The program owns one
// for its whole run.
class CInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit CInstanceServer(QString name = DefaultName(), QObject* parent = nullptr);

    // Starts listening. A socket left behind by a program that ended without removing it is
    // replaced; false when another program answers under the name, or the socket cannot be made.
    bool Listen();
    const QString& Name() const { return name_; }

    // The socket for this user: "tonaro2.socket" in the user's runtime folder (XDG_RUNTIME_DIR),
    // which only the user can enter. Empty when there is none, and then no handover takes place.
    static QString DefaultName();

Q_SIGNALS:
    // Emitted for every complete message, in this order, after the sender has its answer:
    // bring the window to the front, then add the files through one add-files run.
    void activationRequested();
    void filesReceived(const QStringList& paths);

private:
    void Accept();

    QString name_;
    QLocalServer server_;
};

}  // namespace tonaro
