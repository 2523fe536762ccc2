// The application object and its start-up phases. The phases print their durations through the
// phase stopwatch; the engine library is loaded by its full path beside the executable, never
// through a search path, and a missing library or entry fails the start-up before any call.
#include "zcmixerapp.h"
#include "zccombolistplacement.h"
#include "zcdialogplacement.h"
#include "zcstockdialogstyle.h"

#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QMessageBox>
#include <QScreen>
#include <QSplashScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "commonutils_msgbox.h"
#include "commonutils_sessions.h"
#include "fm/zcstpath.h"
#include "imixerguibuilder.h"
#include "isysteminventorytab.h"
#include "itopbar.h"
#include "mixercoreentry.h"
#include "modaldialogguard.h"
#include "qtpopupmenu.h"
#include "uimessages.h"
#include "utils/zcdllutils.h"
#include "utils/zcosutils.h"
#include "utils/zlog.h"
#include "zcapplogicsignalprocessor.h"
#include "zcenginelink.h"
#include "zcfirstpaint.h"
#include "zcmainwndinterface.h"
#include "zcmenuuicustomization.h"
#include "zcmixerappcommandline.h"
#include "zcmixerappmain.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilderentry.h"
#include "zcmixerview.h"
#include "zcnotificationroad.h"
#include "zcqueuedcalls.h"
#include "zcrx_app.h"
#include "zcsetuptab.h"
#include "zcsingleinstance.h"
#include "zcstartupreport.h"
#include "zcststopwatch.h"
#include "zcsurfacedriverlib.h"
#include "zcterminationsignals.h"
#include "zcvndriverlink.h"
#include "zemixerparamtype.h"
#include "zsmixerappinitinfo.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamscenes.h"

using namespace tqTarnoV12_3_0_112;

uint8_t g_bUncleanShutdown = 0;
ZCMixerApp* gpMixerApp = nullptr;

ZI_NotificationListner::~ZI_NotificationListner() = default;

namespace {
const char* const kProductDisplayName = "Quorvel KQ4";
// How long the end waits for a session load the engine's stop has ended.
constexpr int kSessionWorkEndMs = 5000;
// How long the end serves the engine's deliveries while the engine stops: past the longest ask.
constexpr int kEngineStopServedMs = ZCNotificationRoad::kDefaultQuestionWaitMs + ZCNotificationRoad::kDefaultAskWaitMs;

// The engine's callback argument: always answers 0.
int ReturnZero()
{
    return 0;
}

// The mode of the last SetAppViewWindow call that got past its first record.
uint8_t g_LastAppViewMode = 0;
}  // namespace

ZCMixerApp::ZCMixerApp(int& argc, char** argv, const char* productCode)
    : QApplication(argc, argv),
      m_pProductCode(productCode),
      m_RecoveryHandler(argc, argv, productCode),
      m_pPhaseOutput(&std::cout)
{
    m_pTerminationSignals = new ZCTerminationSignals(this);
    connect(m_pTerminationSignals, &ZCTerminationSignals::terminationRequested, this,
            &ZCMixerApp::OnTerminationRequested);
    PluginHelper_InitTarnoManagers();
    // Qt starts the desktop's handler handing it every descriptor of this process that lacks
    // close-on-exec, whichever thread opened it; the program's own start hands it 0 to 2 only.
    for (const char* scheme : {"https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "OpenWithDesktopHandler");
    // The plug-in views' popup menus are shown as real QMenus from here on.
    tqNative::QtBridge::InstallPopupChooser();
    // One font family in the window and in every dialog: the Arial-metric sans the style sheets name.
    QFont appFont = font();
    appFont.setFamily(QStringLiteral("Arial"));
    setFont(appFont);
    // The stock message, input, file and progress dialogs take the window's dark face.
    ZCStockDialogStyle::Install(this);
    // A choice box's list opens inside the window that holds the box.
    ZCComboListPlacement::Install(this);
    // Every message box, question and dialog opens centred on the window it was asked from.
    ZCDialogPlacement::Install(this);
}

void ZCMixerApp::OpenWithDesktopHandler(const QUrl& url)
{
    if (const int result = Utils::OpenURL(url.toString(QUrl::FullyEncoded).toUtf8().constData()))
        ZLOG(6, "the desktop's handler could not be started for " << url.toDisplayString().toUtf8().constData() << ": "
                                                                  << result);
}

ZCMixerApp::~ZCMixerApp()
{
    for (const char* scheme : {"https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    if (m_pMainWnd)
        m_pMainWnd->SetEngineLink(nullptr);
    m_pEngineLink.reset();
    if (m_pRxApp)
    {
        m_pRxApp->Release();
        m_pRxApp = nullptr;
    }
    m_FloatingTabWindows.clear();
    m_pMainWnd.reset();
    m_pAppLogicSignalProcessor.reset();
    PluginHelper_ReleaseTarnoManagers();
    tqNative::SetPopupChooser(nullptr);  // its QMenus need this application
    m_pActivationServer.reset();
    // The recovery handler goes with the members: it removes the marker last.
}

QWidget* ZCMixerApp::GetMainWndWidget() const
{
    return m_pMainWnd.get();
}

int ZCMixerApp::Initialize(const ZSStartupOptions& options, std::string sessionText)
{
    int result = 0;
    {
        // The stopwatch times the start-up's phases and prints the total as it ends.
        ZCStStopWatch stopwatch(*m_pPhaseOutput, "ZCMixerApp::Initialize", "Beginning");

        // The audio-network driver check; nothing else has been built when it fails.
        result = RunDriverStartupCheck();
        if (result != 0)
        {
            sessionText.clear();
            return result;  // the stopwatch prints the total time as it ends
        }

        // The GUI builder. The main window, its start-up record and its completion after "Load
        // Config" are the builder's and the main window's own; in a build without them the
        // start-up ends here with -1.
        m_pGUIBuilder = CreateMixerGUIBuilder();
        if (!m_pGUIBuilder)
        {
            ZLOG(6, "pMixerGUIBuilder is NULL");
            result = kErrNoGUIBuilder;
        }
        else
        {
            result = RunBuilderPhases(options, sessionText, stopwatch);
            if (m_pMainWnd)
                m_pMainWnd->GetNotificationRoad().ReleasePosts();
        }

        // Whatever the phases answered: the window messages, the native filter, the versions, the
        // hook, menus.
        RegisterWindowMessages();
        installNativeEventFilter(this);
        ZCFixedString<63> engineVersion;
        if (m_pMainWnd)
        {
            tqMixerNS::ZSMixerParamVersions versions;
            if (m_pMainWnd->Services().GetMixerParam(&versions) == 0)
                engineVersion = versions.m_AppVersion.c_str();
        }
        if (m_pMainWnd && !m_bHookInstalled)
        {
            // A quit retrieved by the GUI thread, and a change of the displays, refresh the view.
            connect(this, &QCoreApplication::aboutToQuit, this, [this] {
                if (m_pMainWnd)
                    emit m_pMainWnd->GetEvents().refreshViewAsync();
            });
            connect(this, &QGuiApplication::screenAdded, this, &ZCMixerApp::OnDisplayChanged);
            connect(this, &QGuiApplication::screenRemoved, this, &ZCMixerApp::OnDisplayChanged);
            for (QScreen* screen : QGuiApplication::screens())
                connect(screen, &QScreen::geometryChanged, this, &ZCMixerApp::OnDisplayChanged);
        }
        m_bHookInstalled = true;
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);

        // The versions the run works with, for the log.
        ZLOG(4, "Helmstack Version: " << engineVersion.c_str());
        ZLOG(4, "Session Version: " << 3 << "." << 16);
        ZLOG(4, "MIDI Version: " << 1 << "." << 7);
        ZLOG(4, "MIDI Controller Version: "
                    << "1.0");
        // The stopwatch ends here.
    }
    sessionText.clear();
    return result;
}

int ZCMixerApp::RunBuilderPhases(const ZSStartupOptions& options, const std::string& sessionText,
                                 ZCStStopWatch& stopwatch)
{
    // The start-up record the engine is started with, then the main window.
    int result = CreateStartupRecord();
    m_pMainWnd.reset(m_pGUIBuilder->CreateMainWindow(options));
    // Whether the last run ended cleanly, as the recovery marker told it.
    if (options.m_bUseRecoveryFlag)
        g_bUncleanShutdown = static_cast<uint8_t>(m_RecoveryHandler.GetUncleanShutdownFlag());
    // The engine's notifications go to the main window's road from here on.
    Q_ASSERT_X(m_pMainWnd != 0, "ZCMixerApp::Initialize", "m_pMainWnd != 0");
    if (!m_pMainWnd)
        return kErrNoGUIBuilder;
    ZCRx_App::SetNotificationClient(&m_pMainWnd->GetNotificationRoad());
    // The GUI thread serves events while the console starts (Load Config); what the engine tells
    // the window meanwhile waits until the window is complete (Initialize releases it).
    m_pMainWnd->GetNotificationRoad().HoldPosts();
    m_pMainWnd->SetHost(this);
    // The start-up record takes the builder's product texts and the command line's choices.
    m_pStartupRecord->m_ProductDisplayName = m_pGUIBuilder->GetProductDisplayName().toStdString();
    // The splash screen, unless the command line turned it off.
    if (options.m_bShowSplashScreen)
    {
        m_pSplashScreen.reset(m_pGUIBuilder->CreateSplashScreen());
        UpdateSplashScreen(m_pStartupRecord->m_ShowCachingText != 0);
    }
    if (!options.m_bLoadLastSession)
        m_pStartupRecord->m_LoadLastSession = 0;
    // The texts live until the record is released.
    ReleaseStartupTexts();
    m_pStartupRecord->m_pNameVariantsText = strdup(m_pGUIBuilder->GetProductNameVariants().toUtf8().constData());
    m_pStartupRecord->m_pSessionExtensionText = strdup(m_pGUIBuilder->GetSessionFileExtension().toUtf8().constData());
    m_pStartupRecord->m_pEmptyText1 = strdup("");
    m_pStartupRecord->m_pEmptyText2 = strdup("");
    // "Core Init": the engine library is loaded and started.
    if (result == 0)
    {
        // No native window is made for the hidden CHANNEL page here: making it native creates the
        // whole main window before it is shown (and, offscreen, paints it) and turns the page's
        // ancestors into native windows that each flush on their own. The page hands the engine
        // its frame's native window (SetAppViewWindow) when it attaches its view; until then none.
        result = RunCoreInit(0, &stopwatch);
    }
    stopwatch.StartPhase("After Core Init");
    // "Load Config": the console starts and takes up its session.
    if (result == 0)
    {
        result = RunLoadConfig(sessionText, &stopwatch);
        // A termination while the console starts ends the start-up here: no failure, and the
        // program ends as a close does.
        if (result == tqMixerAppUtils::eSessionQuit && ZCTerminationSignals::IsTerminationRequested())
            return 0;
        // Only this road's -27 is shown and then ignored.
        result = HandleLoadConfigResult(result);
        if (result == 0)
        {
            ReportSessionNotOpened(sessionText);
            ReportSettingsFileKeptAside();
            ReportNothingKept();
        }
    }
    // The main window is completed once the console has started.
    if (result == 0)
    {
        m_pMainWnd->CompleteInitialization(m_pProductCode, static_cast<uint16_t>(GetApplicationType()), m_pGUIBuilder);
        m_pMainWnd->installEventFilter(this);
        m_pAppLogicSignalProcessor = std::make_unique<ZCAppLogicSignalProcessor>(m_pRxApp, &m_pMainWnd->GetEvents());
        Q_ASSERT_X(m_pAppLogicSignalProcessor != 0, "ZCMixerApp::Initialize", "m_pAppLogicSignalProcessor != 0");
    }
    return result;
}

void ZCMixerApp::ReleaseStartupTexts()
{
    if (!m_pStartupRecord)
        return;
    for (char** text : {&m_pStartupRecord->m_pNameVariantsText, &m_pStartupRecord->m_pEmptyText1,
                        &m_pStartupRecord->m_pEmptyText2, &m_pStartupRecord->m_pSessionExtensionText})
    {
        std::free(*text);
        *text = nullptr;
    }
}

int ZCMixerApp::CreateStartupRecord()
{
    ReleaseStartupTexts();
    m_pStartupRecord = std::make_unique<ZSMixerAppInitInfo>();
    return ZCRx_App::GetMixerAppInitInfo(ZCFixedString<127>(m_pProductCode), *m_pStartupRecord);
}

std::string ZCMixerApp::GetEngineModuleFile() const
{
    return m_EngineModulePath.empty() ? GetExecutableFolder() + "/" + KQ4_MIXER_CORE_MODULE : m_EngineModulePath;
}

int ZCMixerApp::RunCoreInit(uint64_t nativeWindow, ZCStStopWatch* stopwatch)
{
    if (!m_pStartupRecord)
        return eSomeThingNotInitailzed;
    const char* const surfaceDriverPath = "Modules\\SurfaceDriver_App.dll";
    const std::string modulePath = GetEngineModuleFile();
    if (m_pEngineModule && modulePath != m_LoadedEnginePath)
        Utils::ReleaseDLL(m_pEngineModule);
    if (!m_pEngineModule)
    {
        m_LoadedEnginePath = modulePath;
        std::string reason;
        const int err = Utils::TryLoadDLL(FM::ZCStPath(modulePath.c_str()), m_pEngineModule, &reason);
        if (err != 0 || !m_pEngineModule)
        {
            m_pEngineModule = nullptr;
            ReportStartupProblem("cannot load the engine module " + reason + " (" + std::to_string(err) + ")");
            return err != 0 ? err : kErrNoEngineEntry;
        }
    }
    Utils::ZTFunctionPointer entry = Utils::GetSymbolIfExist(m_pEngineModule, KQ4_MIXER_CORE_INIT_ENTRY);
    if (!entry)
    {
        ReportStartupProblem("the engine module " + m_LoadedEnginePath + " has no entry " + KQ4_MIXER_CORE_INIT_ENTRY);
        return kErrNoEngineEntry;
    }
    m_pStartupRecord->m_UncleanShutdown = g_bUncleanShutdown;
    if (stopwatch)
        stopwatch->StartPhase("Core Init");
    auto initialize = reinterpret_cast<ZTInitializeMixerCoreDLL>(entry);
    return initialize(m_pStartupRecord.get(), surfaceDriverPath, m_pProductCode, m_pStartupRecord->m_EngineText.c_str(),
                      nativeWindow, this, &m_pEngineHandle, &ReturnZero, this);
}

int ZCMixerApp::RunLoadConfig(const std::string& sessionText, ZCStStopWatch* stopwatch)
{
    if (!m_pRxApp)
        m_pRxApp = ZCRx_App::GetInstance();
    if (!m_pEngineLink)
        m_pEngineLink = std::make_unique<ZCRxEngineLink>(*m_pRxApp);
    if (m_pMainWnd)
        m_pMainWnd->SetEngineLink(m_pEngineLink.get());
    if (stopwatch)
        stopwatch->StartPhase("Load Config");
    // The console's start-up reads the session the run starts with, which may be large: on a
    // thread of its own, while the GUI thread serves events (the splash screen paints, a
    // termination signal is honoured at once).
    int result = tqMixerAppUtils::eSessionQuit;
    if (!ZCTerminationSignals::IsTerminationRequested())
    {
        ZCRx_App* rx = m_pRxApp;
        const bool unclean = g_bUncleanShutdown != 0;
        result = tqMixerAppUtils::RunOffGUIThread(
            [rx, unclean, sessionText] { return rx->PerformStartup(unclean, sessionText); }, "the console starts up");
    }
    if (stopwatch)
        stopwatch->StartPhase("After Load Config");
    return result;
}

int ZCMixerApp::HandleLoadConfigResult(int result)
{
    if (result != kErrNoTemplates)
        return result;
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kProductDisplayName),
                    QStringLiteral("No Templates found."), QMessageBox::NoButton, nullptr,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
    return 0;
}

void ZCMixerApp::ReportSessionNotOpened(const std::string& sessionText)
{
    // "--norecover" alone is taken as the session text too, and is the recovery handler's.
    if (sessionText.empty() || sessionText[0] == '-' || !m_pMainWnd)
        return;
    const QString named = QString::fromLocal8Bit(sessionText.c_str());
    const QFileInfo namedFile(named);
    // A name that is not UTF-8 reads with replacement characters here, and no file has that name:
    // its bytes say whether it is there, and the console's path reads the same way when it opened it.
    struct stat st;
    const bool exists = ::stat(sessionText.c_str(), &st) == 0;
    tqMixerNS::ZSMixerParamRenameSession record;
    const std::string carried = m_pMainWnd->Services().GetMixerParam(&record) == 0 ? record.m_Str.c_str() : "";
    const QString current = QString::fromUtf8(carried.c_str());
    // The record carries a path up to its capacity: a longer one arrives cut, and is the named file
    // when the named text begins with what arrived.
    const bool cut = carried.size() == record.m_Str.capacity();
    if (exists && !current.isEmpty() &&
        (QFileInfo(current).canonicalFilePath() == namedFile.canonicalFilePath() || carried == sessionText ||
         (cut && sessionText.compare(0, carried.size(), carried) == 0)))
        return;
    // The console started as it would without the file; the user hears why, before the window
    // shows another session in its place.
    const QByteArray started = current.isEmpty() ? QByteArray("an untitled session") : current.toUtf8();
    ZLOG(6, "the session named on the command line, " << sessionText.c_str() << ", was not opened ("
                                                      << (exists ? "not loadable" : "no such file")
                                                      << "); the console started with " << started.constData());
    // Why, as the console answers a load's check (which reads the file: off the GUI thread), so the
    // user hears what its log says.
    QString reason;
    if (exists)
    {
        auto check = std::make_shared<tqMixerNS::ZSMixerParamSessionFileInfo>();
        check->m_Path = sessionText.c_str();
        const std::string sent = check->m_Path.c_str();
        ZCMainWndServices* services = &m_pMainWnd->Services();
        const int asked =
            tqMixerAppUtils::RunOffGUIThread([services, check] { return services->GetMixerParam(check.get()); },
                                             "the console checks the session named on the command line");
        if (asked == 0 && check->m_IsLoadable == 0 && sent != check->m_Path.c_str())
            reason = QString::fromUtf8(check->m_Path.c_str());
    }
    tqMixerAppUtils::ShowSessionLoadError(
        exists ? tqMixerAppUtils::eSessionNotLoadable : tqMixerAppUtils::eSessionFileMissing, nullptr, named, reason);
}

void ZCMixerApp::ReportSettingsFileKeptAside()
{
    const QString notice = tqMixerAppUtils::TakeSettingsFileNotice();
    if (!notice.isEmpty())
        tqMixerAppUtils::AskMsgBox(nullptr, notice, {QStringLiteral("Ok")}, 0, 0, 2);
}

void ZCMixerApp::ReportNothingKept()
{
    static bool told = false;
    const std::string& failure = m_RecoveryHandler.GetMarkerFailure();
    if (failure.empty() || told)
        return;
    told = true;
    const QString text = "The program's data folder cannot be written (" + QString::fromStdString(failure) +
                         ").\nNothing of this run will be kept there: no recovery marker, no log, and no console "
                         "state for the next start.";
    // Once the start is through: the box waits for the user, and the start-up must not wait with it.
    QMetaObject::invokeMethod(
        this, [text] { tqMixerAppUtils::AskMsgBox(nullptr, text, {QStringLiteral("Ok")}, 0, 0, 4); },
        Qt::QueuedConnection);
}

void ZCMixerApp::UnInitialize()
{
    // The end serves the engine's last deliveries below: a box a call posted before the end would
    // open there and hold the end until someone answered it.
    ModalDialogQueue::Instance().SetApplicationEnding(true);
    emit sig_Uninitialize();
    m_bHookInstalled = false;
    // Nothing may call the main window once it starts going away.
    ZCRx_App::SetNotificationClient(nullptr);
    if (m_pEngineHandle && m_pEngineModule)
    {
        Utils::ZTFunctionPointer entry = Utils::GetSymbolIfExist(m_pEngineModule, KQ4_MIXER_CORE_UNINIT_ENTRY);
        if (entry)
        {
            // The engine joins its threads, and one of them may be inside a blocking delivery to
            // the GUI thread at this moment: stop it from a helper thread while this thread keeps
            // serving such deliveries, so neither waits for the other.
            auto uninitialize = reinterpret_cast<ZTUnInitializeMixerCoreDLL>(entry);
            void* handle = m_pEngineHandle;
            QEventLoop wait;
            // Made after the wait, so gone before it; the stopper is joined before either goes.
            ZCQueuedCalls waitCalls;
            std::thread stopper([uninitialize, handle, &waitCalls, &wait] {
                uninitialize(handle);
                waitCalls.Post([&wait] { wait.quit(); });
            });
            // The engine's threads wait on this thread only in an ask, the longest a question the
            // user answers; once that bound is past none can be waiting here any more, and the
            // join below needs nothing of this thread.
            QTimer::singleShot(kEngineStopServedMs, &wait, [&wait] {
                ZLOG(6, "the engine has not stopped after " << kEngineStopServedMs << " ms; the end waits for it");
                wait.quit();
            });
            wait.exec();
            stopper.join();
        }
        m_pEngineHandle = nullptr;
    }
    // A load a termination left running ends with the engine's stop; it is gone before the rest.
    if (!tqMixerAppUtils::WaitForSessionWork(kSessionWorkEndMs))
        ZLOG(6, "a session load still runs at the end of the application");
    if (m_pStartupRecord)
    {
        ReleaseStartupTexts();
        m_pStartupRecord.reset();
    }
    if (m_pGUIBuilder)
    {
        ReleaseMixerGUIBuilder();
        m_pGUIBuilder = nullptr;
    }
    if (m_pActivationServer)
        m_pActivationServer->Close();
    // The application object may start again (a test's next case).
    ModalDialogQueue::Instance().SetApplicationEnding(false);
}

int ZCMixerApp::GetApplicationType() const
{
    return GetApplicationTypeOf(m_pProductCode);
}

const char* ZCMixerApp::GetSplashProductName(const char* productCode)
{
    const std::string code = productCode ? productCode : "";
    if (code == "Dralvent" || code == "VeldranetForVenue" || code == "KQ4")
        return "Mixer";
    if (code == "Atrelune")
        return "Tovrin";
    if (code == "HLMK")
        return "Helmstack Veldranet";
    if (code == "HLMKN")
        return "Helmstack";
    if (code == "Quernel")
        return "Quernel";
    return "";
}

int ZCMixerApp::GetApplicationTypeOf(const char* productCode)
{
    const std::string code = productCode ? productCode : "";
    if (code == "Dralvent" || code == "Atrelune")
        return 0;
    if (code == "VeldranetForVenue")
        return 5;
    if (code == "Quernel")
        return 12;
    return 2;
}

void ZCMixerApp::UpdateSplashScreen(bool showCachingText)
{
    if (!m_pSplashScreen)
        return;
    m_pSplashScreen->show();
    const QString text =
        showCachingText ? UIConst::kMsgCachingPluginInfo.arg(QString::fromUtf8(GetSplashProductName(m_pProductCode)), 0,
                                                             QLatin1Char(' '))
                        : QStringLiteral("Loading...");
    m_pSplashScreen->showMessage(text, Qt::AlignBottom | Qt::AlignLeft, Qt::white);
    processEvents();
}

void ZCMixerApp::CloseSplashScreen()
{
    m_pSplashScreen.reset();
}

PluginViewManager::ZCMenuCreationOptions ZCMixerApp::GetMenuCreationOptions() const
{
    if (!m_pStartupRecord)
        return PluginViewManager::ZCMenuCreationOptions(14);
    PluginViewManager::ZCMenuCreationOptions copy(14);
    copy = m_pStartupRecord->m_MenuCreationOptions;
    return copy;
}

void ZCMixerApp::RegisterFloatingTabWindow(QWidget* window)
{
    if (window)
        m_FloatingTabWindows.emplace(window, std::unique_ptr<QWidget>(window));
}

void ZCMixerApp::UnregisterFloatingTabWindow(QWidget* window)
{
    // The window goes its own way from here.
    const auto it = m_FloatingTabWindows.find(window);
    if (it == m_FloatingTabWindows.end())
        return;
    it->second.release();
    m_FloatingTabWindows.erase(it);
}

void ZCMixerApp::SetAppViewActive(bool active)
{
    if (!m_pRxApp)
        return;
    tqMixerNS::ZSMixerControlExt record(0);
    record.m_ControlRef.m_TrackType = 9;
    record.m_ControlRef.m_TrackIndex = 0;
    record.m_ControlRef.m_Section = 9;
    record.m_ValueSelector = 0;
    record.m_Value = active ? 0.0 : 1.0;
    record.m_Scope = -1;
    record.m_ScopeExtra = -1;
    record.SetPayload(0);
    m_pRxApp->SetMixerStruct(&record);
}

int ZCMixerApp::SetAppViewWindow(uint8_t mode, quint64 windowHandle)
{
    if (!m_pRxApp)
        return 0;
    tqMixerNS::ZSMixerControlExt first(0);
    first.m_ControlRef.m_TrackType = 9;
    first.m_ControlRef.m_TrackIndex = 0;
    first.m_ControlRef.m_Section = 9;
    first.m_ValueSelector = 0;
    first.m_Value = static_cast<double>(mode) + 1.0;
    first.m_Scope = -1;
    first.m_ScopeExtra = -1;
    first.SetPayload(windowHandle);
    m_pRxApp->SetMixerStruct(&first);
    if (mode == g_LastAppViewMode)
        return eSomeThingInitailzedTwice;

    tqMixerNS::ZSMixerControl second(460, 13);
    second.m_Extra2 = static_cast<int64_t>(reinterpret_cast<intptr_t>(this));
    second.m_ControlRef.m_TrackType = 9;
    second.m_ControlRef.m_TrackIndex = 4;
    second.m_ValueSelector = 0;
    second.m_Value = static_cast<double>(mode);
    second.m_Scope = -1;
    second.m_ScopeExtra = -1;
    g_LastAppViewMode = mode;
    return m_pRxApp->SetMixerStruct(&second);
}

void ZCMixerApp::OpenAllIOWindows()
{
    // Another instance's request: the inventory page asks the console for the control panel of
    // every assigned I/O device. Before the window and its pages exist there is nothing to open.
    ZCSetupTab* setup = m_pMainWnd ? m_pMainWnd->Services().GetSetupTab() : nullptr;
    ISystemInventoryTab* inventory = setup ? setup->GetSystemInventoryTab() : nullptr;
    if (!inventory)
    {
        ZLOG(4, "no inventory page to open the I/O devices' panels");
        return;
    }
    inventory->HandleOpenIOModules();
}

bool ZCMixerApp::eventFilter(QObject* object, QEvent* event)
{
    QWidget* mainWidget = GetMainWndWidget();
    if (mainWidget && object == mainWidget && event->type() == QEvent::WindowStateChange && mainWidget->isMaximized())
    {
        m_pMainWnd->ShowFullScreen();
        if (ITopBar* topBar = m_pMainWnd->TopBar())
            topBar->SetFullScreenChecked(true);
        return true;
    }
    return QApplication::eventFilter(object, event);
}

bool ZCMixerApp::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    // The window messages of the other platform arrive here through the activation socket instead.
    (void)eventType;
    (void)message;
    (void)result;
    return false;
}

bool ZCMixerApp::event(QEvent* event)
{
    return QApplication::event(event);
}

void ZCMixerApp::RegisterWindowMessages()
{
    // "com.tarno.dralvent.activate" and "com.tarno.dralvent.openAllIOWindows" arrive over the
    // user's own socket; the first, never registered id stays 0 and is not tested.
    m_MessageIds[1] = 1;
    m_MessageIds[2] = 2;
    if (!m_pSingleInstanceGuard || m_pActivationServer)
        return;
    m_pActivationServer = std::make_unique<ZCActivationServer>();
    connect(m_pActivationServer.get(), &ZCActivationServer::activateRequested, this, &ZCMixerApp::OnActivateRequested);
    connect(m_pActivationServer.get(), &ZCActivationServer::openAllIOWindowsRequested, this,
            [this] { OpenAllIOWindows(); });
    if (!m_pActivationServer->Listen(*m_pSingleInstanceGuard))
        ZLOG(6, "cannot listen for a second instance's requests");
}

void ZCMixerApp::OnActivateRequested()
{
    emit activateRequested();
    if (!m_pMainWnd)
        return;
    tqMixerNS::ZSMixerParam appView(tqMixerNS::eMixerParamType_AppView);
    m_pMainWnd->Services().SetMixerParam(&appView);
}

void ZCMixerApp::OnDisplayChanged()
{
    if (m_pMainWnd)
        emit m_pMainWnd->GetEvents().refreshViewAsync();
}

void ZCMixerApp::OnTerminationRequested()
{
    // The same end as a close: the event loop ends (nested loops too, so no question can hold the
    // end up), open dialogs are dismissed and the main window is closed.
    quit();
    for (int i = 0; i < 16; ++i)
    {
        QWidget* modal = activeModalWidget();
        if (!modal)
            break;
        modal->close();
        if (activeModalWidget() == modal)
            modal->hide();
    }
    if (QWidget* mainWidget = GetMainWndWidget())
        mainWidget->close();
}
