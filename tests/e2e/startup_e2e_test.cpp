// KQ4Mixer as a whole program: the start-up phases and their end, termination by signal with the
// recovery marker removed, the single-instance guard (a second instance ends with 4, a killed
// run's guard does not block), the driver failure messages, "help", "PostInstallation" and the
// crash report. Every wait is bounded.
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>

#include <algorithm>

#include "e2eprogram.h"

namespace {

using kq4e2e::ProgramRun;

class StartupE2ETest : public kq4e2e::ProgramTest
{};

// The stopwatch lines without their durations.
std::string PhaseLines(const QString& out)
{
    QStringList lines;
    for (QString line : out.split('\n', Qt::SkipEmptyParts))
    {
        if (!line.startsWith("ZCMixerApp::Initialize: "))
            continue;
        const int took = line.indexOf(" took : ");
        const int total = line.indexOf("Total Time taken : ");
        if (took >= 0)
            line.truncate(took + 5);
        else if (total >= 0)
            line.truncate(total + 16);
        lines << line.mid(24);
    }
    return lines.join('|').toStdString();
}

// The main road: every phase in order, the event loop, and SIGTERM ending it as a close does.
TEST_F(StartupE2ETest, PhasesRunToTheEventLoopAndSigtermEndsItWithTheMarkerRemoved)
{
    auto run = Start();
    ASSERT_TRUE(run->WaitFor("Total Time taken")) << run->Out().toStdString() << run->Err().toStdString();
    EXPECT_FALSE(run->Err().contains("did not shut down cleanly"));
    EXPECT_EQ(PhaseLines(run->Out()),
              "Started Phase: Beginning|Phase: Beginning took|Started Phase: Core Init|Phase: Core Init took|"
              "Started Phase: After Core Init|Phase: After Core Init took|Started Phase: Load Config|"
              "Phase: Load Config took|Started Phase: After Load Config|Phase: After Load Config took|"
              "Total Time taken")
        << run->Out().toStdString();
    EXPECT_FALSE(run->Err().contains("start-up failed")) << run->Err().toStdString();
    EXPECT_TRUE(QFile::exists(m_Marker));

    run->Signal(SIGTERM);
    EXPECT_EQ(run->WaitForEnd(), 0) << run->Err().toStdString();
    EXPECT_FALSE(QFile::exists(m_Marker));
}

// A start that goes as it should logs nothing at the failure level: neither the first start nor the
// next one, which takes up the previous run's untitled session.
TEST_F(StartupE2ETest, NormalStartsLogNoFailure)
{
    for (int start = 0; start < 2; ++start)
    {
        auto run = Start({"--NoSplashScreen"});
        ASSERT_TRUE(run->WaitFor("first paint of the main window")) << start << run->Err().toStdString();
        run->Signal(SIGTERM);
        ASSERT_EQ(run->WaitForEnd(), 0) << start << run->Err().toStdString();
    }
    const QString log = ReadText(m_LogsFolder + "/hb.log");
    ASSERT_EQ(log.count("ends with the exit code 0"), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("[4] general zcsimconsole_sessions.cpp")) << log.toStdString();
    // From each start to the signal that ends the run: the stop itself is not a start.
    bool running = false;
    for (const QString& line : log.split('\n'))
    {
        if (line.contains("starting, process"))
            running = true;
        else if (line.contains("ending on the termination signal"))
            running = false;
        else if (running)
        {
            EXPECT_FALSE(line.contains(" [6] ") || line.contains(" [5] ")) << line.toStdString();
        }
    }
}

// The watchdog the program starts holds 0 to 2 and no other descriptor, though the program holds
// descriptors without close-on-exec when it starts it: here two handed down by this test, as a
// library on another thread of the program may hold a pipe's ends at that moment. A child that
// held the write end would keep that thread's reader waiting for as long as the child lives.
TEST_F(StartupE2ETest, TheWatchdogHoldsNoDescriptorButTheStandardOnes)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);  // no close-on-exec: the program gets both ends
    auto run = Start();
    close(ends[0]);
    close(ends[1]);
    ASSERT_TRUE(run->WaitFor("Total Time taken")) << run->Err().toStdString();
    // The watchdog is started on a thread of its own at the start; bounded by the program's output.
    QList<qint64> watchdogs;
    QElapsedTimer timer;
    timer.start();
    while ((watchdogs = kq4e2e::ChildrenNamed(run->Pid(), "TarnoWatchdog")).isEmpty() &&
           timer.elapsed() < kq4e2e::kBoundMs)
        run->Process().waitForReadyRead(50);
    ASSERT_EQ(watchdogs.size(), 1);
    QStringList descriptors =
        QDir(QStringLiteral("/proc/%1/fd").arg(watchdogs[0])).entryList(QDir::System | QDir::NoDotAndDotDot);
    std::sort(descriptors.begin(), descriptors.end());
    EXPECT_EQ(descriptors.join(' ').toStdString(), "0 1 2");
    run->Signal(SIGTERM);
    EXPECT_EQ(run->WaitForEnd(), 0);
}

// Without a splash screen and without a window manager, on a real X display: the engine reports
// the mixer ready while the start-up still runs, and the main window is then shown and painted,
// not minimised again for good by the rest of the start-up.
TEST_F(StartupE2ETest, WithoutASplashScreenOrAWindowManagerTheMainWindowIsShownAndPainted)
{
    m_Env.insert("QT_QPA_PLATFORM", "xcb");
    auto display = std::make_unique<ProgramRun>(
        m_Env, QStringList{"-a", "-s", "-screen 0 1280x800x24", QStringLiteral(KQ4_MIXER_EXE), "--NoSplashScreen"}, 0,
        QStringLiteral("xvfb-run"));
    const bool painted = display->WaitFor("first paint of the main window");
    const QList<qint64> programs = kq4e2e::ChildrenNamed(display->Pid(), "KQ4Mixer");
    for (qint64 pid : programs)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_TRUE(painted) << display->Out().toStdString() << display->Err().toStdString();
    EXPECT_TRUE(display->Out().contains("Total Time taken")) << display->Out().toStdString();
    EXPECT_EQ(programs.size(), 1);
    EXPECT_EQ(display->WaitForEnd(), 0) << display->Err().toStdString();
}

TEST_F(StartupE2ETest, SecondInstanceEndsWithFourAndTheFirstKeepsRunning)
{
    auto first = Start();
    ASSERT_TRUE(first->WaitFor("Total Time taken"));
    auto second = Start({"--Minimized"});
    EXPECT_EQ(second->WaitForEnd(), 4);
    EXPECT_TRUE(second->Out().isEmpty()) << second->Out().toStdString();
    // Its "activate" reached the running instance's socket.
    EXPECT_FALSE(second->Err().contains("could not be reached")) << second->Err().toStdString();
    EXPECT_EQ(first->Process().state(), QProcess::Running);
    first->Signal(SIGINT);
    EXPECT_EQ(first->WaitForEnd(), 0);
    EXPECT_FALSE(QFile::exists(m_Marker));
}

TEST_F(StartupE2ETest, AfterAKillTheNextStartRunsAndFindsTheMarker)
{
    {
        auto first = Start();
        ASSERT_TRUE(first->WaitFor("Total Time taken"));
        first->Signal(SIGKILL);
        EXPECT_EQ(first->WaitForEnd(), -1000);
    }
    // The killed run left its marker (the unclean-shutdown flag of the next start) and its guard.
    EXPECT_TRUE(QFile::exists(m_Marker));
    auto next = Start();
    ASSERT_TRUE(next->WaitFor("Total Time taken")) << next->Err().toStdString();
    EXPECT_TRUE(next->Err().contains("the previous run did not shut down cleanly")) << next->Err().toStdString();
    EXPECT_TRUE(QFile::exists(m_Marker));
    next->Signal(SIGTERM);
    EXPECT_EQ(next->WaitForEnd(), 0);
    EXPECT_FALSE(QFile::exists(m_Marker));
}

TEST_F(StartupE2ETest, DriverFailuresShowTheirMessages)
{
    struct Case
    {
        const char* setting;
        const char* message;
    };
    const Case cases[] = {
        {"version=16", "start-up failed (-16107): This application requires Veldranet Driver V12."},
        {"present=0", "start-up failed (-16003): The Tarno Veldranet Driver failed to initialize."},
        {"address_fails=1", "start-up failed (-16003): The Tarno Veldranet Driver failed to initialize."},
    };
    for (const Case& c : cases)
    {
        m_Env.insert("KQ4_SIM_NETDRIVER", c.setting);
        auto run = Start();
        ASSERT_TRUE(run->WaitFor(c.message)) << c.setting << ": " << run->Err().toStdString();
        // Nothing was built after the driver check.
        EXPECT_EQ(run->Out().count("Started Phase"), 1) << run->Out().toStdString();
        run->Signal(SIGTERM);
        EXPECT_EQ(run->WaitForEnd(), 0) << c.setting;
    }
}

// A failing start-up record factory (the surface-driver side) skips the engine; its code decides
// the message, shown over the main window, and the program ends with 0 once it is closed.
TEST_F(StartupE2ETest, EngineSideFailuresShowTheirMessages)
{
    struct Case
    {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"-16108", "start-up failed (-16108): The Tarno Veldranet Driver failed to initialize. Permission is required"},
        {"-16107", "start-up failed (-16107): This application requires Veldranet Driver V12."},
        {"-5", "start-up failed (-5): Application failed to initialize. Please refer to the logs"},
    };
    for (const Case& c : cases)
    {
        m_Env.insert("KQ4_SIM_FACTORY_RESULT", c.code);
        auto run = Start();
        ASSERT_TRUE(run->WaitFor(c.message)) << c.code << ": " << run->Err().toStdString();
        EXPECT_EQ(PhaseLines(run->Out()),
                  "Started Phase: Beginning|Phase: Beginning took|Started Phase: After Core Init|"
                  "Phase: After Core Init took|Total Time taken")
            << run->Out().toStdString();
        run->Signal(SIGTERM);
        EXPECT_EQ(run->WaitForEnd(), 0) << c.code;
        EXPECT_FALSE(QFile::exists(m_Marker));
    }
}

// A console without session templates: "No Templates found." is shown during "Load Config" and
// the start-up then goes on as if it had succeeded.
TEST_F(StartupE2ETest, NoTemplatesIsShownAndTheStartGoesOn)
{
    const QString fixture = m_Home.path() + "/no-templates.yaml";
    QFile file(fixture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("fixture: 1\nconsole: {templates: none}\n");
    file.close();
    m_Env.insert("KQ4_SIM_FIXTURE", fixture);
    auto run = Start();
    ASSERT_TRUE(run->WaitFor("Started Phase: After Load Config"))
        << run->Out().toStdString() << run->Err().toStdString();
    // The question holds the start-up until it is closed.
    EXPECT_FALSE(run->Out().contains("Total Time taken"));
    run->Signal(SIGTERM);
    ASSERT_TRUE(run->WaitFor("Total Time taken")) << run->Out().toStdString();
    EXPECT_FALSE(run->Err().contains("start-up failed")) << run->Err().toStdString();
    EXPECT_EQ(run->WaitForEnd(), 0);
    EXPECT_FALSE(QFile::exists(m_Marker));
}

TEST_F(StartupE2ETest, HelpPrintsTheOptionsOnceAndWaitsForAKey)
{
    auto run = Start({"--help"});
    ASSERT_TRUE(run->WaitFor("Press enter to continue ..."));
    EXPECT_EQ(run->Process().state(), QProcess::Running);
    run->Process().write("\n");
    run->Process().closeWriteChannel();
    EXPECT_EQ(run->WaitForEnd(), 0);
    EXPECT_EQ(run->Out().count("Allowed options:"), 1) << run->Out().toStdString();
    EXPECT_TRUE(run->Out().contains("--SD arg"));
    // No instance was started: no guard, no marker.
    EXPECT_FALSE(QFile::exists(m_Marker));
    EXPECT_TRUE(QDir(m_Env.value("XDG_RUNTIME_DIR")).entryList(QDir::Files | QDir::System).isEmpty());
}

TEST_F(StartupE2ETest, PostInstallationWritesTheStartupEntryWithoutWaiting)
{
    auto run = Start({"--PostInstallation", "--help"});
    EXPECT_EQ(run->WaitForEnd(), 0);
    EXPECT_FALSE(run->Out().contains("Press enter"));
    EXPECT_EQ(run->Out().count("Allowed options:"), 1) << run->Out().toStdString();
    QFile entry(m_Env.value("XDG_CONFIG_HOME") + "/autostart/KQ4Silent.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("[Desktop Entry]"));
    EXPECT_TRUE(text.contains("KQ4Mixer --NoSplashScreen --Minimized")) << text.toStdString();
}

TEST_F(StartupE2ETest, FatalSignalLeavesAPrivateCrashReport)
{
    auto run = Start();
    ASSERT_TRUE(run->WaitFor("Total Time taken"));
    run->Signal(SIGSEGV);
    EXPECT_EQ(run->WaitForEnd(), -1000);
    QDir dumps(m_Env.value("XDG_CONFIG_HOME") + "/Tarno Audio/DumpFiles");
    const QStringList files = dumps.entryList({"KQ4_*.dmp"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile report(dumps.filePath(files[0]));
    EXPECT_EQ(report.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains("Signal: 11 (SIGSEGV)"));
    // The report says which build wrote it.
    EXPECT_TRUE(text.contains("Version: " KQ4_PROGRAM_VERSION "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Backtrace:"));
}

}  // namespace
