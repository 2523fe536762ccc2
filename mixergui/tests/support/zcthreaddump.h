// The stacks of every thread of a running process, for the output of a test whose wait ran out:
// where the process is stuck says more than that it did not answer. gdb attaches for the moment of
// the dump and leaves the process as it was.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace e2e {

inline QString ThreadDump(qint64 pid, int boundMs = 60000)
{
    if (pid <= 0)
        return QStringLiteral("no thread dump: the process has ended");
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                                      QStringLiteral("-nx"), QStringLiteral("-ex"), QStringLiteral("info threads"),
                                      QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    if (!gdb.waitForStarted(boundMs))
        return QStringLiteral("no thread dump: gdb could not be started (apt-get install gdb)");
    if (!gdb.waitForFinished(boundMs))
    {
        gdb.kill();
        gdb.waitForFinished(boundMs);
        return QStringLiteral("no thread dump: gdb did not finish");
    }
    return QStringLiteral("---- threads of process %1 ----\n").arg(pid) + QString::fromLocal8Bit(gdb.readAll()) +
           QStringLiteral("---- end of the threads of process %1 ----\n").arg(pid);
}

}  // namespace e2e
