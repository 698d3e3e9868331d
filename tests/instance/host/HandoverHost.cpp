// A second start of the program as far as the handover goes: answers --help and --version and
// takes its command line as tonaro2 does, and hands the files to the program listening at the
// socket named by TONARO_HANDOVER_SOCKET. Exits 0 when it handed them over, 1 when it did not.
#include <QCoreApplication>

#include "app/instance/CommandLineInfo.h"
#include "app/instance/FileHandover.h"

int main(int argc, char** argv) {
    if (const auto status = tonaro::CQuilletCommandLineInfo::AnswerInformationRequest(argc, argv)) return *status;
    QCoreApplication application(argc, argv);
    const auto info = tonaro::CQuilletCommandLineInfo::Parse(application.arguments());
    const tonaro::CFileHandover handover(qEnvironmentVariable("TONARO_HANDOVER_SOCKET"));
    return handover.Send(info.Files()) ? 0 : 1;
}
