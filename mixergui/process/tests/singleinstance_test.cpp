// The single-instance guard and the activation socket: a second holder is refused, a lock left by
// a dead process is taken over, and the running instance hears "activate" and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "zcsingleinstance.h"

namespace {

class SingleInstanceTest : public ::testing::Test
{
protected:
    QTemporaryDir m_Dir;
    std::string Folder() const { return m_Dir.path().toStdString(); }
};

// The address of the guard's activation socket.
sockaddr_un SocketAddress(const ZCSingleInstanceGuard& guard)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = guard.GetSocketPath().toLocal8Bit();
    memcpy(address.sun_path, path.constData(), std::min(sizeof address.sun_path - 1, static_cast<size_t>(path.size())));
    return address;
}

// An instance that holds the guard and listens, with the requests it raises counted.
class RunningInstanceTest : public SingleInstanceTest
{
protected:
    void SetUp() override
    {
        m_pGuard = std::make_unique<ZCSingleInstanceGuard>("com.test.Key", Folder());
        ASSERT_TRUE(m_pGuard->TryAcquire());
        ASSERT_TRUE(m_Server.Listen(*m_pGuard));
        m_pActivate = std::make_unique<QSignalSpy>(&m_Server, &ZCActivationServer::activateRequested);
        m_pOpenAll = std::make_unique<QSignalSpy>(&m_Server, &ZCActivationServer::openAllIOWindowsRequested);
    }
    // A client connected to the instance's socket as raw bytes, or -1.
    int Connect()
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return -1;
        sockaddr_un address = SocketAddress(*m_pGuard);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    std::unique_ptr<ZCSingleInstanceGuard> m_pGuard;
    ZCActivationServer m_Server;
    std::unique_ptr<QSignalSpy> m_pActivate;
    std::unique_ptr<QSignalSpy> m_pOpenAll;
};

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstReleases)
{
    ZCSingleInstanceGuard first("com.test.Key", Folder());
    ZCSingleInstanceGuard second("com.test.Key", Folder());
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
}

TEST_F(SingleInstanceTest, LockOfAKilledProcessIsTakenOver)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ZCSingleInstanceGuard guard("com.test.Key", Folder());
        _exit(guard.TryAcquire() ? 0 : 1);  // ends without releasing, as a killed run would
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ZCSingleInstanceGuard guard("com.test.Key", Folder());
    EXPECT_TRUE(QFile::exists(guard.GetLockPath()));
    EXPECT_TRUE(guard.TryAcquire());
}

TEST_F(RunningInstanceTest, RunningInstanceHearsActivateAndIgnoresOtherInput)
{
    QSignalSpy& activate = *m_pActivate;
    QSignalSpy& openAll = *m_pOpenAll;

    // Unknown commands and an over-long line do nothing.
    {
        const int junk = Connect();
        ASSERT_GE(junk, 0);
        const QByteArray bytes = QByteArray("ACTIVATE\nrm -rf /\nactivatex\n") + QByteArray(200, 'a');
        ASSERT_EQ(::send(junk, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL), bytes.size());
        ::close(junk);
    }
    ZCSingleInstanceGuard other("com.test.Key", Folder());
    ASSERT_TRUE(other.SendCommand("activate", 2000));
    ASSERT_TRUE(activate.wait(5000));
    EXPECT_EQ(activate.count(), 1);
    EXPECT_EQ(openAll.count(), 0);

    ASSERT_TRUE(other.SendCommand("openAllIOWindows", 2000));
    ASSERT_TRUE(openAll.wait(5000));
    EXPECT_EQ(activate.count(), 1);
}

// The socket is read as bytes come: a command split over two writes counts once, two commands in
// one write count twice, and a line without its line feed at the end counts not at all.
TEST_F(RunningInstanceTest, CommandsAreTakenByLinesWhateverTheWritesLookLike)
{
    QSignalSpy& activate = *m_pActivate;
    QSignalSpy& openAll = *m_pOpenAll;

    const int fd = Connect();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, "acti", 4, MSG_NOSIGNAL), 4);
    QCoreApplication::processEvents();  // the server may take the first half on its own
    const char rest[] = "vate\nopenAllIOWindows\nactivate\nactivate";
    ASSERT_EQ(::send(fd, rest, sizeof(rest) - 1, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof(rest) - 1));
    ::close(fd);
    QDeadlineTimer deadline(5000);
    while ((activate.count() < 2 || openAll.count() < 1) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The unfinished last line, which came in the same write, never counts.
    EXPECT_EQ(activate.count(), 2);
    EXPECT_EQ(openAll.count(), 1);
}

TEST_F(SingleInstanceTest, SocketIsForTheUserOnlyAndAStaleOneIsReplaced)
{
    ZCSingleInstanceGuard guard("com.test.Key", Folder());
    ASSERT_TRUE(guard.TryAcquire());
    // A socket file left by a killed run.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = SocketAddress(guard);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }
    ZCActivationServer server;
    ASSERT_TRUE(server.Listen(guard));
    struct stat st;
    ASSERT_EQ(stat(guard.GetSocketPath().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(SingleInstanceTest, SendingWithoutARunningInstanceFailsWithinItsBound)
{
    // The sender keeps retrying for the whole bound (the holder may not listen yet), and no longer:
    // a start-up that hangs here would keep the user from the running window.
    ZCSingleInstanceGuard guard("com.test.Key", Folder());
    for (int boundMs : {0, 300})
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(guard.SendCommand("activate", boundMs));
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(elapsed, boundMs) << "gave up before its bound";
        EXPECT_LT(elapsed, boundMs + 2000) << "ran past its bound of " << boundMs << " ms";
    }
}

}  // namespace
