#include "app/instance/CommandLineInfo.h"

#include <QFileInfo>
#include <cstdio>

namespace tonaro {

CQuilletCommandLineInfo CQuilletCommandLineInfo::Parse(const QStringList& arguments) {
    CQuilletCommandLineInfo info;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            info.request_ = Request::ShowHelp;
            return info;
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            info.request_ = Request::ShowVersion;
            return info;
        } else if (!argument.isEmpty()) {
            info.files_.append(QFileInfo(argument).absoluteFilePath());
        }
    }
    return info;
}

QString CQuilletCommandLineInfo::HelpText() {
    return QStringLiteral(
        "Usage: tonaro2 [OPTION]... [FILE]...\n"
        "Collects MIDI songs and WAVE sounds in one list and turns them into Palm OS alarm sound\n"
        "databases. The files named are added to the list; when Tonaro 2 already runs for this user\n"
        "on this display, they are added to its window instead and this start ends.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  --version      show the version and exit\n"
        "  --             take every further argument as a file\n"
        "\n"
        "Qt's own options, such as -platform and -style, are taken as well.\n");
}

std::optional<int> CQuilletCommandLineInfo::AnswerInformationRequest(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    QString text;
    switch (Parse(arguments).GetRequest()) {
        case Request::Run:
            return std::nullopt;
        case Request::ShowHelp:
            text = HelpText();
            break;
        case Request::ShowVersion:
            text = VersionText();
            break;
    }
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

QString CQuilletCommandLineInfo::VersionText() {
    return QStringLiteral("tonaro2 " TONARO_VERSION "\n");
}

}  // namespace tonaro
