/*
 * Checks that a second start of the program, run as a separate offscreen process sharing the first
 * one's runtime folder, hands its files to the window already listening through CInstanceServer
 * and exits normally with code 0. The running window then lists all three entries, and the
 * progress window watch counts one window.
 */
#include <QFile>
#include <QProcess>

#include "AppFixture.h"

namespace tonaro::test {
namespace {

using HandoverTest = AppFixture;

TEST_F(HandoverTest, ASecondStartHandsItsFilesToTheRunningWindowAndEnds) {
    QTemporaryDir runtime;
    // XDG runtime folders are expected to be readable by their owner only, so the temporary folder
    // is given those permissions before either process uses it.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    CInstanceServer handovers;
    ASSERT_TRUE(handovers.Listen());
    Start({Song("First.mid")}, {}, &handovers);
    ProgressWindowWatch watch(nullptr);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child gets the same runtime folder so it finds the first instance's listener, and the
    // offscreen platform so it needs no display.
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(environment);
    second.start(TONARO_BIN_DIR "/tonaro2", {Song("Second.mid"), File("Third.wav", SquareWave(8000, 1, 4000))});
    ASSERT_TRUE(second.waitForStarted());
    // The second process ends only after handing over, so waiting for NotRunning comes before
    // checking that the rows arrived.
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(WaitUntil([&] { return Model().rowCount() == 3; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(watch.Count(), 1);
}

}  // namespace
}  // namespace tonaro::test
