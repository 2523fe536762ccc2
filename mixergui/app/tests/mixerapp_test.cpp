// The application object's start-up: the driver codes end it before anything is built, a build
// without a GUI builder ends at that phase, the engine library is called with its nine arguments
// (or not at all when it lacks its entry), and each failure code shows its message.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "modaldialogguard.h"
#include "simconsoleapi.h"
#include "simenginemodule.h"
#include "simnetdriver.h"
#include "simsurfacedriver.h"
#include "zcconsolesettle.h"
#include "zccustommsgbox.h"
#include "zcmainwndservices.h"
#include "zcmainwndsessions.h"
#include "zcmixerapp.h"
#include "zcmixerappmain.h"
#include "zcmixerappmainwnd.h"
#include "zcmodaldriver.h"
#include "zcnotificationroad.h"
#include "zcnullappclient.h"
#include "zcqtwarnings.h"
#include "zcqueuedcalls.h"
#include "zcrx_app.h"
#include "zcscripteddialogs.h"
#include "zcsingleinstance.h"
#include "zctx_app_interface.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerappinitinfo.h"
#include "zsmixerparamscenes.h"
#include "zstestenginecall.h"

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        const size_t took = line.find(" took : ");
        const size_t total = line.find("Total Time taken : ");
        if (took != std::string::npos)
            line.resize(took + 7);
        else if (total != std::string::npos)
            line.resize(total + 18);
        lines.push_back(line);
    }
    return lines;
}

class MixerAppStartupTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SimNetDriver_ResetSetting();
        gpMixerApp->SetPhaseOutput(&std::cout);
        gpMixerApp->SetEngineModulePath(std::string());
        // A test that ended early leaves no hook for the stop to call into its gone frame.
        if (m_pTestEngineCall != nullptr)
            m_pTestEngineCall->m_pUninitHook = nullptr;
        gpMixerApp->UnInitialize();
        gpMixerApp->SetSingleInstanceGuard(nullptr);
        if (m_pTestEngineModule != nullptr)
            dlclose(m_pTestEngineModule);
    }
    // The test engine module, open until the test's end, and its record of the calls it is given,
    // cleared.
    ::testing::AssertionResult OpenTestEngine(ZSTestEngineCall*& call)
    {
        m_pTestEngineModule = dlopen(KQ4_TEST_ENGINE_FULL, RTLD_NOW);
        if (m_pTestEngineModule == nullptr)
            return ::testing::AssertionFailure() << "the test engine does not open: " << dlerror();
        m_pTestEngineCall = static_cast<ZSTestEngineCall*>(dlsym(m_pTestEngineModule, "g_TestEngineCall"));
        if (m_pTestEngineCall == nullptr)
            return ::testing::AssertionFailure() << "the test engine keeps no record of its calls";
        *m_pTestEngineCall = ZSTestEngineCall{};
        call = m_pTestEngineCall;
        return ::testing::AssertionSuccess();
    }
    // The same, with the application's engine started on it: a start-up record made and the
    // engine initialised.
    ::testing::AssertionResult StartTestEngine(ZSTestEngineCall*& call)
    {
        ::testing::AssertionResult opened = OpenTestEngine(call);
        if (!opened)
            return opened;
        if (const int made = gpMixerApp->CreateStartupRecord(); made != 0)
            return ::testing::AssertionFailure() << "no start-up record: " << made;
        gpMixerApp->SetEngineModulePath(KQ4_TEST_ENGINE_FULL);
        if (const int started = gpMixerApp->RunCoreInit(0); started != 0)
            return ::testing::AssertionFailure() << "the engine's initialisation failed with " << started;
        return ::testing::AssertionSuccess();
    }
    int Start(const char* driverSetting, const ZSStartupOptions& options = ZSStartupOptions(),
              const std::string& sessionText = std::string())
    {
        SimNetDriver_SetSetting(SimNetDriver_ParseSetting(driverSetting));
        gpMixerApp->SetPhaseOutput(&m_Out);
        return gpMixerApp->Initialize(options, sessionText);
    }
    // Starts without a splash screen while the console's start-up waits at its beginning until the
    // GUI thread has served an event posted before the start: onServed runs in that event and then
    // lets the console go on. Fails when the start fails or the event was not served during it.
    ::testing::AssertionResult StartHeldUntilServed(ZCSimTestApi& console, const std::function<void()>& onServed);
    // Whether the start-up is inside its Load Config phase, where the console starts up.
    bool InLoadConfig() const
    {
        const std::string phases = m_Out.str();
        return phases.find("Started Phase: Load Config") != std::string::npos &&
               phases.find("Started Phase: After Load Config") == std::string::npos;
    }
    std::ostringstream m_Out;
    void* m_pTestEngineModule = nullptr;
    ZSTestEngineCall* m_pTestEngineCall = nullptr;
};

// The console's current-state file for one test: the test writes it; the file the process had is
// back at the end.
class ZCStateFileForTest
{
public:
    ZCStateFileForTest()
        : ZCStateFileForTest(QString::fromLocal8Bit(qgetenv("PUBLIC")) + "/Tarno Audio/Quorvel/Sessions",
                             "CurrentKQ4.dat")
    {}
    // Another of the console's files, in that folder.
    ZCStateFileForTest(const QString& folder, const QString& leaf)
    {
        m_Folder = folder;
        QDir().mkpath(m_Folder);
        m_State = m_Folder + "/" + leaf;
        QFile state(m_State);
        m_bHadState = state.open(QIODevice::ReadOnly);
        if (m_bHadState)
            m_StateBefore = state.readAll();
    }
    ~ZCStateFileForTest()
    {
        QFile::remove(m_State);
        if (m_bHadState)
        {
            QFile state(m_State);
            if (state.open(QIODevice::WriteOnly))
                state.write(m_StateBefore);
        }
    }
    const QString& Folder() const { return m_Folder; }
    const QString& Path() const { return m_State; }
    void Write(const std::string& text) const { std::ofstream(m_State.toStdString(), std::ios::binary) << text; }
    QByteArray Read() const
    {
        QFile state(m_State);
        return state.open(QIODevice::ReadOnly) ? state.readAll() : QByteArray();
    }

private:
    QString m_Folder;
    QString m_State;
    bool m_bHadState = false;
    QByteArray m_StateBefore;
};

// This many controls of the first track type, each at 0.5, as a session file lists them.
std::string ControlLines(int controls)
{
    std::string lines;
    for (int i = 0; i < controls; ++i)
        lines += "- [0, " + std::to_string(i) + ", 8, -1, -1, -1, 0.5, \"\"]\n";
    return lines;
}

// The session the console starts with: a valid file of this many controls, which the console's
// current-state file names as the previous session. The files the process had are back at the end.
class ZCPreviousSession
{
public:
    explicit ZCPreviousSession(int controls)
    {
        m_Path = m_State.Folder() + "/Large.qrv";
        std::ofstream(m_Path.toStdString()) << "qrv: 2\nproduct: KQ4\ncontrols:\n" << ControlLines(controls);
        m_State.Write("qrv: 2\nproduct: KQ4\ncontrols: []\nstate: {session: \"" + m_Path.toStdString() +
                      "\", dirty: false, load_option: 1}\n");
    }
    ~ZCPreviousSession() { QFile::remove(m_Path); }
    const QString& Path() const { return m_Path; }

private:
    ZCStateFileForTest m_State;
    QString m_Path;
};

// The console's reads of its current-state file, or of another file its start-up reads (each once).
std::vector<ZSSimCall> StateReads(ZCSimTestApi& console, const std::string& name = "read_state")
{
    std::vector<ZSSimCall> reads;
    for (ZSSimCall& call : console.Calls())
        if (call.m_Road == ZSSimCall::eAppLogic && call.m_Name == name)
            reads.push_back(std::move(call));
    return reads;
}

// A start-up of the console that waits at its beginning until the test lets it go (at most a bound).
struct ZSHeldStartup
{
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bReleased = false;
    bool m_bWaitOver = false;
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_bReleased; });
        m_bWaitOver = true;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bReleased = true;
        m_Changed.notify_all();
    }
    bool WaitOver()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_bWaitOver;
    }
};

// The console's start-up hook for one test; none again at the end.
struct ZSStartupHookForTest
{
    ZSStartupHookForTest(ZCSimTestApi& console, std::function<void()> hook) : m_Console(console)
    {
        m_Console.SetStartupHook(std::move(hook));
    }
    ~ZSStartupHookForTest() { m_Console.SetStartupHook(nullptr); }
    ZCSimTestApi& m_Console;
};

::testing::AssertionResult MixerAppStartupTest::StartHeldUntilServed(ZCSimTestApi& console,
                                                                     const std::function<void()>& onServed)
{
    console.ClearCalls();
    ZSHeldStartup held;
    const ZSStartupHookForTest hook(console, [&held] { held.Wait(); });
    bool served = false;
    // Posted to an object of this call: an event not served by its end goes with it.
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            served = true;
            onServed();
            held.Release();
        },
        Qt::QueuedConnection);
    ZSStartupOptions options;
    options.m_bShowSplashScreen = 0;
    const int result = Start("", options);
    if (result != 0)
        return ::testing::AssertionFailure() << "the start failed with " << result << ":\n" << m_Out.str();
    if (!served)
        return ::testing::AssertionFailure() << "the event posted before the start was not served during it";
    return ::testing::AssertionSuccess();
}

TEST_F(MixerAppStartupTest, DriverFailuresEndTheStartBeforeAnythingIsBuilt)
{
    for (const auto& c : std::vector<std::pair<const char*, int>>{
             {"version=16", -16107}, {"present=0", -16003}, {"address_fails=1", -16003}})
    {
        m_Out.str(std::string());
        EXPECT_EQ(Start(c.first), c.second) << c.first;
        EXPECT_EQ(Lines(m_Out.str()), (std::vector<std::string>{"ZCMixerApp::Initialize: Started Phase: Beginning",
                                                                "ZCMixerApp::Initialize: Total Time taken :"}));
        EXPECT_EQ(gpMixerApp->GetMainWnd(), nullptr);
        EXPECT_EQ(gpMixerApp->GetStartupRecord(), nullptr);
    }
}

// The whole start against the simulated console: every phase, the main window registered for
// notifications, the engine running; uninitialisation clears the registration before anything
// of the main window goes.
TEST_F(MixerAppStartupTest, FullStartRunsEveryPhaseAndUninitializeUnregistersTheMainWindow)
{
    QTemporaryDir guardFolder;
    ZCSingleInstanceGuard guard("com.test.Startup", guardFolder.path().toStdString());
    ASSERT_TRUE(guard.TryAcquire());
    gpMixerApp->SetSingleInstanceGuard(&guard);
    ASSERT_EQ(Start(""), 0) << m_Out.str();
    EXPECT_EQ(
        Lines(m_Out.str()),
        (std::vector<std::string>{
            "ZCMixerApp::Initialize: Started Phase: Beginning",
            "ZCMixerApp::Initialize: Phase: Beginning took :", "ZCMixerApp::Initialize: Started Phase: Core Init",
            "ZCMixerApp::Initialize: Phase: Core Init took :", "ZCMixerApp::Initialize: Started Phase: After Core Init",
            "ZCMixerApp::Initialize: Phase: After Core Init took :",
            "ZCMixerApp::Initialize: Started Phase: Load Config", "ZCMixerApp::Initialize: Phase: Load Config took :",
            "ZCMixerApp::Initialize: Started Phase: After Load Config",
            "ZCMixerApp::Initialize: Phase: After Load Config took :", "ZCMixerApp::Initialize: Total Time taken :"}));
    ASSERT_NE(gpMixerApp->GetMainWnd(), nullptr);
    EXPECT_NE(gpMixerApp->GetRx_App(), nullptr);
    EXPECT_NE(gpMixerApp->GetEngineHandle(), nullptr);
    ZSMixerAppInitInfo* record = gpMixerApp->GetStartupRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_ProductDisplayName, "Quorvel KQ4");
    ASSERT_NE(record->m_pSessionExtensionText, nullptr);
    EXPECT_STREQ(record->m_pSessionExtensionText, "qrv");
    EXPECT_EQ(SimSurfaceDriver_GetNotificationClient(),
              static_cast<ZCTx_App_Interface*>(&gpMixerApp->GetMainWnd()->GetNotificationRoad()));
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));

    // A maximise of the main window turns into full screen at once.
    QWidget* mainWidget = gpMixerApp->GetMainWndWidget();
    mainWidget->showMaximized();
    QDeadlineTimer deadline(5000);
    while (!mainWidget->isFullScreen() && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_TRUE(mainWidget->isFullScreen());
    EXPECT_FALSE(mainWidget->isMaximized());

    // A second instance's "activate" reaches the running application.
    QSignalSpy activate(gpMixerApp, &ZCMixerApp::activateRequested);
    ZCSingleInstanceGuard second("com.test.Startup", guardFolder.path().toStdString());
    ASSERT_TRUE(second.SendCommand("activate", 2000));
    EXPECT_TRUE(activate.wait(5000));

    // Its "openAllIOWindows" asks the console for the panel of every assigned I/O device.
    ZCSimTestApi* console = ZCSimEngineModule::Get().Api();
    ASSERT_NE(console, nullptr);
    console->ClearCalls();
    const auto panelsAsked = [console] {
        int asked = 0;
        for (const ZSSimCall& call : console->Calls())
            asked +=
                call.m_Road == ZSSimCall::eCommand && call.m_Id == tqMixerNS::eMixerCommandType_ShowIODeviceSettings;
        return asked;
    };
    ASSERT_TRUE(second.SendCommand("openAllIOWindows", 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelsAsked() > 0; }, 5000));

    gpMixerApp->UnInitialize();
    EXPECT_EQ(SimSurfaceDriver_GetNotificationClient(), nullptr);
    EXPECT_EQ(gpMixerApp->GetEngineHandle(), nullptr);
    EXPECT_EQ(gpMixerApp->GetStartupRecord(), nullptr);
}

TEST_F(MixerAppStartupTest, CoreInitCallsTheEngineWithItsNineArguments)
{
    ZSTestEngineCall* call = nullptr;
    ASSERT_TRUE(OpenTestEngine(call));

    EXPECT_EQ(gpMixerApp->CreateStartupRecord(), 0);
    ZSMixerAppInitInfo* record = gpMixerApp->GetStartupRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_LoadLastSession, 1);
    EXPECT_EQ(record->m_Reserved768, -1);

    gpMixerApp->SetEngineModulePath(KQ4_TEST_ENGINE_FULL);
    EXPECT_EQ(gpMixerApp->RunCoreInit(0x1234), 0);
    EXPECT_EQ(call->m_InitCalls, 1);
    EXPECT_EQ(call->m_pRecord, record);
    EXPECT_STREQ(call->m_SurfaceDriverPath, "Modules\\SurfaceDriver_App.dll");
    EXPECT_STREQ(call->m_ProductCode, "KQ4");
    EXPECT_EQ(call->m_NativeWindow, 0x1234u);
    EXPECT_EQ(call->m_pApplication, gpMixerApp);
    EXPECT_EQ(call->m_pApplication2, gpMixerApp);
    EXPECT_EQ(call->m_CallbackResult, 0);
    EXPECT_EQ(call->m_RecordUnclean, g_bUncleanShutdown);
    ASSERT_NE(gpMixerApp->GetEngineHandle(), nullptr);
    void* handle = gpMixerApp->GetEngineHandle();

    // Uninitialisation hands the handle back once and releases the record.
    gpMixerApp->UnInitialize();
    EXPECT_EQ(call->m_UninitCalls, 1);
    EXPECT_EQ(call->m_pUninitHandle, handle);
    EXPECT_EQ(gpMixerApp->GetEngineHandle(), nullptr);
    EXPECT_EQ(gpMixerApp->GetStartupRecord(), nullptr);
    gpMixerApp->UnInitialize();
    EXPECT_EQ(call->m_UninitCalls, 1);
}

// The engine stops on a thread of its own while one of its threads may be inside a delivery that
// waits for the GUI thread: the end serves the GUI thread meanwhile, and goes on only once the
// engine has stopped.
TEST_F(MixerAppStartupTest, TheEndServesTheGUIThreadWhileTheEngineStopsAndWaitsForItsStop)
{
    ZSTestEngineCall* call = nullptr;
    ASSERT_TRUE(StartTestEngine(call));

    // The engine's stop hands a call to the GUI thread and waits until it has run (at most a bound).
    struct ZSStopDelivery
    {
        ZCQueuedCalls* m_pGUI = nullptr;
        std::mutex m_Mutex;
        std::condition_variable m_Changed;
        bool m_bServed = false;
        bool m_bServedOnGUIThread = false;
        bool m_bStopEnded = false;
    } delivery;
    ZCQueuedCalls gui;
    delivery.m_pGUI = &gui;
    call->m_pUninitHookArgument = &delivery;
    call->m_pUninitHook = [](void* argument) {
        auto& d = *static_cast<ZSStopDelivery*>(argument);
        d.m_pGUI->Post([&d] {
            std::lock_guard<std::mutex> lock(d.m_Mutex);
            d.m_bServed = true;
            d.m_bServedOnGUIThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            d.m_Changed.notify_all();
        });
        std::unique_lock<std::mutex> lock(d.m_Mutex);
        d.m_Changed.wait_for(lock, std::chrono::seconds(10), [&d] { return d.m_bServed; });
        d.m_bStopEnded = true;
    };

    gpMixerApp->UnInitialize();
    call->m_pUninitHook = nullptr;
    EXPECT_EQ(call->m_UninitCalls, 1);
    std::lock_guard<std::mutex> lock(delivery.m_Mutex);
    EXPECT_TRUE(delivery.m_bServed);
    EXPECT_TRUE(delivery.m_bServedOnGUIThread);
    EXPECT_TRUE(delivery.m_bStopEnded);
    EXPECT_EQ(gpMixerApp->GetEngineHandle(), nullptr);
}

// A box whose call was posted before the end and comes while the end serves the engine's stop opens
// no more, in its turn or not: the end would wait on it with the main window gone (as the warning of
// a start after a killed run did when a termination overtook it).
TEST_F(MixerAppStartupTest, ABoxWhoseCallComesDuringTheEndOpensNoMore)
{
    ZSTestEngineCall* call = nullptr;
    ASSERT_TRUE(StartTestEngine(call));

    struct ZSEndBoxes
    {
        ZCQueuedCalls* m_pGUI = nullptr;
        std::mutex m_Mutex;
        std::condition_variable m_Changed;
        bool m_bServed = false;
        bool m_bShown = false;
        int m_InTurn = -99;
        int m_Plain = -99;
    } boxes;
    ZCQueuedCalls gui;
    boxes.m_pGUI = &gui;
    call->m_pUninitHookArgument = &boxes;
    call->m_pUninitHook = [](void* argument) {
        auto& b = *static_cast<ZSEndBoxes*>(argument);
        b.m_pGUI->Post([&b] {
            const auto run = [&b](bool inTurn) {
                ZCCustomMsgBox box(nullptr, QStringLiteral("A notice of the start"), {QStringLiteral("Ok")}, 0, 0, true,
                                   3);
                // A box that opens is closed at once, so that the end goes on and the test says so.
                QTimer::singleShot(0, &box, [&b, &box] {
                    if (box.isVisible())
                    {
                        b.m_bShown = true;
                        box.done(0);
                    }
                });
                return inTurn ? box.ExecInTurn() : box.exec();
            };
            const int inTurn = run(true);
            const int plain = run(false);
            std::lock_guard<std::mutex> lock(b.m_Mutex);
            b.m_InTurn = inTurn;
            b.m_Plain = plain;
            b.m_bServed = true;
            b.m_Changed.notify_all();
        });
        std::unique_lock<std::mutex> lock(b.m_Mutex);
        b.m_Changed.wait_for(lock, std::chrono::seconds(10), [&b] { return b.m_bServed; });
    };

    gpMixerApp->UnInitialize();
    call->m_pUninitHook = nullptr;
    {
        std::lock_guard<std::mutex> lock(boxes.m_Mutex);
        EXPECT_TRUE(boxes.m_bServed);
        EXPECT_FALSE(boxes.m_bShown);
        EXPECT_EQ(boxes.m_InTurn, -1);
        EXPECT_EQ(boxes.m_Plain, -1);
    }
    // The next start's boxes open again.
    EXPECT_FALSE(ModalDialogQueue::Instance().IsApplicationEnding());
}

TEST_F(MixerAppStartupTest, EngineFailuresAndMissingEntriesFailTheStart)
{
    ASSERT_EQ(gpMixerApp->CreateStartupRecord(), 0);
    // The engine's own code comes back; no handle means nothing to uninitialise.
    setenv("KQ4_TEST_ENGINE_RESULT", "-16108", 1);
    gpMixerApp->SetEngineModulePath(KQ4_TEST_ENGINE_FULL);
    EXPECT_EQ(gpMixerApp->RunCoreInit(0), -16108);
    unsetenv("KQ4_TEST_ENGINE_RESULT");
    EXPECT_EQ(gpMixerApp->GetEngineHandle(), nullptr);
    // No entry: no call, the general failure.
    gpMixerApp->UnInitialize();
    ASSERT_EQ(gpMixerApp->CreateStartupRecord(), 0);
    gpMixerApp->SetEngineModulePath(KQ4_TEST_ENGINE_NOENTRY);
    EXPECT_EQ(gpMixerApp->RunCoreInit(0), ZCMixerApp::kErrNoEngineEntry);
}

TEST_F(MixerAppStartupTest, MissingEngineLibraryFailsWithoutACall)
{
    ASSERT_EQ(gpMixerApp->CreateStartupRecord(), 0);
    gpMixerApp->SetEngineModulePath("/nonexistent/Modules/DirodEdozOD.DLL");
    const int result = gpMixerApp->RunCoreInit(0);
    EXPECT_NE(result, 0);
    EXPECT_NE(GetStartupFailureMessage(result).indexOf("Application failed to initialize"), -1);
}

TEST_F(MixerAppStartupTest, NoTemplatesIsShownAndThenIgnored)
{
    ZCModalDriver driver;
    driver.PressKeyWhenShown(Qt::Key_Return);
    EXPECT_EQ(gpMixerApp->HandleLoadConfigResult(ZCMixerApp::kErrNoTemplates), 0);
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(driver.Failed());
    auto* box = qobject_cast<QMessageBox*>(driver.Dialog());
    if (box)
    {
        EXPECT_EQ(box->text(), "No Templates found.");
        EXPECT_EQ(box->windowTitle(), "Quorvel KQ4");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
    }
    EXPECT_EQ(gpMixerApp->HandleLoadConfigResult(-5), -5);
}

// The console reads the session it starts with (the previous one) while the GUI thread goes on
// serving events: what was posted before the start-up runs during its Load Config phase, and the
// session is there whole afterwards.
TEST_F(MixerAppStartupTest, TheGUIThreadServesEventsWhileTheConsoleStartsWithALargePreviousSession)
{
    // What is posted runs at the start-up's first turn of the event loop, however long the read:
    // a size that keeps the test short under the sanitizers shows it as well as a larger one.
    constexpr int kControls = 10000;
    const ZCPreviousSession previous(kControls);
    ZSStartupOptions options;
    options.m_bShowSplashScreen = 0;  // the splash's own paint serves events before the engine starts
    bool servedInLoadConfig = false;
    bool served = false;
    QMetaObject::invokeMethod(
        gpMixerApp,
        [&] {
            served = true;
            servedInLoadConfig = InLoadConfig();
        },
        Qt::QueuedConnection);
    ASSERT_EQ(Start("", options), 0) << m_Out.str();
    QCoreApplication::sendPostedEvents();  // a start-up that served nothing serves it now, too late
    EXPECT_TRUE(served);
    EXPECT_TRUE(servedInLoadConfig) << m_Out.str();

    ZCSimTestApi* console = ZCSimEngineModule::Get().Api();
    ASSERT_NE(console, nullptr);
    for (int index : {0, kControls - 1})
    {
        double value = 0.0;
        EXPECT_TRUE(console->StoredControl({0, index, 8, -1, -1, -1}, value)) << index;
        EXPECT_DOUBLE_EQ(value, 0.5) << index;
    }
    tqMixerNS::ZSMixerParamRenameSession current;
    ASSERT_EQ(gpMixerApp->GetMainWnd()->Services().GetMixerParam(&current), 0);
    EXPECT_EQ(QString::fromUtf8(current.m_Str.c_str()), previous.Path());
    gpMixerApp->UnInitialize();  // before the files go back: the console writes its state at its end
}

// A session file named on the command line that the console cannot open (there is none, or it is
// not a session of this product) is named to the user before the window shows; the console starts
// as it would without it, with the previous session, and no file is written or made. A file it
// opens, or the recovery option taken for a session text, says nothing.
TEST_F(MixerAppStartupTest, ASessionNamedOnTheCommandLineThatDoesNotOpenIsNamedToTheUser)
{
    const ZCPreviousSession previous(3);
    const QString folder = QFileInfo(previous.Path()).absolutePath();
    const QByteArray previousBytes = [&] {
        QFile file(previous.Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(previousBytes.isEmpty());
    const QString other = folder + "/Other Product.qrv";
    std::ofstream(other.toStdString()) << "qrv: 2\nproduct: HLMK\ncontrols: []\n";
    const QString named = folder + "/Named.qrv";
    std::ofstream(named.toStdString()) << "qrv: 2\nproduct: KQ4\ncontrols: []\n";
    struct Case
    {
        QString text;
        QString message;  // empty: no message
        QString current;
    };
    const QString missing = folder + "/Not There.qrv";
    // A name that is not UTF-8 (Latin-1 "Fête"): it opens, and nothing is said.
    const std::string latin1 = QFile::encodeName(folder).toStdString() + "/F\xeate.qrv";
    std::ofstream(latin1) << "qrv: 2\nproduct: KQ4\ncontrols: []\n";
    // A path longer than the console's record of the current session carries (1,023 bytes): it
    // opens, and reads back cut.
    QString deep = folder;
    while (deep.toUtf8().size() < 1150)
        deep += "/" + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longPath = deep + "/Long.qrv";
    std::ofstream(longPath.toStdString()) << "qrv: 2\nproduct: KQ4\ncontrols: []\n";
    const std::vector<Case> cases = {
        {missing, missing + " file does not exist.", previous.Path()},
        {other,
         "Loading Session " + other + " failed.\nOther Product.qrv:2:10: product: not a session of this product.",
         previous.Path()},
        {"--norecover", QString(), previous.Path()},
        {QString(), QString(), QString::fromUtf8(latin1.c_str())},
        {longPath, QString(), longPath.left(1023)},
        {named, QString(), named},  // last: the console keeps it as the session to start with
    };
    for (const Case& c : cases)
    {
        // The Latin-1 case's text is the name's bytes.
        const std::string text = c.text.isNull() ? latin1 : c.text.toStdString();
        SCOPED_TRACE(text);
        ZSStartupOptions options;
        options.m_bShowSplashScreen = 0;
        std::vector<ZSShownMsgBox> shown;
        {
            ZCScriptedDialogs dialogs;
            if (!c.message.isEmpty())
                dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnOk);
            ASSERT_EQ(Start("", options, text), 0) << m_Out.str();
            shown = dialogs.MsgBoxes();
            EXPECT_EQ(dialogs.PendingAnswers(), 0u);
        }
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.empty());
        else
        {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text.toStdString(), c.message.toStdString());
            EXPECT_EQ(shown[0].captions, QStringList{"Ok"});
        }
        EXPECT_EQ(gpMixerApp->GetMainWnd()->Services().GetCurrentSessionPath().toStdString(), c.current.toStdString());
        gpMixerApp->UnInitialize();
        QFile file(previous.Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), previousBytes);
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    QFile::remove(other);
    QFile::remove(named);
    std::remove(latin1.c_str());
    QDir(folder + "/" + QString(200, QLatin1Char('d'))).removeRecursively();
}

// A settings file that cannot be used is moved aside before the settings read it: the user hears
// once, before the window shows, which file and where it was kept, for window places and recent
// files are gone with it. In a process of its own: the settings file is checked once per process.
TEST_F(MixerAppStartupTest, ASettingsFileKeptAsideIsToldOnceAtTheStart)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            const QString folder =
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tarno Audio";
            QDir().mkpath(folder);
            const QString conf = folder + "/KQ4.conf";
            QByteArray had;
            {
                QFile file(conf);
                if (file.open(QIODevice::ReadOnly))
                    had = file.readAll();
            }
            {
                std::ofstream file(conf.toStdString(), std::ios::trunc);
                file << "[General]\nrecentFileList=@Variant(\\0\\0\\0\\v\\\\00\\0\\x1\\0\\0\\0\\x4\\0/\\0x)\n";
            }
            ZSStartupOptions options;
            options.m_bShowSplashScreen = 0;
            std::vector<ZSShownMsgBox> shown;
            {
                ZCScriptedDialogs dialogs;
                dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnOk);
                const int started = Start("", options);
                shown = dialogs.MsgBoxes();
                gpMixerApp->UnInitialize();
                // Started again in the same run: nothing more to tell.
                const int again = Start("", options);
                const std::size_t boxes = dialogs.MsgBoxes().size();
                gpMixerApp->UnInitialize();
                const QStringList kept = QDir(folder).entryList({"KQ4 (damaged *).conf"}, QDir::Files);
                for (const QString& leaf : kept)
                    QFile::remove(folder + "/" + leaf);
                QFile::remove(conf);
                if (!had.isEmpty())
                {
                    QFile file(conf);
                    if (file.open(QIODevice::WriteOnly))
                        file.write(had);
                }
                const QString text = shown.empty() ? QString() : shown[0].text;
                std::fprintf(stderr, "started %d %d, boxes %zu, kept %d, told: %s\n", started, again, boxes,
                             static_cast<int>(kept.size()), text.toUtf8().constData());
                std::fflush(stderr);
                const bool good = started == 0 && again == 0 && boxes == 1 && kept.size() == 1 &&
                                  text.contains("The file was kept as " + folder + "/" + kept[0] + ".");
                std::_Exit(good ? 0 : 1);
            }
        },
        ::testing::ExitedWithCode(0),
        "told: The settings file could not be read whole: it holds a value this program does not write");
}

// A termination signal while the console still starts up ends the start-up at once, without a
// failure; the console's stop then ends its start, and nothing of it is left running.
TEST_F(MixerAppStartupTest, ATerminationWhileTheConsoleStartsUpEndsTheStartUpAtOnce)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            ZCSimTestApi* console = ZCSimEngineModule::Get().Api();
            ZSHeldStartup held;
            if (console != nullptr)
                console->SetStartupHook([&held] { held.Wait(); });
            QMetaObject::invokeMethod(
                gpMixerApp, [] { ::raise(SIGTERM); }, Qt::QueuedConnection);
            ZSStartupOptions options;
            options.m_bShowSplashScreen = 0;
            const int result = Start("", options);
            // The console's start-up still waits: the start-up did not wait for it.
            const bool stillHeld = !held.WaitOver();
            held.Release();
            gpMixerApp->UnInitialize();
            const bool ended = tqMixerAppUtils::WaitForSessionWork(0);
            std::fprintf(stderr, "start %d, console %d, held %d, ended %d\n", result, console != nullptr ? 1 : 0,
                         stillHeld ? 1 : 0, ended ? 1 : 0);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "start 0, console 1, held 1, ended 1");
}

// The console's current-state file of the last run is as large as a session (the last state of a
// large session): the console reads it in its start-up, which runs off the GUI thread, not in its
// initialisation on the GUI thread. What was posted before the start is served before the read
// begins, and the last state is there whole afterwards.
TEST_F(MixerAppStartupTest, TheGUIThreadServesEventsWhileTheConsoleReadsALargeStateFile)
{
    constexpr int kControls = 10000;
    const ZCStateFileForTest state;
    state.Write("qrv: 2\nproduct: KQ4\ncontrols:\n" + ControlLines(kControls) +
                "state: {session: \"\", dirty: true, load_option: 3}\n");
    ZCSimTestApi* console = ZCSimEngineModule::Get().Api();
    ASSERT_NE(console, nullptr);
    std::size_t readsWhenServed = 0;
    ASSERT_TRUE(StartHeldUntilServed(*console, [&] { readsWhenServed = StateReads(*console).size(); }));
    EXPECT_EQ(readsWhenServed, 0u);

    const std::vector<ZSSimCall> reads = StateReads(*console);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].m_Result, 0);
    EXPECT_NE(reads[0].m_Thread, std::this_thread::get_id());
    for (int index : {0, kControls - 1})
    {
        double value = 0.0;
        EXPECT_TRUE(console->StoredControl({0, index, 8, -1, -1, -1}, value)) << index;
        EXPECT_DOUBLE_EQ(value, 0.5) << index;
    }
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SessionDirty);
    ASSERT_EQ(gpMixerApp->GetMainWnd()->Services().GetMixerParam(&dirty), 0);
    EXPECT_EQ(dirty.m_Value, 1);
    gpMixerApp->UnInitialize();  // before the file goes back: the console writes its state at its end
}

// The console's scene state file of the last run (at its bound it holds about a thousand scenes) and
// its user presets file: the console reads both in its start-up, off the GUI thread, not in its
// initialisation on the GUI thread. What was posted before the start is served before they are
// read, and every scene and preset is there afterwards.
TEST_F(MixerAppStartupTest, TheGUIThreadServesEventsWhileTheConsoleReadsLargeScenesAndPresetsFiles)
{
    constexpr int kScenes = 400;
    constexpr int kPresets = 40;
    const QString data = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
    const ZCStateFileForTest scenes(data + "/Tarno Audio/SimConsole", "scenes.yaml");
    const ZCStateFileForTest presets(QString::fromLocal8Bit(qgetenv("PUBLIC")) + "/Tarno Audio/Quorvel/Presets",
                                     "UserPresets.xps");
    std::string scenesText = "simscenes: 1\nscenes:\n  recalled: 0\n  hot: [0, 1, -1, -1, -1, -1, -1, -1]\n  list:\n";
    for (int i = 0; i < kScenes; ++i)
    {
        scenesText += "    - name: \"Scene " + std::to_string(i) + "\"\n      snapshot:\n        controls:\n";
        for (int c = 0; c < 25; ++c)
            scenesText += "          - [0, " + std::to_string(c) + ", 8, -1, -1, -1, 0.5, \"\"]\n";
    }
    scenes.Write(scenesText);
    std::string presetsText = "xps: 1\npresets:\n";
    for (int i = 0; i < kPresets; ++i)
        presetsText += "  - {name: \"Preset " + std::to_string(i) + "\", controls: [{at: [0, 0, 0, 0], value: 0.5}]}\n";
    presets.Write(presetsText);

    ZCSimTestApi* console = ZCSimEngineModule::Get().Api();
    ASSERT_NE(console, nullptr);
    std::size_t readsWhenServed = 0;
    int scenesWhenServed = -1;
    ASSERT_TRUE(StartHeldUntilServed(*console, [&] {
        readsWhenServed = StateReads(*console, "read_scenes").size() + StateReads(*console, "read_presets").size();
        tqMixerNS::ZSMixerParam count(tqMixerNS::eMixerParamType_SceneCount);
        if (ZCRx_App::GetInstance()->GetMixerParam(&count) == 0)
            scenesWhenServed = count.m_Value;
    }));
    EXPECT_EQ(readsWhenServed, 0u);
    EXPECT_NE(scenesWhenServed, kScenes);  // the last run's scenes are not read yet

    for (const char* name : {"read_scenes", "read_presets"})
    {
        const std::vector<ZSSimCall> reads = StateReads(*console, name);
        ASSERT_EQ(reads.size(), 1u) << name;
        EXPECT_EQ(reads[0].m_Result, 0) << name;
        EXPECT_NE(reads[0].m_Thread, std::this_thread::get_id()) << name;
    }
    ZCMixerAppMainWnd* wnd = gpMixerApp->GetMainWnd();
    tqMixerNS::ZSMixerParam count(tqMixerNS::eMixerParamType_SceneCount);
    ASSERT_EQ(wnd->Services().GetMixerParam(&count), 0);
    EXPECT_EQ(count.m_Value, kScenes);
    tqMixerNS::ZSMixerParamSceneName last;
    last.m_Value = kScenes - 1;
    ASSERT_EQ(wnd->Services().GetMixerParam(&last), 0);
    EXPECT_STREQ(last.m_Name.c_str(), ("Scene " + std::to_string(kScenes - 1)).c_str());
    auto names = std::make_unique<tqMixerNS::ZSMixerParamPresetName>(tqMixerNS::eMixerParamType_PresetsUser);
    ASSERT_EQ(wnd->Services().GetMixerParam(names.get()), 0);
    ASSERT_EQ(names->m_Count, kPresets);
    EXPECT_STREQ(names->m_Names[0].c_str(), "Preset 0");
    EXPECT_STREQ(names->m_Names[kPresets - 1].c_str(), ("Preset " + std::to_string(kPresets - 1)).c_str());
    gpMixerApp->UnInitialize();  // before the files go back
}

// A start that brings back changes no file holds keeps them marked as unsaved, whichever start
// option brought them: the title shows the mark, NEW and closing ask first, and the console's
// current-state file keeps saying so. A start that opens a file, or no last state at all, is clean.
struct ZSStartMarkCase
{
    const char* name;
    int loadOption;       // the last run's start option (1 previous session, 2 empty, 3 last state)
    const char* session;  // the session the last state names, in the sessions folder ("": untitled)
    bool lastRunDirty;    // the last state's mark
    const char* named;    // a session named on the command line (nullptr: none)
    bool newSessionFile;  // the command line asks for a new session file
    const char* title;    // what the title ends with
    bool dirty;           // the session is marked once the start has settled
    int startBoxes;       // boxes the start shows (a session that did not open), answered Ok
};
void PrintTo(const ZSStartMarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class MixerAppStartMark : public MixerAppStartupTest, public ::testing::WithParamInterface<ZSStartMarkCase>
{};

TEST_P(MixerAppStartMark, ChangesNoFileHoldsStayMarkedAfterTheStart)
{
    const ZSStartMarkCase& c = GetParam();
    const ZCStateFileForTest state;
    const QString folder = state.Folder();
    const std::string head = "qrv: 2\nproduct: KQ4\n";
    // The files a last state may name: one that loads, one that no longer does; Gone.qrv is none.
    const QString saved = folder + "/Saved.qrv";
    const QString damaged = folder + "/Damaged.qrv";
    const QString named = folder + "/Named.qrv";
    std::ofstream(saved.toStdString()) << head << "controls: [[0, 0, 8, -1, -1, -1, 0.5, \"\"]]\n";
    std::ofstream(damaged.toStdString()) << head << "controls: [[0, 0, 8\n";
    std::ofstream(named.toStdString()) << head << "controls: [[0, 0, 8, -1, -1, -1, 0.75, \"\"]]\n";
    const std::string session = *c.session ? (folder + "/" + c.session).toStdString() : std::string();
    state.Write(head + "controls: [[0, 0, 8, -1, -1, -1, 0.25, \"\"]]\nstate: {session: \"" + session + "\", dirty: " +
                (c.lastRunDirty ? "true" : "false") + ", load_option: " + std::to_string(c.loadOption) + "}\n");
    ZCSimTestApi* console = ZCSimEngineModule::Get().Api();
    ASSERT_NE(console, nullptr);

    ZSStartupOptions options;
    options.m_bShowSplashScreen = 0;
    options.m_bLoadLastSession = c.newSessionFile ? 0 : 1;
    ZCScriptedDialogs dialogs;
    for (int i = 0; i < c.startBoxes; ++i)
        dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnOk);
    ASSERT_EQ(Start("", options, c.named ? (folder + "/" + c.named).toStdString() : std::string()), 0) << m_Out.str();
    ZCMixerAppMainWnd* wnd = gpMixerApp->GetMainWnd();
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->windowTitle().endsWith(QLatin1String(c.title)); }, 10000))
        << wnd->windowTitle().toStdString();
    // Until the window has shown and handled all the console told it: nothing clears the mark then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->Services().IsMainViewShown(); }, 10000));
    ASSERT_TRUE(SettleConsoleAndGUI(*console));
    EXPECT_EQ(dialogs.MsgBoxes().size(), static_cast<size_t>(c.startBoxes));
    EXPECT_TRUE(wnd->windowTitle().endsWith(QLatin1String(c.title))) << wnd->windowTitle().toStdString();
    EXPECT_EQ(wnd->Services().IsSessionDirty(), c.dirty);

    // NEW, then the close: a marked session is asked about (and Cancel keeps it); a clean one is not.
    const size_t before = dialogs.MsgBoxes().size();
    if (c.dirty)
    {
        dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnCancel);
        dialogs.AnswerMsgBox(tqMixerAppUtils::eMsgBoxBtnCancel);
    }
    tqMixerAppUtils::LoadEmptySession(&wnd->Services(), wnd);
    EXPECT_EQ(wnd->Sessions().MayClose(), !c.dirty);
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    ASSERT_EQ(dialogs.MsgBoxes().size(), before + (c.dirty ? 2 : 0));
    for (size_t i = before; i < dialogs.MsgBoxes().size(); ++i)
        EXPECT_EQ(dialogs.MsgBoxes()[i].text, QStringLiteral("Do you want to save current session?"));
    if (c.dirty)
    {
        EXPECT_TRUE(wnd->windowTitle().endsWith(QLatin1String(c.title))) << wnd->windowTitle().toStdString();
        EXPECT_TRUE(wnd->Services().IsSessionDirty());
    }

    // The console writes its state at its end: the mark goes with it to the next start.
    gpMixerApp->UnInitialize();
    const QByteArray kept = state.Read();
    EXPECT_TRUE(kept.contains(c.dirty ? "dirty: true" : "dirty: false")) << kept.toStdString();
    for (const QString& file : {saved, damaged, named})
        QFile::remove(file);
}

INSTANTIATE_TEST_SUITE_P(
    ByStartOption, MixerAppStartMark,
    ::testing::Values(
        ZSStartMarkCase{"PreviousSessionUntitledChanged", 1, "", true, nullptr, false, " : Untitled*", true, 0},
        ZSStartMarkCase{"PreviousSessionUntitledUnchanged", 1, "", false, nullptr, false, " : Untitled", false, 0},
        ZSStartMarkCase{"PreviousSessionWhoseFileIsGone", 1, "Gone.qrv", false, nullptr, false, " : Untitled*", true,
                        1},
        ZSStartMarkCase{"PreviousSessionWhoseFileNoLongerLoads", 1, "Damaged.qrv", true, nullptr, false, " : Untitled*",
                        true, 1},
        ZSStartMarkCase{"PreviousSessionThatLoads", 1, "Saved.qrv", true, nullptr, false, " : Saved", false, 0},
        ZSStartMarkCase{"LastStateChanged", 3, "Saved.qrv", true, nullptr, false, " : Saved*", true, 0},
        ZSStartMarkCase{"LastStateUntitledChanged", 3, "", true, nullptr, false, " : Untitled*", true, 0},
        ZSStartMarkCase{"LastStateUnchanged", 3, "Saved.qrv", false, nullptr, false, " : Saved", false, 0},
        ZSStartMarkCase{"LastStateWhoseFileIsGone", 3, "Gone.qrv", false, nullptr, false, " : Gone*", true, 0},
        ZSStartMarkCase{"EmptySession", 2, "", true, nullptr, false, " : Untitled", false, 0},
        ZSStartMarkCase{"ASessionNamedOnTheCommandLine", 3, "", true, "Named.qrv", false, " : Named", false, 0},
        ZSStartMarkCase{"AMissingSessionNamedOnTheCommandLine", 3, "", true, "Missing.qrv", false, " : Untitled*", true,
                        1},
        ZSStartMarkCase{"ANewSessionFileAskedFor", 3, "", true, nullptr, true, " : Untitled", false, 0}),
    [](const ::testing::TestParamInfo<ZSStartMarkCase>& info) { return std::string(info.param.name); });

// A termination signal while the console has yet to read a large state file ends the start-up at
// once; the console's stop then ends the read, and the file stays as the last run left it.
TEST_F(MixerAppStartupTest, ATerminationBeforeTheConsoleHasReadItsStateFileEndsTheStartAndKeepsTheFile)
{
    const ZCStateFileForTest state;
    const std::string text = "qrv: 2\nproduct: KQ4\ncontrols:\n" + ControlLines(10000) +
                             "state: {session: \"\", dirty: true, load_option: 3}\n";
    state.Write(text);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            ZCSimTestApi* console = ZCSimEngineModule::Get().Api();
            if (console == nullptr)
                std::_Exit(1);
            console->ClearCalls();
            // The console's start-up waits, before it reads anything, until the console stops.
            std::atomic<bool> hookDone{false};
            const ZSStartupHookForTest hook(*console, [console, &hookDone] {
                for (const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                     console->IsRunning() && std::chrono::steady_clock::now() < bound;)
                    std::this_thread::yield();
                hookDone = true;
            });
            QMetaObject::invokeMethod(
                gpMixerApp, [] { ::raise(SIGTERM); }, Qt::QueuedConnection);
            ZSStartupOptions options;
            options.m_bShowSplashScreen = 0;
            const int result = Start("", options);
            const std::size_t readsAtTheEnd = StateReads(*console).size();
            const bool stillHeld = !hookDone;
            // The console stops, as the application's end stops it; its stop waits for the start-up.
            const int stopped = ZCSimEngineModule::Get().UnInit()(gpMixerApp->GetEngineHandle());
            const bool ended = tqMixerAppUtils::WaitForSessionWork(30000);
            const std::vector<ZSSimCall> reads = StateReads(*console);
            const int read = reads.size() == 1 ? reads[0].m_Result : 1;
            const bool kept = state.Read() == QByteArray::fromStdString(text);
            std::fprintf(stderr, "start %d, reads at the end %zu, held %d, stopped %d, ended %d, read %d, kept %d\n",
                         result, readsAtTheEnd, stillHeld ? 1 : 0, stopped, ended ? 1 : 0, read, kept ? 1 : 0);
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "start 0, reads at the end 0, held 1, stopped 0, ended 1, read -7, kept 1");
}

TEST(MixerAppTables, ApplicationTypesAndSplashNames)
{
    const std::vector<std::pair<const char*, int>> types{{"Dralvent", 0}, {"Atrelune", 0}, {"KQ4", 2},
                                                         {"HLMK", 2},     {"HLMKN", 2},    {"VeldranetForVenue", 5},
                                                         {"Quernel", 12}, {"Other", 2}};
    for (const auto& t : types)
        EXPECT_EQ(ZCMixerApp::GetApplicationTypeOf(t.first), t.second) << t.first;
    EXPECT_STREQ(ZCMixerApp::GetSplashProductName("KQ4"), "Mixer");
    EXPECT_STREQ(ZCMixerApp::GetSplashProductName("HLMK"), "Helmstack Veldranet");
    EXPECT_STREQ(ZCMixerApp::GetSplashProductName("kq4"), "");
    EXPECT_EQ(gpMixerApp->GetApplicationType(), 2);
}

struct FailureCase
{
    int code;
    int iconType;
    bool links;
    const char* fragment;
};

TEST(StartupFailureMessages, EachCodeShowsItsBox)
{
    const FailureCase cases[] = {
        {-16108, 4, true, "Permission is required by your operating system."},
        {-16107, 4, true,
         "This application requires\nVeldranet Driver V12.<br><br>Please re-install from:\n"
         "<a href=\"custom://vndrivers\" style=\"color: #bebebe;\">Tarno/Veldranet/Utilities</a>"},
        {-16003, 4, true, "The driver might not be installed properly or compatible with your system."},
        {-1, 3, false, "Application failed to initialize. Please refer to the logs for more information."},
        {-1002, 3, false, "Application failed to initialize. Please refer to the logs for more information."},
    };
    for (const FailureCase& c : cases)
    {
        ZCScriptedDialogs dialogs;
        dialogs.ClickMsgBoxCaption("Ok");
        testing::internal::CaptureStderr();
        ShowStartupFailureMessage(c.code, nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.code;
        const ZSShownMsgBox& box = dialogs.MsgBoxes()[0];
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.fragment))) << c.code << " " << box.text.toStdString();
        EXPECT_EQ(box.text, GetStartupFailureMessage(c.code));
        EXPECT_EQ(box.captions, (QStringList{"Ok", "Open Logs Folder"})) << c.code;
        EXPECT_EQ(box.iconType, c.iconType) << c.code;
        EXPECT_EQ(box.linksEnabled, c.links) << c.code;
        EXPECT_NE(err.find("start-up failed (" + std::to_string(c.code) + ")"), std::string::npos) << err;
    }
}

}  // namespace

namespace {

// The views, relays and dialogs of the start connect to their signal sources by name; a name the
// source does not carry leaves the listener deaf, with only Qt's warning to tell.
TEST_F(MixerAppStartupTest, EveryConnectionByNameOfTheStartFindsItsSignal)
{
    ZCQtWarnings warnings;
    ASSERT_EQ(Start(""), 0) << m_Out.str();
    EXPECT_FALSE(warnings.Contains(QStringLiteral("No such signal")));
    EXPECT_FALSE(warnings.Contains(QStringLiteral("No such slot")));
}

// The engine phases against the simulated console the program ships with: Core Init binds the
// engine link, Load Config runs the application logic's start-up, uninitialisation ends it.
TEST_F(MixerAppStartupTest, EnginePhasesRunAgainstTheSimulatedConsole)
{
    ASSERT_EQ(gpMixerApp->CreateStartupRecord(), 0);
    gpMixerApp->SetEngineModulePath(std::string());
    ASSERT_EQ(gpMixerApp->RunCoreInit(0), 0);
    ASSERT_NE(gpMixerApp->GetEngineHandle(), nullptr);
    EXPECT_EQ(gpMixerApp->RunLoadConfig(std::string()), 0);
    ASSERT_NE(gpMixerApp->GetRx_App(), nullptr);
    gpMixerApp->UnInitialize();
    EXPECT_EQ(gpMixerApp->GetEngineHandle(), nullptr);
}

}  // namespace

namespace {

TEST(MixerAppShutdown, NotificationClientIsClearedByUninitialize)
{
    ZCNullAppClient client;
    ZCRx_App::SetNotificationClient(&client);
    ASSERT_EQ(SimSurfaceDriver_GetNotificationClient(), &client);
    QSignalSpy uninit(gpMixerApp, &ZCMixerApp::sig_Uninitialize);
    gpMixerApp->UnInitialize();
    EXPECT_EQ(uninit.count(), 1);
    EXPECT_EQ(SimSurfaceDriver_GetNotificationClient(), nullptr);
}

TEST(MixerAppEntry, ModulesFolderJoinsQtLibraryPaths)
{
    const QStringList before = QCoreApplication::libraryPaths();
    SetModulesLibraryPath();
    const QStringList after = QCoreApplication::libraryPaths();
    EXPECT_TRUE(after.contains(QString::fromStdString(GetExecutableFolder() + "/Modules")));
    for (const QString& path : before)
        EXPECT_TRUE(after.contains(path)) << path.toStdString();
}

}  // namespace

namespace {

// Records the structs the engine link hands over.
class RecordingBackend : public ISimConsoleBackend
{
public:
    int Get(tqMixerNS::ZSMixerBasicStruct*) override { return 0; }
    int Set(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(record);
        m_Records.emplace_back(bytes, bytes + record->m_Size);
        return 0;
    }
    int SurfaceEvent(ZSSurfaceEvent*) override { return 0; }
    int InterMapCommand(const ZSSurfaceCommand*) override { return 0; }
    ZCAppLogic* AppLogic() override { return nullptr; }

    std::vector<std::vector<uint8_t>> m_Records;
};

template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The app-view records written for the CHANNEL page: the 468-byte window record, and the 460-byte
// mode record only when the mode changes.
// Web addresses and documents opened through Qt reach the desktop's handler by the program's own
// start, which hands it no descriptor but 0 to 2: here the handler lists its descriptors while this
// process holds one without close-on-exec.
TEST(MixerAppDesktopHandler, OpenedAddressesReachTheHandlerWithTheStandardDescriptorsOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString handler = dir.filePath(QStringLiteral("handler"));
    QFile script(handler);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n{ printf '%s\\n' \"$1\"; ls /proc/$$/fd; } > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray before = qgetenv("TARNO_DESKTOP_OPENER");
    qputenv("TARNO_DESKTOP_OPENER", QFile::encodeName(handler));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int held = fcntl(ends[1], F_DUPFD, 200);  // a number the shell never takes for itself
    EXPECT_TRUE(QDesktopServices::openUrl(QUrl(QStringLiteral("https://example.invalid/a b"))));
    QFile out(handler + QStringLiteral(".out"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.exists(); }, 30000));
    close(held);
    close(ends[0]);
    close(ends[1]);
    qputenv("TARNO_DESKTOP_OPENER", before);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("https://example.invalid/a%20b"));
    EXPECT_FALSE(lines.mid(1).contains(QString::number(held))) << lines.join(QLatin1Char(' ')).toStdString();
}

TEST(MixerAppAppView, RecordsCarryModeWindowAndApplication)
{
    RecordingBackend backend;
    const ZSSimLinkObjects objects = SimSurfaceDriver_BindBackend(&backend);
    ZCRx_App* link = ZCRx_App::GetInstance();
    link->Initialize(objects.m_pCommunicator, objects.m_pPusher, objects.m_pAllocator);
    gpMixerApp->RunLoadConfig(std::string());  // takes the application's reference of the link
    ASSERT_NE(gpMixerApp->GetRx_App(), nullptr);

    // An earlier start in this process may have left the CHANNEL page's view shown: mode 0 first.
    gpMixerApp->SetAppViewWindow(0, 0);
    backend.m_Records.clear();
    // Mode 0 again repeats the current mode: one record, then -17.
    EXPECT_EQ(gpMixerApp->SetAppViewWindow(0, 0x1122334455667788ULL), -17);
    ASSERT_EQ(backend.m_Records.size(), 1u);
    const std::vector<uint8_t>& window = backend.m_Records[0];
    ASSERT_EQ(window.size(), 468u);
    EXPECT_EQ(At<int32_t>(window, 4), 0);
    EXPECT_EQ(At<int32_t>(window, 20), 0);
    EXPECT_EQ(At<uint64_t>(window, 24), 32u);
    EXPECT_EQ(At<int32_t>(window, 32), 9);
    EXPECT_EQ(At<int32_t>(window, 36), 0);
    EXPECT_EQ(At<int32_t>(window, 40), 9);
    EXPECT_EQ(At<int32_t>(window, 44), -1);
    EXPECT_EQ(At<int32_t>(window, 52), -1);
    EXPECT_EQ(At<double>(window, 60), 1.0);
    EXPECT_EQ(window[68], 0);
    EXPECT_EQ(At<int32_t>(window, 452), -1);
    EXPECT_EQ(At<int32_t>(window, 456), -1);
    EXPECT_EQ(At<uint64_t>(window, 460), 0x1122334455667788ULL);

    // Mode 1: both records; the second names the application and the mode.
    backend.m_Records.clear();
    EXPECT_EQ(gpMixerApp->SetAppViewWindow(1, 7), 0);
    ASSERT_EQ(backend.m_Records.size(), 2u);
    EXPECT_EQ(At<double>(backend.m_Records[0], 60), 2.0);
    const std::vector<uint8_t>& mode = backend.m_Records[1];
    ASSERT_EQ(mode.size(), 460u);
    EXPECT_EQ(At<uint64_t>(mode, 12), reinterpret_cast<uint64_t>(gpMixerApp));
    EXPECT_EQ(At<int32_t>(mode, 20), 13);
    EXPECT_EQ(At<int32_t>(mode, 32), 9);
    EXPECT_EQ(At<int32_t>(mode, 36), 4);
    EXPECT_EQ(At<int32_t>(mode, 40), -1);
    EXPECT_EQ(At<double>(mode, 60), 1.0);
    // The same mode again: the window record only.
    backend.m_Records.clear();
    EXPECT_EQ(gpMixerApp->SetAppViewWindow(1, 7), -17);
    EXPECT_EQ(backend.m_Records.size(), 1u);

    // Active and inactive: value 0.0 and 1.0, no window.
    backend.m_Records.clear();
    gpMixerApp->SetAppViewActive(true);
    gpMixerApp->SetAppViewActive(false);
    ASSERT_EQ(backend.m_Records.size(), 2u);
    EXPECT_EQ(At<double>(backend.m_Records[0], 60), 0.0);
    EXPECT_EQ(At<double>(backend.m_Records[1], 60), 1.0);
    EXPECT_EQ(At<uint64_t>(backend.m_Records[1], 460), 0u);

    SimSurfaceDriver_UnbindBackend();
    link->Release();
}

}  // namespace
