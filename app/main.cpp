#include <QApplication>

#include "app/common/ProgramLanguage.h"
#include "app/instance/CommandLineInfo.h"
#include "app/instance/InstanceServer.h"
#include "app/instance/SignalWatcher.h"
#include "app/main/QuilletApp.h"

int main(int argc, char** argv) {
    using namespace tonaro;
    if (const auto status = CQuilletCommandLineInfo::AnswerInformationRequest(argc, argv)) return *status;
    QApplication application(argc, argv);
    const CProgramLanguage language;
    CSignalWatcher signalWatcher;
    const auto commandLine = CQuilletCommandLineInfo::Parse(QCoreApplication::arguments());
    // One window per display: a start where a program already listens hands its files over (or,
    // without files, brings that window forward) and ends.
    CInstanceServer handovers;
    if (handovers.Claim(commandLine.Files()) == CInstanceServer::Start::HandedOver) return 0;
    CQuilletApp program;
    if (!program.InitInstance(commandLine.Files(), &handovers, &signalWatcher)) return 1;
    if (program.IsQuitting()) return 0;
    return QApplication::exec();
}
