#include <QApplication>

#include "app/instance/CommandLineInfo.h"
#include "app/instance/FileHandover.h"
#include "app/instance/InstanceServer.h"
#include "app/main/QuilletApp.h"

int main(int argc, char** argv) {
    using namespace tonaro;
    if (const auto status = CQuilletCommandLineInfo::AnswerInformationRequest(argc, argv)) return *status;
    QApplication application(argc, argv);
    const auto commandLine = CQuilletCommandLineInfo::Parse(QCoreApplication::arguments());
    // Files opened while the program runs join its window; this start then ends.
    if (!commandLine.Files().isEmpty() && CFileHandover(CInstanceServer::DefaultName()).Send(commandLine.Files()))
        return 0;
    CInstanceServer handovers;
    handovers.Listen();
    CQuilletApp program;
    if (!program.InitInstance(commandLine.Files(), &handovers)) return 1;
    return QApplication::exec();
}
