/*
 * Tests CQuilletCommandLineInfo: which request Parse picks from the arguments, which arguments
 * become files and in what form, and which unknown option it reports. It also runs the built
 * tonaro2 binary without a display in three locales to check the refusal text, the usage text and
 * the exit status, and it checks the version and help texts.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <cstdio>
#include <string>

#include "app/instance/CommandLineInfo.h"

namespace tonaro {
namespace {

using Request = CQuilletCommandLineInfo::Request;

// Expected form of a relative file argument: joined to the test's current folder.
QString Absolute(const QString& path) {
    return QDir::current().absoluteFilePath(path);
}

TEST(CommandLineInfoTest, OptionsAskForHelpOrVersionWhereverTheyStand) {
    struct Case {
        QStringList arguments;
        Request request;
    };
    // --help or -h wins over everything else, even after an unknown option; --version is honoured
    // wherever it stands; everything after a bare -- is a file, and a lone - is a file too. Qt's
    // own options are accepted and take their value with them, so that value never becomes a file.
    const Case cases[] = {
        {{"tonaro2"}, Request::Run},
        {{"tonaro2", "--help"}, Request::ShowHelp},
        {{"tonaro2", "-h"}, Request::ShowHelp},
        {{"tonaro2", "--version"}, Request::ShowVersion},
        {{"tonaro2", "song.mid", "--version", "other.mid"}, Request::ShowVersion},
        {{"tonaro2", "--", "--help"}, Request::Run},
        {{"tonaro2", "--", "--version"}, Request::Run},
        {{"tonaro2", "--bogus"}, Request::RejectOption},
        {{"tonaro2", "song.mid", "-x"}, Request::RejectOption},
        {{"tonaro2", "-bogus", "--help"}, Request::ShowHelp},  // help wins wherever it stands
        {{"tonaro2", "--", "--bogus"}, Request::Run},
        {{"tonaro2", "-"}, Request::Run},
        // Qt's options with their values, in each spelling Qt takes.
        {{"tonaro2", "-platform", "offscreen", "-style=fusion", "--reverse", "song.mid"}, Request::Run},
        {{"tonaro2", "--platform", "xcb", "-qwindowgeometry", "640x480", "-nograb"}, Request::Run},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQuilletCommandLineInfo::Parse(c.arguments).GetRequest(), c.request)
            << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLineInfoTest, EveryOtherArgumentIsAFileMadeAbsoluteInOrder) {
    // Trace: b.wav becomes absolute, /music/a.mid stays as given, -style consumes fusion.mid, the
    // empty argument is dropped, - is a file, -- ends the options, --help and -unknown after it
    // are files, and sub/../c.mid is cleaned to c.mid.
    const auto info = CQuilletCommandLineInfo::Parse({"tonaro2", "b.wav", "/music/a.mid", "-style", "fusion.mid", "",
                                                      "-", "--", "--help", "-unknown", "sub/../c.mid"});
    EXPECT_EQ(info.GetRequest(), Request::Run);
    EXPECT_EQ(info.Files(), (QStringList{Absolute("b.wav"), "/music/a.mid", Absolute("-"), Absolute("--help"),
                                         Absolute("-unknown"), Absolute("c.mid")}));
    // The first unknown option is the one reported, not the last one.
    EXPECT_EQ(CQuilletCommandLineInfo::Parse({"tonaro2", "a.mid", "--bogus", "-x"}).UnknownOption(), "--bogus");
}

// An unknown option is a mistake: the program says which and shows its usage on stderr, in the
// desktop's language, opens no window and ends with status 2.
TEST(CommandLineInfoTest, TheProgramRefusesAnUnknownOptionWithoutADisplay) {
    struct Case {
        const char* lang;
        const char* refusal;
        const char* usage;
    };
    const Case cases[] = {
        {"C.UTF-8", "unknown option \u201c--bogus\u201d", "Usage: tonaro2 [OPTION]... [FILE]..."},
        {"de_DE.UTF-8", "Unbekannte Option \u201e--bogus\u201c", "Aufruf: tonaro2 [OPTION]... [DATEI]..."},
        {"ja_JP.UTF-8", "\u4e0d\u660e\u306a\u30aa\u30d7\u30b7\u30e7\u30f3\u300c--bogus\u300d\u3067\u3059", "tonaro2 ["},
    };
    for (const Case& c : cases) {
        // env clears the display variables, so no window can open, and clears LC_ALL, LC_MESSAGES
        // and LANGUAGE, so LANG alone picks the language. The redirection points stderr at the
        // pipe first and then sends stdout to /dev/null, so only stderr is captured.
        const QString command = QStringLiteral(
                                    "env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=%2 "
                                    "%1/tonaro2 --bogus song.mid 2>&1 >/dev/null")
                                    .arg(QStringLiteral(TONARO_BIN_DIR), QLatin1String(c.lang));
        std::FILE* pipe = ::popen(command.toLocal8Bit().constData(), "r");
        ASSERT_TRUE(pipe);
        std::string err;
        char buffer[512];
        // Reads until end of file, so all of stderr is captured before pclose.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) err.append(buffer, n);
        const int status = ::pclose(pipe);
        // WEXITSTATUS means something only for a normal exit, not for an end by a signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.lang;
        EXPECT_NE(err.find(c.refusal), std::string::npos) << c.lang << ": " << err;
        EXPECT_NE(err.find(c.usage), std::string::npos) << c.lang << ": " << err;
    }
}

TEST(CommandLineInfoTest, VersionIsTheBuildsAndHelpNamesEveryOption) {
    // The version line is the program name, the build's version string and a newline.
    EXPECT_EQ(CQuilletCommandLineInfo::VersionText(), QStringLiteral("tonaro2 " TONARO_VERSION "\n"));
    const QString help = CQuilletCommandLineInfo::HelpText();
    // The leading spaces in "  -- " match the option column of the help text rather than a -- that
    // appears inside some other line.
    for (const char* option : {"-h, --help", "--version", "  -- "}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    }
}

}  // namespace
}  // namespace tonaro
