// KQ4Mixer started in hostile surroundings: an unusable data folder, a fixture that is no file or
// too big or full of errors, a broken or missing engine module, termination signals at any moment,
// and scripts/run over a failed start. Each run is bounded in time; where memory matters it runs
// with its address space capped. Every failure must name its cause and end with the stated code.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include "e2eprogram.h"

namespace {

using kq4e2e::kAddressSpaceCap;
using kq4e2e::kBoundMs;
using kq4e2e::ProgramRun;

class StartupFaultsE2ETest : public kq4e2e::ProgramTest
{
protected:
    // Ends a run that showed its failure message (the box waits for a person) as a close does.
    static void EndFailedStart(ProgramRun& run)
    {
        run.Signal(SIGTERM);
        EXPECT_EQ(run.WaitForEnd(), 0) << run.Err().toStdString();
    }

    // Nothing of the run is left: no recovery marker, no lock or socket of the guard.
    void ExpectNothingLeft()
    {
        EXPECT_FALSE(QFile::exists(m_Marker));
        const QStringList left = QDir(m_Env.value("XDG_RUNTIME_DIR")).entryList(QDir::Files | QDir::System);
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    }

    // A copy of the program in a folder of its own, to give it a Modules folder of the test's making.
    QString CopyProgram()
    {
        const QString bin = m_Home.path() + "/bin";
        QDir().mkpath(bin);
        const QString exe = bin + "/KQ4Mixer";
        if (!QFile::copy(QStringLiteral(KQ4_MIXER_EXE), exe))
            return QString();
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return exe;
    }

    static QString ModulesFolderOfBuild()
    {
        return QFileInfo(QStringLiteral(KQ4_MIXER_EXE)).absolutePath() + "/Modules";
    }
};

// The permission bits of a file or folder; -1 when it does not exist.
int Mode(const QString& path)
{
    struct stat st;
    if (::stat(path.toLocal8Bit().constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// Whether the process has a handler for the signal (its bit in SigCgt of /proc/<pid>/status).
bool CatchesSignal(qint64 pid, int sig)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
        {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (sig - 1))) != 0;
        }
    return false;
}

// ---- the data folder ----

// No other instance runs: a guard that cannot be made is said as what it is, never as a second
// instance (exit code 4), and names the folder and the system's error.
TEST_F(StartupFaultsE2ETest, UnusableDataFolderIsNamedAndEndsWithItsOwnCode)
{
    const QString file = WriteFile("plain-file", "not a folder");
    ASSERT_FALSE(file.isEmpty());
    struct Case
    {
        const char* name;
        const char* home;      // relative to the test's home; null: unchanged
        const char* dataHome;  // null: unset
    };
    const Case cases[] = {
        {"home is a file", "plain-file", nullptr},
        {"data folder below a file", nullptr, "plain-file/data"},
    };
    for (const Case& c : cases)
    {
        QProcessEnvironment env = m_Env;
        env.remove("XDG_RUNTIME_DIR");  // the guard lives in the data folder then
        env.remove("XDG_DATA_HOME");
        if (c.home)
            env.insert("HOME", m_Home.path() + "/" + c.home);
        if (c.dataHome)
            env.insert("XDG_DATA_HOME", m_Home.path() + "/" + c.dataHome);
        ProgramRun run(env, {});
        const int code = run.WaitForEnd();
        EXPECT_EQ(code, 1) << c.name << ": " << run.Err().toStdString();
        EXPECT_TRUE(run.Err().contains("KQ4Mixer: cannot start: cannot make the folder "))
            << c.name << ": " << run.Err().toStdString();
        EXPECT_TRUE(run.Err().contains(file + ": Not a directory")) << c.name << ": " << run.Err().toStdString();
        EXPECT_FALSE(run.Err().contains("another instance")) << c.name;
    }
}

// With the guard in the runtime folder the program starts without its data folder, and says what
// it goes without (the recovery marker, the log file) and why.
TEST_F(StartupFaultsE2ETest, WithoutItsDataFolderTheProgramStartsAndSaysWhatItLacks)
{
    const QString file = WriteFile("plain-file", "not a folder");
    m_Env.insert("XDG_DATA_HOME", file + "/data");
    auto run = Start();
    ASSERT_TRUE(run->WaitFor("Total Time taken")) << run->Err().toStdString();
    EXPECT_TRUE(run->Err().contains("KQ4Mixer: no recovery marker: cannot make the folder " + file +
                                    "/data/Tarno Audio: " + file + ": Not a directory"))
        << run->Err().toStdString();
    EXPECT_TRUE(run->Err().contains("simulated console: cannot make the folder " + file +
                                    "/data/Tarno Audio/Logs: " + file + ": Not a directory"))
        << run->Err().toStdString();
    EXPECT_FALSE(run->Err().contains("start-up failed")) << run->Err().toStdString();
    run->Signal(SIGTERM);
    EXPECT_EQ(run->WaitForEnd(), 0);
    ExpectNothingLeft();
}

TEST_F(StartupFaultsE2ETest, ReadOnlyDataFolderIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString data = m_Home.path() + "/read-only";
    ASSERT_TRUE(QDir().mkpath(data));
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    m_Env.remove("XDG_RUNTIME_DIR");
    m_Env.insert("XDG_DATA_HOME", data);
    auto run = Start();
    EXPECT_EQ(run->WaitForEnd(), 1) << run->Err().toStdString();
    EXPECT_TRUE(run->Err().contains("cannot start: cannot make the folder " + data + "/Tarno Audio"))
        << run->Err().toStdString();
    EXPECT_TRUE(run->Err().contains("Permission denied")) << run->Err().toStdString();
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// ---- the fixture ----

// A device, a FIFO, a folder or an oversized file in the fixture's place is refused by name at
// once: no read without end, no memory growth, no wait for a writer.
TEST_F(StartupFaultsE2ETest, FixtureThatIsNoBoundedFileIsRefusedByName)
{
    const QString fifo = m_Home.path() + "/fixture.fifo";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString folder = m_Home.path() + "/fixture-folder";
    ASSERT_TRUE(QDir().mkpath(folder));
    // A sparse file far beyond the cap: nothing of it may be read.
    const QString huge = m_Home.path() + "/huge.yaml";
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(8) * 1024 * 1024 * 1024));
    }
    struct Case
    {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: the fixture is not a regular file (a character device)"},
        {fifo, fifo + ": the fixture is not a regular file (a FIFO)"},
        {folder, folder + ": the fixture is not a regular file (a folder)"},
        {huge, huge + ": the fixture holds 8589934592 bytes, more than the 1048576 a fixture may hold"},
        {m_Home.path() + "/absent.yaml", m_Home.path() + "/absent.yaml: cannot open the fixture: No such file"},
    };
    for (const Case& c : cases)
    {
        m_Env.insert("KQ4_SIM_FIXTURE", c.path);
        auto run = Start({}, kAddressSpaceCap);
        EXPECT_TRUE(run->WaitFor("KQ4Mixer: start-up failed ("))
            << c.path.toStdString() << ": " << run->Err().toStdString();
        EXPECT_TRUE(run->Err().contains(c.reason)) << run->Err().toStdString();
        EndFailedStart(*run);
        ExpectNothingLeft();
    }
}

// A large broken fixture: the first few dozen errors, then their count; bounded time and memory.
// The log of the failed start (in the logs folder, private to the user) holds the same.
TEST_F(StartupFaultsE2ETest, ManyFixtureErrorsAreCutToAFewDozenAndLogged)
{
    QByteArray text = "fixture: 1\n";
    for (int i = 0; i < 20000; ++i)
        text += "key" + QByteArray::number(i) + ": 1\n";
    const QString fixture = WriteFile("many-errors.yaml", text);
    m_Env.insert("KQ4_SIM_FIXTURE", fixture);
    auto run = Start({}, kAddressSpaceCap);
    ASSERT_TRUE(run->WaitFor("KQ4Mixer: start-up failed (-1017)")) << run->Err().left(2000).toStdString();
    EXPECT_EQ(run->Err().count(": unknown key"), 30) << run->Err().left(2000).toStdString();
    EXPECT_TRUE(run->Err().contains("many-errors.yaml:2:1: key0: unknown key"));
    EXPECT_TRUE(run->Err().contains("many-errors.yaml: 19970 more errors not shown"));
    EndFailedStart(*run);

    const QString log = m_LogsFolder + "/KQ4Mixer.log";
    const QString logText = ReadText(log);
    EXPECT_TRUE(logText.contains("many-errors.yaml: 19970 more errors not shown")) << logText.toStdString();
    EXPECT_TRUE(logText.contains("start-up failed (-1017)"));
    EXPECT_TRUE(logText.contains("Started Phase: Core Init"));
    EXPECT_EQ(Mode(log), 0600);
    EXPECT_EQ(Mode(m_LogsFolder), 0700);
}

// Each refused fixture says what is wrong and where; the program still ends with 0 after its message.
TEST_F(StartupFaultsE2ETest, FixtureFaultsAreNamedWithTheirPlace)
{
    struct Case
    {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "empty.yaml: the fixture is empty; it needs at least \"fixture: 1\""},
        {"fixture: 1\nconsole: {this_host: a}\nconsole: {this_host: b}\n",
         "empty.yaml:3:1: console: duplicate key (first given on line 2)"},
        {"fixture: 1\napp_logic: {bank_device_limit: -1}\n",
         "empty.yaml:2:32: app_logic.bank_device_limit: -1 is not a device count (0 to 64)"},
        {"fixture: 1\nsessions: {root: \"{home}/x\"}\n", "sessions.root: unknown placeholder {home}"},
        {"fixture: 1\nmixer: [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]\n",
         "empty.yaml:2:39: values nested more than 32 levels deep"},
    };
    for (const Case& c : cases)
    {
        m_Env.insert("KQ4_SIM_FIXTURE", WriteFile("empty.yaml", c.text));
        auto run = Start({}, kAddressSpaceCap);
        EXPECT_TRUE(run->WaitFor("KQ4Mixer: start-up failed (-1017)")) << c.text << run->Err().toStdString();
        EXPECT_TRUE(run->Err().contains(c.reason)) << c.text << run->Err().toStdString();
        EndFailedStart(*run);
    }
}

// ---- the engine module ----

// A broken, missing or unreachable module, or a missing fixtures folder, fails the start with the
// path named; a truncated module is refused before it is mapped (no bus error). A missing watchdog
// does not stop the start, and is logged.
TEST_F(StartupFaultsE2ETest, ModuleAndFixtureFolderFaultsNameThePath)
{
    const QString exe = CopyProgram();
    ASSERT_FALSE(exe.isEmpty());
    const QString modules = QFileInfo(exe).absolutePath() + "/Modules";
    const QString module = modules + "/DirodEdozOD.so";
    const QString builtModule = ModulesFolderOfBuild() + "/DirodEdozOD.so";
    QFile built(builtModule);
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray moduleBytes = built.readAll();
    ASSERT_GT(moduleBytes.size(), 65536);

    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"truncated module",
         [&] {
             QDir().mkpath(modules);
             QFile f(module);
             f.open(QIODevice::WriteOnly);
             f.write(moduleBytes.left(65536));
         },
         "cannot load the engine module " + module + ": truncated: 65536 bytes"},
        {"missing module", [&] { QFile::remove(module); },
         "cannot load the engine module " + module + ": No such file or directory (-1002)"},
        {"Modules is a file",
         [&] {
             QDir(modules).removeRecursively();
             QFile f(modules);
             f.open(QIODevice::WriteOnly);
         },
         "cannot load the engine module " + module + ": Not a directory"},
        {"no fixtures folder",
         [&] {
             QFile::remove(modules);
             QDir().mkpath(modules);
             QFile::copy(builtModule, module);
         },
         modules + "/SimConsole/fixtures/default.yaml: cannot open the fixture: No such file or directory"},
    };
    for (const Case& c : cases)
    {
        c.prepare();
        ProgramRun run(m_Env, {}, kAddressSpaceCap, exe);
        EXPECT_TRUE(run.WaitFor("KQ4Mixer: start-up failed (")) << c.name << ": " << run.Err().toStdString();
        EXPECT_TRUE(run.Err().contains(c.reason)) << c.name << ": " << run.Err().toStdString();
        EndFailedStart(run);
        ExpectNothingLeft();
    }
    // The last start got as far as the engine; its log names the path and the missing watchdog.
    const QString log = ReadText(m_LogsFolder + "/KQ4Mixer.log");
    EXPECT_TRUE(log.contains("cannot load the engine module " + module + ": truncated")) << log.toStdString();
    EXPECT_TRUE(log.contains("/SimConsole/fixtures/default.yaml: cannot open the fixture")) << log.toStdString();
    EXPECT_TRUE(
        log.contains("the watchdog cannot be started: " + modules + "/TarnoWatchdog: No such file or directory"))
        << log.toStdString();

    // With the fixtures in place the start goes through, watchdog or not.
    QDir().mkpath(modules + "/SimConsole/fixtures");
    ASSERT_TRUE(QFile::copy(ModulesFolderOfBuild() + "/SimConsole/fixtures/default.yaml",
                            modules + "/SimConsole/fixtures/default.yaml"));
    ProgramRun good(m_Env, {}, kAddressSpaceCap, exe);
    ASSERT_TRUE(good.WaitFor("Total Time taken")) << good.Err().toStdString();
    EXPECT_FALSE(good.Err().contains("start-up failed")) << good.Err().toStdString();
    good.Signal(SIGTERM);
    EXPECT_EQ(good.WaitForEnd(), 0);
    ExpectNothingLeft();
}

// ---- termination signals ----

// SIGHUP ends the program as SIGTERM does: exit code 0, no lock, no marker, so the next start sees
// a clean end; the log says how it ended.
TEST_F(StartupFaultsE2ETest, SighupClosesCleanly)
{
    {
        auto run = Start();
        ASSERT_TRUE(run->WaitFor("Total Time taken")) << run->Err().toStdString();
        EXPECT_TRUE(QFile::exists(m_Marker));
        run->Signal(SIGHUP);
        EXPECT_EQ(run->WaitForEnd(), 0) << run->Err().toStdString();
        ExpectNothingLeft();
    }
    const QString log = ReadText(m_LogsFolder + "/hb.log");
    EXPECT_TRUE(log.contains("ending on the termination signal Hangup")) << log.toStdString();
    EXPECT_TRUE(log.contains("KQ4Mixer ends with the exit code 0"));

    auto next = Start();
    ASSERT_TRUE(next->WaitFor("Total Time taken")) << next->Err().toStdString();
    EXPECT_FALSE(next->Err().contains("did not shut down cleanly")) << next->Err().toStdString();
    next->Signal(SIGHUP);
    EXPECT_EQ(next->WaitForEnd(), 0);
}

// A termination signal counts from the first moment the program can catch one: sent as soon as
// the handler is there, wherever the start-up is, it ends the program with 0 and leaves nothing.
TEST_F(StartupFaultsE2ETest, TerminationSignalsAreHonouredFromTheFirstMoment)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
    {
        auto run = Start();
        ASSERT_TRUE(run->Process().waitForStarted(kBoundMs));
        QDeadlineTimer deadline(kBoundMs);
        while (!CatchesSignal(run->Pid(), sig) && !deadline.hasExpired() && run->Process().state() == QProcess::Running)
            QThread::usleep(200);
        ASSERT_TRUE(CatchesSignal(run->Pid(), sig)) << strsignal(sig);
        run->Signal(sig);
        EXPECT_EQ(run->WaitForEnd(), 0) << strsignal(sig) << ": " << run->Err().toStdString();
        EXPECT_FALSE(run->Err().contains("start-up failed")) << run->Err().toStdString();
        ExpectNothingLeft();
    }
}

// "--help" waits for a key; a termination signal ends that wait too.
TEST_F(StartupFaultsE2ETest, TerminationEndsTheWaitOfHelp)
{
    auto run = Start({"--help"});
    ASSERT_TRUE(run->WaitFor("Press enter to continue ..."));
    run->Signal(SIGTERM);
    EXPECT_EQ(run->WaitForEnd(), 0);
}

// ---- scripts/run ----

// scripts/run over a build folder of the suite: it must run what the folder holds and build nothing,
// since other tests run that folder's programs meanwhile and a build could relink one while it runs.
class RunScriptTest : public StartupFaultsE2ETest
{
protected:
    struct Outcome
    {
        bool ended = false;
        int exitCode = -1;
        QString out;
    };

    Outcome RunScript(const QString& buildDir)
    {
        QProcess script;
        QProcessEnvironment env = m_Env;
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("KQ4_BUILD_DIR", buildDir);
        env.insert("KQ4_NO_BUILD", "1");
        env.insert("KQ4_SCREENSHOT", m_Home.path() + "/shot.png");
        env.insert("KQ4_RUN_TIMEOUT", "60");
        env.insert("KQ4_SIM_FIXTURE", WriteFile("bad.yaml", "fixture: 7\n"));
        script.setProcessEnvironment(env);
        script.start(QStringLiteral(KQ4_SOURCE_DIR "/scripts/run"), QStringList());
        Outcome outcome;
        outcome.ended = script.waitForFinished(150000);
        if (!outcome.ended)
        {
            script.kill();
            script.waitForFinished(5000);
        }
        outcome.exitCode = script.exitCode();
        outcome.out = QString::fromLocal8Bit(script.readAllStandardOutput() + script.readAllStandardError());
        return outcome;
    }

    // What a build step leaves in the folder: ninja notes every step it runs (the re-check of the
    // globbed folders too, which runs on every build) in its log.
    static std::string BuildLogState()
    {
        const QFileInfo log(QStringLiteral(KQ4_BUILD_DIR "/.ninja_log"));
        return QStringLiteral("%1 bytes, changed %2")
            .arg(log.size())
            .arg(log.lastModified().toString(Qt::ISODateWithMs))
            .toStdString();
    }
};

// A start that failed is no success for scripts/run: it ends non-zero and gives the program's reason.
TEST_F(RunScriptTest, FailsWhenTheProgramDidNotStartAndBuildsNothing)
{
    const std::string before = BuildLogState();
    const Outcome run = RunScript(QStringLiteral(KQ4_BUILD_DIR));
    ASSERT_TRUE(run.ended) << "scripts/run did not end; it wrote:\n" << run.out.toStdString();
    EXPECT_NE(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("run: KQ4Mixer did not start:")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("bad.yaml:1:10: fixture: 7 is not a known fixture version")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("run: screenshot written")) << run.out.toStdString();
    EXPECT_EQ(BuildLogState(), before) << "scripts/run built in the suite's build folder:\n" << run.out.toStdString();
}

// Without a build, a folder that holds no program is said to be one, and nothing is made in it.
TEST_F(RunScriptTest, WithoutABuildAFolderWithoutTheProgramIsNamed)
{
    const QString empty = m_Home.path() + "/nobuild";
    ASSERT_TRUE(QDir().mkpath(empty));
    const Outcome run = RunScript(empty);
    ASSERT_TRUE(run.ended) << run.out.toStdString();
    EXPECT_NE(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("run: " + empty + "/bin/KQ4Mixer is not built")) << run.out.toStdString();
    EXPECT_TRUE(QDir(empty).isEmpty())
        << QDir(empty).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ").toStdString();
}

}  // namespace
