// A start of the program as far as the display's handover and the signals go, with no window: it
// claims the socket named by TONARO_HANDOVER_SOCKET (else the display's own) as tonaro2 does, waiting
// TONARO_CLAIM_WAIT_MS at most. It reports on standard output, a line each: "handed over" (and
// exits 0), "listening" whenever it starts to listen, "alone", "activate", "files PATH...",
// "signalled N". A signal ends it with status 0, unless TONARO_BLOCK_ON_SIGNAL is set: then it
// says "blocked" and sleeps as a long step would, so that only a second signal can end it.
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/instance/CommandLineInfo.h"
#include "app/instance/InstanceServer.h"
#include "app/instance/SignalWatcher.h"

namespace {

void Say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tonaro;
    QCoreApplication application(argc, argv);
    CSignalWatcher signalWatcher;
    const auto info = CQuilletCommandLineInfo::Parse(application.arguments());
    const QString socket = qEnvironmentVariable("TONARO_HANDOVER_SOCKET");
    CInstanceServer server(socket.isEmpty() ? CInstanceServer::DefaultName() : socket);
    const int waitMs = qEnvironmentVariableIntValue("TONARO_CLAIM_WAIT_MS");
    const auto start = server.Claim(info.Files(), waitMs > 0 ? waitMs : CInstanceServer::kClaimWaitMs);
    if (start == CInstanceServer::Start::HandedOver) {
        Say(QStringLiteral("handed over"));
        return 0;
    }
    Say(start == CInstanceServer::Start::Listening ? QStringLiteral("listening") : QStringLiteral("alone"));

    QObject::connect(&server, &CInstanceServer::activationRequested, [] { Say(QStringLiteral("activate")); });
    QObject::connect(&server, &CInstanceServer::filesReceived,
                     [](const QStringList& paths) { Say(QStringLiteral("files ") + paths.join(QLatin1Char(' '))); });
    QTimer takeOverWatch;
    QObject::connect(&takeOverWatch, &QTimer::timeout, [&] {
        if (!server.IsListening()) return;
        takeOverWatch.stop();
        Say(QStringLiteral("listening"));
    });
    if (!server.IsListening()) takeOverWatch.start(50);
    QObject::connect(&signalWatcher, &CSignalWatcher::signalled, [](int number) {
        Say(QStringLiteral("signalled %1").arg(number));
        if (qEnvironmentVariableIsSet("TONARO_BLOCK_ON_SIGNAL")) {
            Say(QStringLiteral("blocked"));
            std::this_thread::sleep_for(std::chrono::seconds(60));
        }
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
