/*
 * Reads the command line before the program's window exists. Parse walks the arguments after the
 * program name: it skips the options Qt takes itself, stops at help or version, remembers the
 * first unknown option and turns every other argument into an absolute file path.
 * AnswerInformationRequest runs that parse on the raw argv. For help, version or an unknown option
 * it writes the answer under a core application and returns the exit status; for a normal run it
 * returns nothing and the caller goes on.
 */
#include "app/instance/CommandLineInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "app/common/ProgramLanguage.h"

namespace tonaro {

namespace {

// The status for an unknown option, kept apart from 1, which means that writing the help or
// version failed.
constexpr int kBadUsageStatus = 2;

// Options that QApplication takes out of the command line, by name without dashes; Qt accepts
// them with one dash or two. Those that take a value take the next argument, or "=value" where
// Qt allows it.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"name", true},
    {"geometry", true},        {"style", true},
    {"stylesheet", true},      {"reverse", false},
    {"nograb", false},         {"dograb", false},
    {"widgetcount", false},    {"sync", false},
    {"qmljsdebugger", false},
};

// Arguments taken by the Qt option at `argument`: 1, or 2 with its value; 0 when it is none.
int QtOptionLength(const QString& argument) {
    // For "-style=fusion" the name becomes "style" with an inline value, so only one argument is
    // taken; "-style fusion" takes 2.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    const bool inlineValue = equals >= 0;
    if (inlineValue) name.truncate(equals);
    for (const QtOption& option : kQtOptions)
        if (name == QLatin1String(option.name)) return option.takesValue && !inlineValue ? 2 : 1;
    return 0;
}

bool LooksLikeOption(const QString& argument) {
    // A lone "-" is not an option, so it falls through and is taken as a file.
    return argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
}

}  // namespace

CQuilletCommandLineInfo CQuilletCommandLineInfo::Parse(const QStringList& arguments) {
    CQuilletCommandLineInfo info;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const int qtLength = optionsEnded ? 0 : QtOptionLength(argument);
        if (qtLength > 0) {
            // Moves i past the option's value. A value option given last leaves i past the end,
            // and the loop stops.
            i += qtLength - 1;
        } else if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            info.request_ = Request::ShowHelp;
            return info;
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            info.request_ = Request::ShowVersion;
            return info;
        } else if (!optionsEnded && LooksLikeOption(argument)) {
            // Only the first unknown option is kept, but parsing goes on, so a later --help or
            // --version still wins.
            if (info.request_ == Request::Run) {
                info.request_ = Request::RejectOption;
                info.unknownOption_ = argument;
            }
        } else if (!argument.isEmpty()) {
            info.files_.append(QFileInfo(argument).absoluteFilePath());
        }
    }
    return info;
}

QString CQuilletCommandLineInfo::HelpText() {
    return QCoreApplication::translate(
        "CQuilletCommandLineInfo",
        "Usage: tonaro2 [OPTION]... [FILE]...\n"
        "Collects MIDI songs, WAVE sounds and the sounds of .PDB sound databases in one list and\n"
        "turns them into Palm OS alarm sound databases. The files named, and the MIDI, WAVE and .PDB\n"
        "files in and below the folders named, are added to the list; when Tonaro 2 already runs for\n"
        "this user on this display, they are added to its window instead and this start ends.\n"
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
    const CQuilletCommandLineInfo info = Parse(arguments);
    if (info.GetRequest() == Request::Run) return std::nullopt;
    // A core application, which needs no display, carries the translations for the answer.
    const QCoreApplication application(argc, argv);
    const CProgramLanguage language;
    QString text;
    switch (info.GetRequest()) {
        case Request::Run:
            return std::nullopt;
        case Request::RejectOption:
            text = QCoreApplication::translate("CQuilletCommandLineInfo", "tonaro2: unknown option \u201c%1\u201d")
                       .arg(info.UnknownOption()) +
                   QStringLiteral("\n\n") + HelpText();
            std::fputs(text.toLocal8Bit().constData(), stderr);
            return kBadUsageStatus;
        case Request::ShowHelp:
            text = HelpText();
            break;
        case Request::ShowVersion:
            text = VersionText();
            break;
    }
    std::fputs(text.toLocal8Bit().constData(), stdout);
    // A failed flush of stdout, such as into a closed pipe, makes the status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

QString CQuilletCommandLineInfo::VersionText() {
    return QStringLiteral("tonaro2 " TONARO_VERSION "\n");
}

}  // namespace tonaro
