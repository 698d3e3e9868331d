#include <gtest/gtest.h>

#include <QDir>

#include "app/instance/CommandLineInfo.h"

namespace tonaro {
namespace {

using Request = CQuilletCommandLineInfo::Request;

QString Absolute(const QString& path) {
    return QDir::current().absoluteFilePath(path);
}

TEST(CommandLineInfoTest, OptionsAskForHelpOrVersionWhereverTheyStand) {
    struct Case {
        QStringList arguments;
        Request request;
    };
    const Case cases[] = {
        {{"tonaro2"}, Request::Run},
        {{"tonaro2", "--help"}, Request::ShowHelp},
        {{"tonaro2", "-h"}, Request::ShowHelp},
        {{"tonaro2", "--version"}, Request::ShowVersion},
        {{"tonaro2", "song.mid", "--version", "other.mid"}, Request::ShowVersion},
        {{"tonaro2", "--", "--help"}, Request::Run},
        {{"tonaro2", "--", "--version"}, Request::Run},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQuilletCommandLineInfo::Parse(c.arguments).GetRequest(), c.request)
            << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLineInfoTest, EveryOtherArgumentIsAFileMadeAbsoluteInOrder) {
    const auto info = CQuilletCommandLineInfo::Parse(
        {"tonaro2", "b.wav", "/music/a.mid", "-unknown", "", "--", "--help", "sub/../c.mid"});
    EXPECT_EQ(info.GetRequest(), Request::Run);
    EXPECT_EQ(info.Files(), (QStringList{Absolute("b.wav"), "/music/a.mid", Absolute("-unknown"), Absolute("--help"),
                                         Absolute("c.mid")}));
}

TEST(CommandLineInfoTest, VersionIsTheBuildsAndHelpNamesEveryOption) {
    EXPECT_EQ(CQuilletCommandLineInfo::VersionText(), QStringLiteral("tonaro2 " TONARO_VERSION "\n"));
    const QString help = CQuilletCommandLineInfo::HelpText();
    for (const char* option : {"-h, --help", "--version", "  -- "}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    }
}

}  // namespace
}  // namespace tonaro
