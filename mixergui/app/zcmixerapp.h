// The program's Qt application object: it owns the main window, the splash screen, the start-up
// information record, the engine link reference, the recovery handler and the application-logic
// signal processor. Initialize runs the timed start-up phases; UnInitialize and the destructor take
// everything down again in order.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QApplication>

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "zcrecoveryhandler.h"
#include "zimainwndhost.h"
#include "zsstartupoptions.h"

class QSplashScreen;
class QUrl;
class QWidget;
class ZCActivationServer;
class ZCAppLogicSignalProcessor;
class ZCMainWndInterface;
class ZCMixerAppMainWnd;
class ZCRx_App;
class ZCRxEngineLink;
class ZCSingleInstanceGuard;
class ZCStStopWatch;
class ZCTerminationSignals;
class IMixerGUIBuilder;
struct ZSMixerAppInitInfo;

namespace tqTarnoV12_3_0_112 {
struct ZTNativeDLLRefType;
namespace PluginViewManager {
class ZCMenuCreationOptions;
}
}  // namespace tqTarnoV12_3_0_112

// Listener of the requests that reach the application from outside.
class ZI_NotificationListner
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~ZI_NotificationListner();
    virtual void OpenAllIOWindows() = 0;  // 1
};

// The unclean-shutdown flag handed to the engine and read by the main window.
extern uint8_t g_bUncleanShutdown;

class ZCMixerApp : public QApplication,
                   public ZI_NotificationListner,
                   public QAbstractNativeEventFilter,
                   public ZIMainWndHost
{
    Q_OBJECT
public:
    // Result of a start-up that stopped for a missing GUI builder.
    static constexpr int kErrNoGUIBuilder = -1;
    // Result of a start-up whose engine library lacks its initialisation entry.
    static constexpr int kErrNoEngineEntry = -1;
    // Answer of PerformStartup when there are no session templates (shown, then ignored).
    static constexpr int kErrNoTemplates = -27;

    ZCMixerApp(int& argc, char** argv, const char* productCode);
    ~ZCMixerApp() override;

    // The timed start-up phases; 0 or an error code.
    int Initialize(const ZSStartupOptions& options, std::string sessionText);
    void UnInitialize();

    // The main window; null before the GUI builder made it.
    ZCMixerAppMainWnd* GetMainWnd() const { return m_pMainWnd.get(); }
    QWidget* GetMainWndWidget() const;
    ZCRx_App* GetRx_App() const { return m_pRxApp; }
    int GetApplicationType() const override;
    const char* GetProductCode() const override { return m_pProductCode; }
    bool IsUncleanShutdown() const override { return m_RecoveryHandler.GetUncleanShutdownFlag() != 0; }

    void UpdateSplashScreen(bool showCachingText);
    void CloseSplashScreen() override;

    tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions GetMenuCreationOptions() const;

    void RegisterFloatingTabWindow(QWidget* window) override;

    void SetAppViewActive(bool active) override;
    int SetAppViewWindow(uint8_t mode, quint64 windowHandle) override;

    void OpenAllIOWindows() override;

    bool eventFilter(QObject* object, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
    bool event(QEvent* event) override;

    // The guard whose socket carries "activate" from a second instance (set before Initialize).
    void SetSingleInstanceGuard(ZCSingleInstanceGuard* guard) { m_pSingleInstanceGuard = guard; }
    // Where the stopwatch prints (standard output unless a test says otherwise).
    void SetPhaseOutput(std::ostream* out) { m_pPhaseOutput = out; }
    // The engine library's file (default: "Modules/DirodEdozOD.DLL" beside the executable).
    void SetEngineModulePath(const std::string& path) { m_EngineModulePath = path; }
    std::string GetEngineModuleFile() const;

    const ZCRecoveryHandler& GetRecoveryHandler() const { return m_RecoveryHandler; }
    ZSMixerAppInitInfo* GetStartupRecord() const { return m_pStartupRecord.get(); }
    void* GetEngineHandle() const { return m_pEngineHandle; }

    // Phases of the start-up that follow the main window, each usable on its own.
    // The first of them: a new start-up record filled by the surface-driver library; the factory's
    // result.
    int CreateStartupRecord();
    // "Core Init": loads the engine library and calls its initialisation entry (the stopwatch,
    // when given, starts the phase just before the call); its result.
    int RunCoreInit(uint64_t nativeWindow, ZCStStopWatch* stopwatch = nullptr);
    // "Load Config": takes the engine link and runs the application logic's start-up (the
    // stopwatch, when given, marks the phase and its end); its result.
    int RunLoadConfig(const std::string& sessionText, ZCStStopWatch* stopwatch = nullptr);
    // Result handling after "Load Config": -27 is shown and becomes 0; other codes pass.
    int HandleLoadConfigResult(int result);
    // After a started "Load Config": a session file named on the command line that the console did
    // not open is named to the user (missing, or not loadable), who would otherwise take the
    // session shown for it. Nothing for an empty text or an option the parser skipped.
    void ReportSessionNotOpened(const std::string& sessionText);
    // A settings file that could not be used was moved aside: the user hears it once, before the
    // window shows without its places and recent files.
    void ReportSettingsFileKeptAside();
    // The application-data folder could not be written at the start (read-only, full, in the way):
    // the user hears once per run that it keeps nothing, rather than finding it out after a crash.
    void ReportNothingKept();

    // The product display name of the splash screen, by product code.
    static const char* GetSplashProductName(const char* productCode);
    static int GetApplicationTypeOf(const char* productCode);

signals:
    void sig_Uninitialize();
    void activateRequested();

public slots:
    void UnregisterFloatingTabWindow(QWidget* window) override;
    // Web addresses and documents opened through QDesktopServices for the schemes the program
    // opens ("https", "file"): handed to the desktop's handler by the program's own start of it.
    void OpenWithDesktopHandler(const QUrl& url);

private:
    // The phases that follow the GUI builder: the start-up record, the main window and the splash
    // screen, "Core Init", "Load Config" and the main window's completion.
    int RunBuilderPhases(const ZSStartupOptions& options, const std::string& sessionText, ZCStStopWatch& stopwatch);
    void ReleaseStartupTexts();
    void OnActivateRequested();
    void OnDisplayChanged();
    void OnTerminationRequested();
    void RegisterWindowMessages();

    std::unique_ptr<ZCMixerAppMainWnd> m_pMainWnd;
    // The floating tab windows handed to the application, by their address.
    std::map<QWidget*, std::unique_ptr<QWidget>> m_FloatingTabWindows;
    std::unique_ptr<QSplashScreen> m_pSplashScreen;
    void* m_pEngineHandle = nullptr;
    const char* m_pProductCode;
    ZCRx_App* m_pRxApp = nullptr;
    // What the main window is handed as its engine link once the link is taken.
    std::unique_ptr<ZCRxEngineLink> m_pEngineLink;
    ZCRecoveryHandler m_RecoveryHandler;
    std::unique_ptr<ZCAppLogicSignalProcessor> m_pAppLogicSignalProcessor;
    std::unique_ptr<ZSMixerAppInitInfo> m_pStartupRecord;
    unsigned int m_MessageIds[3] = {0, 0, 0};
    bool m_bHookInstalled = false;

    IMixerGUIBuilder* m_pGUIBuilder = nullptr;
    tqTarnoV12_3_0_112::ZTNativeDLLRefType* m_pEngineModule = nullptr;
    ZCSingleInstanceGuard* m_pSingleInstanceGuard = nullptr;
    std::unique_ptr<ZCActivationServer> m_pActivationServer;
    ZCTerminationSignals* m_pTerminationSignals = nullptr;
    std::ostream* m_pPhaseOutput;
    std::string m_EngineModulePath;
    std::string m_LoadedEnginePath;
};

// The process-wide application object: null before it is created and after it is deleted.
extern ZCMixerApp* gpMixerApp;
