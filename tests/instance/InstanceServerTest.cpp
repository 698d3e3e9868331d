/*
 * Tests the single-instance handover, where a CInstanceServer listens on a local socket and a
 * CFileHandover, as a later start, sends it file paths and waits for an answer. Send blocks, and
 * the server only works through this thread's event loop, so the fixture runs each send on a
 * thread of its own while the test thread keeps processing events. Each test gets a fresh
 * temporary folder, so no two tests share a socket path. The tests cover delivery and signal
 * order, starts with no listener, leftover socket files, bad or stalled senders, a listener that
 * never answers, and how socket names follow from the display variables.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "app/instance/FileHandover.h"
#include "app/instance/HandoverMessage.h"
#include "app/instance/InstanceServer.h"

namespace tonaro {
namespace {

// What a program that crashed while listening leaves behind: the socket file, with no one on it.
void LeaveDeadSocket(const QString& path) {
    // A bound socket that never listens makes the file, and closing it leaves the file in place
    // with nothing accepting, so later connects to that path fail.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The address was zero-filled, so a name strictly shorter than sun_path keeps its terminating
    // zero after the copy.
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

// The sending side blocks, as in a second start: it runs on a thread of its own while this
// thread's event loop serves.
class InstanceServerTest : public ::testing::Test {
protected:
    QString SocketName() const { return folder.filePath("tonaro2.socket"); }

    // Polls the future without waiting and processes events for up to 10 ms between polls; without
    // this loop the server's reply could not run and Send would only end by timing out.
    bool SendWhileServing(const QStringList& paths, int timeoutMs = CFileHandover::kDefaultTimeoutMs) {
        // The lambda captures copies of the name and paths, so the worker thread never reads the
        // fixture.
        std::future<bool> sent = std::async(std::launch::async, [name = SocketName(), paths, timeoutMs] {
            return CFileHandover(name, timeoutMs).Send(paths);
        });
        while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return sent.get();
    }

    // Removed at the end of each test together with any socket file left inside it.
    QTemporaryDir folder;
};

TEST_F(InstanceServerTest, RunningProgramGetsThePathsAndIsAskedToComeToTheFront) {
    CInstanceServer server(SocketName());
    ASSERT_TRUE(server.Listen());
    QStringList order;
    QStringList received;
    // The order list records both signals, so the test can check that activation comes before the
    // files.
    QObject::connect(&server, &CInstanceServer::activationRequested, [&] { order.append("activate"); });
    QObject::connect(&server, &CInstanceServer::filesReceived, [&](const QStringList& paths) {
        order.append("files");
        received = paths;
    });

    EXPECT_TRUE(SendWhileServing({"/music/a.mid", "/music/b.wav"}));
    EXPECT_EQ(received, (QStringList{"/music/a.mid", "/music/b.wav"}));
    EXPECT_EQ(order, (QStringList{"activate", "files"}));

    // Each later start is served the same way.
    EXPECT_TRUE(SendWhileServing({"/music/c.mid"}));
    EXPECT_EQ(received, QStringList{"/music/c.mid"});
    // Two entries for each send, so the second send also raised both signals.
    EXPECT_EQ(order.size(), 4);
}

TEST_F(InstanceServerTest, WithoutARunningProgramTheStartGoesOnAlone) {
    EXPECT_FALSE(CFileHandover(SocketName()).Send({"/music/a.mid"}));
    // An empty socket name is refused as well.
    EXPECT_FALSE(CFileHandover(QString()).Send({"/music/a.mid"}));

    // A socket file left by a program that crashed is no running program.
    LeaveDeadSocket(SocketName());
    // The file exists but nothing accepts on it, so Send still reports false.
    EXPECT_FALSE(CFileHandover(SocketName()).Send({"/music/a.mid"}));
}

TEST_F(InstanceServerTest, LeftoverSocketIsReplacedButALiveProgramKeepsItsName) {
    LeaveDeadSocket(SocketName());
    CInstanceServer first(SocketName());
    // The first server takes over the path despite the dead socket file left there.
    ASSERT_TRUE(first.Listen());

    CInstanceServer second(SocketName());
    // The name is held by a live listener, so the second server is refused, and the send below
    // still reaches the first one.
    EXPECT_FALSE(second.Listen());
    QSignalSpy files(&first, &CInstanceServer::filesReceived);
    EXPECT_TRUE(SendWhileServing({"/music/a.mid"}));
    EXPECT_EQ(files.size(), 1);

    // A server with an empty name does not listen.
    EXPECT_FALSE(CInstanceServer(QString()).Listen());
}

TEST_F(InstanceServerTest, NextProgramListensOnceTheListenerHasEnded) {
    {
        CInstanceServer first(SocketName());
        ASSERT_TRUE(first.Listen());
        CInstanceServer second(SocketName());
        // Leaving this block destroys both servers, which must free the name for the next one.
        EXPECT_FALSE(second.Listen());
    }
    CInstanceServer next(SocketName());
    EXPECT_TRUE(next.Listen());
    EXPECT_TRUE(SendWhileServing({"/music/a.mid"}));
}

TEST_F(InstanceServerTest, GarbageAndStalledSendersGetNoAnswerAndChangeNothing) {
    CInstanceServer server(SocketName());
    ASSERT_TRUE(server.Listen());
    QSignalSpy activations(&server, &CInstanceServer::activationRequested);
    QSignalSpy files(&server, &CInstanceServer::filesReceived);

    // An unrelated protocol, an eight-byte input, and a valid message followed by extra bytes; the
    // server drops each of them without answering.
    for (const QByteArray& garbage : {QByteArray("GET / HTTP/1.1\r\n\r\n"), QByteArray("TNR2\xff\xff\xff\xff", 8),
                                      *handover::Encode({"/a.mid"}) + "trailing"}) {
        QLocalSocket socket;
        socket.connectToServer(SocketName());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(garbage);
        socket.flush();
        // QTRY_COMPARE keeps running the event loop until the server has closed the connection or
        // the wait runs out.
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        EXPECT_EQ(socket.bytesAvailable(), 0);
    }
    // A sender that stops halfway is not answered; its files are not added.
    QLocalSocket halfway;
    halfway.connectToServer(SocketName());
    ASSERT_TRUE(halfway.waitForConnected(1000));
    // Dropping the last three bytes leaves the message incomplete, so the server must keep waiting
    // for the rest.
    halfway.write(handover::Encode({"/music/a.mid"})->chopped(3));
    halfway.flush();
    // Gives the server time to read the partial message before its signal counts are checked.
    QTest::qWait(100);

    EXPECT_EQ(activations.size(), 0);
    EXPECT_EQ(files.size(), 0);
    // The stalled connection is still open here, and a full send must still be served alongside
    // it.
    EXPECT_TRUE(SendWhileServing({"/music/b.mid"}));
    ASSERT_EQ(files.size(), 1);
    // The first argument of the first emission.
    EXPECT_EQ(files[0][0].toStringList(), QStringList{"/music/b.mid"});
}

TEST_F(InstanceServerTest, ProgramThatNeverAnswersIsGivenUpOn) {
    QLocalServer silent;
    // A plain QLocalServer accepts connections but never replies.
    ASSERT_TRUE(silent.listen(SocketName()));
    // A 200 ms timeout keeps the wait short; Send gives up and reports false.
    EXPECT_FALSE(SendWhileServing({"/music/a.mid"}, 200));
}

TEST_F(InstanceServerTest, EachDisplayHasItsOwnSocketInTheUsersRuntimeFolder) {
    struct Case {
        const char* wayland;
        const char* x11;
        const char* socket;
    };
    // The screen number after the dot is dropped, each ':' and '/' becomes '_', a Wayland name
    // wins over DISPLAY, and with neither set the name has no suffix. For example,
    // "localhost:10.0" gives "tonaro2-localhost_10.socket".
    const Case cases[] = {
        {"", ":0", "tonaro2-_0.socket"},
        {"", ":0.1", "tonaro2-_0.socket"},
        {"", ":1", "tonaro2-_1.socket"},
        {"", "localhost:10.0", "tonaro2-localhost_10.socket"},
        {"", "host.example.org:10", "tonaro2-host.example.org_10.socket"},
        {"", "/tmp/launch-x/org.xquartz:0", "tonaro2-_tmp_launch-x_org.xquartz_0.socket"},
        {"wayland-0", ":0", "tonaro2-wayland-0.socket"},
        {"/run/user/1000/wayland-1", "", "tonaro2-_run_user_1000_wayland-1.socket"},
        {"", "", "tonaro2.socket"},
    };
    for (const Case& c : cases) {
        // The runtime folder is passed in, so these cases do not depend on the environment.
        EXPECT_EQ(CInstanceServer::NameFor("/run/user/7", c.wayland, c.x11), QStringLiteral("/run/user/7/") + c.socket)
            << c.wayland << " " << c.x11;
    }

    // Saves the three variables so they can be put back after DefaultName has been checked with
    // test values.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedDisplay = qgetenv("DISPLAY");
    const QByteArray savedWayland = qgetenv("WAYLAND_DISPLAY");
    // Gives the folder owner-only permissions before it serves as XDG_RUNTIME_DIR.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
    qputenv("DISPLAY", ":7.0");
    qunsetenv("WAYLAND_DISPLAY");
    // ":7.0" loses its screen part and becomes "_7".
    EXPECT_EQ(CInstanceServer::DefaultName(), folder.filePath("tonaro2-_7.socket"));
    // A server built without a name takes DefaultName.
    EXPECT_EQ(CInstanceServer().Name(), folder.filePath("tonaro2-_7.socket"));
    for (const auto& [name, value] : {std::pair{"XDG_RUNTIME_DIR", saved}, std::pair{"DISPLAY", savedDisplay},
                                      std::pair{"WAYLAND_DISPLAY", savedWayland}}) {
        // qgetenv returns a null array for an unset variable, which tells apart a variable that
        // was unset from one that was set but empty.
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
}

}  // namespace
}  // namespace tonaro
