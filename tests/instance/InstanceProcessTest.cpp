#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "app/instance/FileHandover.h"
#include "app/instance/InstanceServer.h"

namespace tonaro {
namespace {

// One start of a program in the test's own runtime, settings and home folders, on a display that
// exists only in its DISPLAY variable (the windows are offscreen), watched through its output.
class CStart {
public:
    CStart(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, arguments);
        EXPECT_TRUE(process_.waitForStarted()) << program.toStdString();
    }
    ~CStart() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }
    CStart(const CStart&) = delete;
    CStart& operator=(const CStart&) = delete;

    // Whether the program has said `line` by the deadline.
    bool Says(const QString& line, int timeoutMs = 10000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!Lines().contains(line)) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return Lines().contains(line);
            process_.waitForReadyRead(20);
        }
        return true;
    }
    QStringList Lines() {
        output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
        return output_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void Signal(int number) { ::kill(pid_t(process_.processId()), number); }
    // The exit status once the program has ended by itself within `timeoutMs`; -1 otherwise.
    int EndsWith(int timeoutMs) {
        if (IsRunning()) process_.waitForFinished(timeoutMs);
        if (IsRunning() || process_.exitStatus() != QProcess::NormalExit) return -1;
        Lines();
        return process_.exitCode();
    }
    bool IsRunning() const { return process_.state() != QProcess::NotRunning; }

private:
    QProcess process_;
    QString output_;
};

class InstanceProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QProcessEnvironment Environment(const QString& display) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "TONARO_HANDOVER_SOCKET", "TONARO_BLOCK_ON_SIGNAL"})
            environment.remove(QLatin1String(name));
        environment.insert("DISPLAY", display);
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("HOME", home_.path());
        environment.insert("XDG_CONFIG_HOME", home_.filePath("config"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SDL_AUDIODRIVER", "dummy");
        return environment;
    }
    std::unique_ptr<CStart> Host(const QStringList& files = {}, const QString& display = ":50",
                                 QProcessEnvironment environment = {}) {
        if (environment.isEmpty()) environment = Environment(display);
        return std::make_unique<CStart>(TONARO_BIN_DIR "/tonaro_instance_host", files, environment);
    }
    std::unique_ptr<CStart> Program(const QStringList& files = {}, const QString& display = ":50") {
        return std::make_unique<CStart>(TONARO_BIN_DIR "/tonaro2", files, Environment(display));
    }
    QString SocketOf(const QString& display) const {
        return CInstanceServer::NameFor(runtime_.path(), QString(), display);
    }
    // Whether a socket for `display` (for any display when empty) is in the runtime folder.
    bool HasSocket(const QString& display = QString()) const {
        const QString socket =
            display.isEmpty() ? QStringLiteral("tonaro2*.socket") : QFileInfo(SocketOf(display)).fileName();
        return !QDir(runtime_.path()).entryList({socket}, QDir::System).isEmpty();
    }
    // Whether a program listens within a few seconds: it is up then, as it listens before its
    // window opens.
    bool Listens(const QString& display = QString()) const {
        const QDeadlineTimer deadline(10000);
        while (!HasSocket(display)) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(20);
        }
        return true;
    }
    // Whether the program on `display` answers a start within a few seconds: its window is open
    // and its loop runs.
    bool Answers(const QString& display) const {
        const QDeadlineTimer deadline(10000);
        while (!CFileHandover(SocketOf(display)).Send({})) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(20);
        }
        return true;
    }

    QTemporaryDir runtime_;
    QTemporaryDir home_;
};

// How soon a signalled program must have ended.
constexpr int kEndMs = 5000;

TEST_F(InstanceProcessTest, ProgramEndsCleanlyOnEachSignalEvenWithADialogOpen) {
    QTemporaryDir songs;
    QFile broken(songs.filePath("broken.mid"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("not a song") > 0);
    broken.close();
    struct Case {
        int signal;
        QStringList files;  // a file that cannot be read leaves its warning open
    };
    const Case cases[] = {{SIGTERM, {}}, {SIGINT, {}}, {SIGHUP, {}}, {SIGTERM, {broken.fileName()}}};
    for (const Case& c : cases) {
        const auto program = Program(c.files);
        ASSERT_TRUE(Listens() && Answers(":50"));
        program->Signal(c.signal);
        EXPECT_EQ(program->EndsWith(kEndMs), 0) << "signal " << c.signal << " with " << c.files.size() << " files";
        EXPECT_FALSE(HasSocket()) << "signal " << c.signal;
    }
}

TEST_F(InstanceProcessTest, SecondSignalEndsABlockedProgramAtOnce) {
    QProcessEnvironment environment = Environment(":50");
    environment.insert("TONARO_BLOCK_ON_SIGNAL", "1");
    const auto host = Host({}, ":50", environment);
    ASSERT_TRUE(host->Says("listening"));
    host->Signal(SIGTERM);
    ASSERT_TRUE(host->Says("blocked"));
    host->Signal(SIGINT);
    EXPECT_EQ(host->EndsWith(1000), 128 + SIGINT);
}

TEST_F(InstanceProcessTest, EachDisplayHasItsOwnWindow) {
    const auto first = Program({}, ":50");
    ASSERT_TRUE(Listens(":50"));
    // A start with a file on another display opens its own window there.
    QTemporaryDir songs;
    const auto second = Program({songs.filePath("song.mid")}, "localhost:51.0");
    EXPECT_TRUE(Listens("localhost:51"));
    EXPECT_TRUE(second->IsRunning());
    second->Signal(SIGTERM);
    EXPECT_EQ(second->EndsWith(kEndMs), 0);
    first->Signal(SIGTERM);
    EXPECT_EQ(first->EndsWith(kEndMs), 0);
}

TEST_F(InstanceProcessTest, StartsOnOneDisplayEndWithOneListenerThatIsBroughtForward) {
    for (int round = 0; round < 5; ++round) {
        const auto a = Host();
        const auto b = Host();
        const bool aListens = a->Says("listening") || !b->Says("listening");
        CStart& listener = aListens ? *a : *b;
        CStart& other = aListens ? *b : *a;
        EXPECT_EQ(other.EndsWith(kEndMs), 0) << "round " << round;
        EXPECT_TRUE(other.Lines().contains("handed over")) << "round " << round;
        EXPECT_TRUE(listener.Says("activate")) << "round " << round;
        EXPECT_TRUE(listener.IsRunning()) << "round " << round;
        listener.Signal(SIGTERM);
        EXPECT_EQ(listener.EndsWith(kEndMs), 0) << "round " << round;
    }
}

TEST_F(InstanceProcessTest, WindowStillOpenTakesOverListeningWhenTheListenerEnds) {
    // The listener may end cleanly or crash.
    for (const int ending : {SIGTERM, SIGKILL}) {
        const auto first = Host();
        ASSERT_TRUE(first->Says("listening"));
        // While the listener cannot answer, a start goes on alone.
        first->Signal(SIGSTOP);
        QProcessEnvironment environment = Environment(":50");
        environment.insert("TONARO_CLAIM_WAIT_MS", "200");
        const auto second = Host({}, ":50", environment);
        EXPECT_TRUE(second->Says("alone"));
        first->Signal(ending);
        first->Signal(SIGCONT);
        EXPECT_EQ(first->EndsWith(kEndMs), ending == SIGTERM ? 0 : -1);
        EXPECT_TRUE(second->Says("listening", 2 * CInstanceServer::kTakeOverIntervalMs + kEndMs)) << ending;

        const auto third = Host({"/music/a.mid"});
        EXPECT_EQ(third->EndsWith(kEndMs), 0) << ending;
        EXPECT_TRUE(second->Says("files /music/a.mid")) << ending;
        second->Signal(SIGTERM);
        EXPECT_EQ(second->EndsWith(kEndMs), 0);
    }
}

}  // namespace
}  // namespace tonaro
