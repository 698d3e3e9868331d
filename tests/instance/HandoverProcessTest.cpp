/*
 * Runs tonaro_handover_host as a separate process standing for a second start.
 * TONARO_HANDOVER_SOCKET points it at a CInstanceServer listening in this test process, inside a
 * temporary folder. The tests check the files it hands over (absolute, in order) and its exit
 * codes: 0 when it handed over, 1 when no server answered. They also check that --help and
 * --version print their text without activating the running program.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/instance/CommandLineInfo.h"
#include "app/instance/InstanceServer.h"

namespace tonaro {
namespace {

// Second starts as separate processes (tonaro_handover_host) against a server in this process.
class HandoverProcessTest : public ::testing::Test {
protected:
    // The socket lives in the test's own temporary folder, so runs do not reach each other's
    // servers.
    QString SocketName() const { return folder.filePath("tonaro2.socket"); }

    struct Outcome {
        int exitCode = -1;
        QString output;
    };

    // Starts the host in `workingFolder` with `arguments` and serves until it ends.
    Outcome RunSecondStart(const QStringList& arguments, const QString& workingFolder) {
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TONARO_HANDOVER_SOCKET", SocketName());
        host.setProcessEnvironment(environment);
        host.setWorkingDirectory(workingFolder);
        // Forwards the host's stderr to the test output and keeps stdout for the Outcome.
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(TONARO_BIN_DIR "/tonaro_handover_host", arguments);
        EXPECT_TRUE(host.waitForStarted());
        // The server runs on this thread's event loop, so events are pumped while waiting; a
        // blocking wait alone would leave the host's connection unserved until the timeout.
        while (host.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            host.waitForFinished(10);
        }
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        return {host.exitCode(), QString::fromLocal8Bit(host.readAllStandardOutput())};
    }

    QTemporaryDir folder;
};

TEST_F(HandoverProcessTest, SecondStartHandsItsFilesOverAsAbsolutePathsAndEnds) {
    CInstanceServer server(SocketName());
    ASSERT_TRUE(server.Listen());
    QSignalSpy files(&server, &CInstanceServer::filesReceived);
    QSignalSpy activations(&server, &CInstanceServer::activationRequested);

    QTemporaryDir songs;
    // Relative paths are resolved against the host's working folder: sub/../bell.wav becomes
    // bell.wav, and -odd.mid after -- is a file.
    EXPECT_EQ(RunSecondStart({"first song.mid", "sub/../bell.wav", "--", "-odd.mid"}, songs.path()).exitCode, 0);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0][0].toStringList(),
              (QStringList{songs.filePath("first song.mid"), songs.filePath("bell.wav"), songs.filePath("-odd.mid")}));
    // A handover also asks the running program to come forward, once.
    EXPECT_EQ(activations.size(), 1);
}

TEST_F(HandoverProcessTest, SecondStartWithoutARunningProgramGoesOn) {
    // With no server listening, the start goes on by itself and ends with 1.
    EXPECT_EQ(RunSecondStart({"song.mid"}, folder.path()).exitCode, 1);

    // Nor does it reach a server that has gone away.
    {
        // This server listens and is destroyed at the end of the block, before the next start
        // tries to reach it.
        CInstanceServer gone(SocketName());
        ASSERT_TRUE(gone.Listen());
    }
    EXPECT_EQ(RunSecondStart({"song.mid"}, folder.path()).exitCode, 1);
}

TEST_F(HandoverProcessTest, HelpAndVersionAreAnsweredWithoutHandingAnythingOver) {
    CInstanceServer server(SocketName());
    ASSERT_TRUE(server.Listen());
    QSignalSpy activations(&server, &CInstanceServer::activationRequested);

    // Help is answered even after a file argument, and version even before one.
    const Outcome help = RunSecondStart({"song.mid", "--help"}, folder.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output, CQuilletCommandLineInfo::HelpText());
    const Outcome version = RunSecondStart({"--version", "song.mid"}, folder.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "tonaro2 " TONARO_VERSION "\n");
    // Neither help nor version contacts the server.
    EXPECT_EQ(activations.size(), 0);
}

}  // namespace
}  // namespace tonaro
