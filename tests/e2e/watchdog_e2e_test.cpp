// The watchdog program: it ends when the watched process is gone, and starts the program again
// with its own argument vector only when asked to.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A bound for a failure only: an instrumented watchdog on a loaded machine may take its time.
constexpr int kWatchdogBoundMs = 60000;

// Whether the watchdog has taken the watched process in hand: it then sleeps between its looks at
// the process, and sleeping is the one thing it does after it knows which process it watches. Until
// then, a watched process that ends first is one the watchdog never saw (it ends with nothing to
// do), which is not what a test of the watch means to try.
bool IsWatching(qint64 watchdog)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(watchdog));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    const long number = call.readAll().split(' ').value(0).toLong();
    return number == SYS_clock_nanosleep || number == SYS_nanosleep;
}

// Waits (bounded) until the running watchdog watches.
bool WaitUntilWatching(QProcess& watchdog)
{
    QDeadlineTimer deadline(kWatchdogBoundMs);
    while (!IsWatching(watchdog.processId()))
    {
        if (deadline.hasExpired() || watchdog.state() != QProcess::Running)
            return false;
        QThread::usleep(500);
    }
    return true;
}

TEST(WatchdogE2E, EndsWhenTheWatchedProcessIsGone)
{
    QProcess watched;
    watched.start("/bin/sleep", {"30"});
    ASSERT_TRUE(watched.waitForStarted(kWatchdogBoundMs));
    QProcess watchdog;
    watchdog.start(QStringLiteral(KQ4_WATCHDOG_EXE),
                   {"--pid", QString::number(watched.processId()), "--file", "/bin/sleep", "--args", "30"});
    ASSERT_TRUE(watchdog.waitForStarted(kWatchdogBoundMs));
    ASSERT_TRUE(WaitUntilWatching(watchdog)) << watchdog.readAllStandardError().toStdString();
    watched.kill();
    watched.waitForFinished(kWatchdogBoundMs);
    ASSERT_TRUE(watchdog.waitForFinished(kWatchdogBoundMs));
    EXPECT_EQ(watchdog.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watchdog.exitCode(), 0);
}

TEST(WatchdogE2E, RestartsWithTheArgumentsAsTheyWereGiven)
{
    QTemporaryDir dir;
    // One argument holding a blank and a quote stays one argument: no shell splits it.
    const QString target = dir.path() + "/made by \"restart\" --SD x";
    QProcess watched;
    watched.start("/bin/sleep", {"30"});
    ASSERT_TRUE(watched.waitForStarted(kWatchdogBoundMs));
    QProcess watchdog;
    watchdog.start(QStringLiteral(KQ4_WATCHDOG_EXE), {"--pid", QString::number(watched.processId()), "--file",
                                                      "/usr/bin/touch", "--restart", "--args", target});
    ASSERT_TRUE(watchdog.waitForStarted(kWatchdogBoundMs));
    ASSERT_TRUE(WaitUntilWatching(watchdog)) << watchdog.readAllStandardError().toStdString();
    watched.kill();
    watched.waitForFinished(kWatchdogBoundMs);
    ASSERT_TRUE(watchdog.waitForFinished(kWatchdogBoundMs));
    EXPECT_EQ(watchdog.exitCode(), 0);
    // touch runs detached; wait (bounded) for its file.
    QDeadlineTimer deadline(kWatchdogBoundMs);
    while (!QFile::exists(target) && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(target));
}

TEST(WatchdogE2E, RefusesAnIncompleteCommandLine)
{
    QProcess watchdog;
    watchdog.start(QStringLiteral(KQ4_WATCHDOG_EXE), {"--pid", "1"});
    ASSERT_TRUE(watchdog.waitForFinished(kWatchdogBoundMs));
    EXPECT_EQ(watchdog.exitCode(), 2);
}

}  // namespace
