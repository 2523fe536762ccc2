// KQ4Mixer started as a child process for a whole-program test: a temporary home with every XDG
// folder inside it, the offscreen platform, optionally a cap on the child's address space, and
// bounded waits on what it prints and on its end.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "e2esanitized.h"
#include "zcthreaddump.h"

namespace kq4e2e {

// The address space a run may use where memory matters: a normal run needs well under half.
constexpr rlim_t kAddressSpaceCap = 1536ULL * 1024 * 1024;
// How long a run may take to say what it is waited for: a bound for a failure only, long enough for
// an instrumented build on a loaded machine.
constexpr int kBoundMs = kSanitized ? 60000 : 15000;

// The processes whose parent is the given one and whose executable's file name is name.
inline QList<qint64> ChildrenNamed(qint64 parent, const QString& name)
{
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks and parentheses, the last ")" ends it.
        const QString line = QString::fromLocal8Bit(stat.readAll());
        const QStringList fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent &&
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith('/' + name))
            found << pid;
    }
    return found;
}

// A process whose child end caps its address space before the program runs.
class ZCCappedProcess : public QProcess
{
public:
    void SetAddressSpaceCap(rlim_t bytes) { m_Cap = bytes; }

protected:
    void setupChildProcess() override
    {
        // A sanitizer build reserves terabytes of address space for its shadow memory at start and
        // cannot run under any cap; there the sanitizer's own checks stand in for it.
        if (m_Cap != 0 && !kSanitized)
        {
            struct rlimit limit;
            limit.rlim_cur = m_Cap;
            limit.rlim_max = m_Cap;
            setrlimit(RLIMIT_AS, &limit);
        }
    }

private:
    rlim_t m_Cap = 0;
};

class ProgramRun
{
public:
    ProgramRun(const QProcessEnvironment& env, const QStringList& args, rlim_t addressSpaceCap = 0,
               const QString& program = QStringLiteral(KQ4_MIXER_EXE))
    {
        m_Process.setProcessEnvironment(env);
        m_Process.SetAddressSpaceCap(addressSpaceCap);
        m_Process.start(program, args);
    }
    ~ProgramRun()
    {
        if (m_Process.state() != QProcess::NotRunning)
        {
            m_Process.kill();
            m_Process.waitForFinished(kBoundMs);
        }
    }
    QProcess& Process() { return m_Process; }
    qint64 Pid() const { return m_Process.processId(); }

    // Waits until standard output or standard error holds the text. A run that is still going when
    // the bound ends has overrun: its threads' stacks go to standard error.
    bool WaitFor(const QString& text, int boundMs = kBoundMs)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;)
        {
            Collect();
            if (m_Out.contains(text) || m_Err.contains(text))
                return true;
            if (m_Process.state() == QProcess::NotRunning)
                return false;
            if (timer.elapsed() > boundMs)
            {
                DumpThreads(QStringLiteral("\"%1\" not seen within %2 ms").arg(text).arg(boundMs));
                return false;
            }
            m_Process.waitForReadyRead(50);
        }
    }
    // The exit code after a normal end; -1000 for an end by a signal, -1 when still running (its
    // threads' stacks then go to standard error).
    int WaitForEnd(int boundMs = kBoundMs)
    {
        if (m_Process.state() != QProcess::NotRunning && !m_Process.waitForFinished(boundMs))
        {
            DumpThreads(QStringLiteral("no end within %1 ms").arg(boundMs));
            return -1;
        }
        Collect();
        if (m_Process.exitStatus() == QProcess::CrashExit)
            return -1000;
        return m_Process.exitCode();
    }
    // Only a running child: a process that already ended (or never started) has the id 0, and
    // kill(0, ...) would signal the whole process group of the test and of whatever runs it.
    void Signal(int sig)
    {
        const pid_t pid = static_cast<pid_t>(m_Process.processId());
        if (pid > 0)
            ::kill(pid, sig);
    }
    const QString& Out()
    {
        Collect();
        return m_Out;
    }
    const QString& Err()
    {
        Collect();
        return m_Err;
    }

    // The stacks of the running program's threads on standard error, with the reason.
    void DumpThreads(const QString& why)
    {
        // Started through a wrapper (xvfb-run), the program is the wrapper's child.
        QString dump = e2e::ThreadDump(m_Process.processId());
        for (qint64 child : ChildrenNamed(m_Process.processId(), QStringLiteral("KQ4Mixer")))
            dump += e2e::ThreadDump(child);
        std::fprintf(stderr, "KQ4Mixer (process %lld): %s\n%s", static_cast<long long>(m_Process.processId()),
                     qPrintable(why), qPrintable(dump));
        std::fflush(stderr);
    }

private:
    void Collect()
    {
        m_Out += QString::fromLocal8Bit(m_Process.readAllStandardOutput());
        m_Err += QString::fromLocal8Bit(m_Process.readAllStandardError());
    }
    ZCCappedProcess m_Process;
    QString m_Out;
    QString m_Err;
};

// A temporary home with its XDG folders (each private to the user), and the environment of a run.
class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        const QString root = m_Home.path();
        m_Env = QProcessEnvironment::systemEnvironment();
        m_Env.insert("HOME", root);
        const char* const folders[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",       "XDG_STATE_HOME",
                                       "XDG_RUNTIME_DIR", "PUBLIC",        "TARNO_COMMON_APPDATA", "TMPDIR"};
        for (const char* name : folders)
        {
            const QString dir = root + "/" + name;
            QDir().mkpath(dir);
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            m_Env.insert(name, dir);
        }
        m_Env.insert("QT_QPA_PLATFORM", "offscreen");
        m_Env.remove("KQ4_SIM_NETDRIVER");
        m_Env.remove("KQ4_SIM_FACTORY_RESULT");
        m_Env.remove("KQ4_SIM_FIXTURE");
        m_Marker = root + "/XDG_DATA_HOME/Tarno Audio/KQ4Mixer.proc";
        m_LogsFolder = root + "/XDG_DATA_HOME/Tarno Audio/Logs";
    }

    std::unique_ptr<ProgramRun> Start(const QStringList& args = {}, rlim_t addressSpaceCap = 0)
    {
        return std::make_unique<ProgramRun>(m_Env, args, addressSpaceCap);
    }

    // Writes a file below the home; its path.
    QString WriteFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_Home.path() + "/" + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return path;
    }

    // The text of a file (empty when it cannot be read).
    static QString ReadText(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir m_Home;
    QProcessEnvironment m_Env;
    QString m_Marker;
    QString m_LogsFolder;
};

}  // namespace kq4e2e
