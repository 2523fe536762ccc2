// The one main window of the mixer application. It holds the tab pages the GUI builder creates,
// their geometry, the timers and shortcuts, and reacts to the engine's notifications on the GUI
// thread. The main-window interface the views hold is its services object's
// (zcmainwndservices.h), which reaches the window only through ZIMainWndOperations. The view
// changes run in two steps: the engine is told first, and the change is finished when its answer
// comes back.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "commonutils_system.h"
#include "tqthread.h"
#include "zcmainwndevents.h"
#include "zcmainwndservices.h"
#include "zctx_app_interface.h"
#include "zidetachedtabshost.h"
#include "zimainwndoperations.h"
#include "zipluginwindowshost.h"
#include "zsmixerparam.h"
#include "zsmixerparamscenes.h"
#include "zsstartupoptions.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"
#include "zstopbarupdate.h"
#include "zsuserkeydata.h"

class QFrame;
class QMenu;
class QShortcut;
class ZCGeneralTabPage;
class ZCMainWndServices;
struct ZSSavedPosition;
class ZCMainWndSessions;
class ZCMainWndUserKeys;
class ZCNotificationRoad;
class ZCMixerView;
class ZIEngineLink;
class ZIMainWndHost;
class IMixerGUIBuilder;
class IChannelPresetMenu;
class ZCFWUpdateDlgBase;
class ZCDetachedTabs;
class ZCMainWndPluginWindows;
class ZCPopupDlg;
namespace YAML {
class Node;
}
class ISystemInventoryTab;
class ZCMainWndInventory;
class ZCMainWndScenes;
class ZCMainWndMessages;
struct ZSReflashVNDevicesMessage;

class ZCMixerAppMainWnd : public QMainWindow,
                          public ZIMainWndOperations,
                          public ZIPluginWindowsHost,
                          public ZIDetachedTabsHost
{
    Q_OBJECT
public:
    static constexpr int kTabSlots = 12;
    static constexpr int kClockIntervalMs = 1000;

    ZCMixerAppMainWnd(int width, int height, const ZSStartupOptions& options, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCMixerAppMainWnd() override;

    // The engine's and the surface drivers' notification client: the one crossing to this thread.
    ZCNotificationRoad& GetNotificationRoad() const { return *m_pRoad; }
    // The notification signals the views connect to (the road owns them).
    ZCMainWndEvents& GetEvents() const override;

    // Construction steps the GUI builder drives.
    void SetTopBar(ITopBar* topBar);
    void AddTabPage(ZCMixerView* page);
    void SetChannelTab(QFrame* page) { m_pChannelTab = page; }
    void SetMixer1Tab(ZCGeneralTabPage* page) { m_pMixer1Tab = page; }
    void SetMixer2Tab(ZCGeneralTabPage* page) { m_pMixer2Tab = page; }
    void SetShowTab(QFrame* page) { m_pShowTab = page; }
    void SetPatchTab(QFrame* page) { m_pPatchTab = page; }
    void SetSetupTab(QFrame* page) { m_pSetupTab = page; }
    void SetChannelPresetMenu(QWidget* menu);
    void SetUserKeyHandler(ZCUserKeyHandler* handler);
    // The main-window interface the views are handed, and the helpers it composes.
    ZCMainWndServices& Services() const { return *m_pServices; }
    // The user keys' actions and state (zcmainwnduserkeys.h).
    ZCMainWndUserKeys& GetUserKeys() const;
    void CreateTapTempoShortcut();
    void CreateSaveShortcut();
    void ConnectSignals();
    // After the engine has started; 0.
    int CompleteInitialization(const std::string& productCode, uint16_t firstView, IMixerGUIBuilder* builder);

    // The engine link and the hosting application, handed in by whoever owns them; null gives
    // the link that reaches no engine and the host that answers neutrally.
    void SetEngineLink(ZIEngineLink* link);
    ZIEngineLink& GetEngineLink() const { return m_pServices->GetEngineLink(); }
    void SetHost(ZIMainWndHost* host);

    // Queries.
    ZCMixerView* FindTabPage(uint16_t view) const override;
    ITopBar* GetActiveTopBar();
    QTimer* GetClockTimer() const { return m_pClockTimer; }
    uint16_t GetCurrentView() const { return m_CurrentView[0]; }
    uint16_t GetPreviousView() const { return m_CurrentView[1]; }
    bool IsEngineReady() const override { return m_bEngineReady; }
    void SetEngineReady(bool ready) override { m_bEngineReady = ready; }
    const std::map<uint16_t, ZCMixerView*>& GetTabPages() const { return m_TabPages; }
    // Whether the MIXER tab is enabled by the audio network's status (read once the engine runs).
    bool IsMixerTabFollowingVNStatus() const { return m_bMixerTabFollowsVNStatus; }
    void SetMixerTabFollowsVNStatus(bool follows) { m_bMixerTabFollowsVNStatus = follows; }
    // The floating plug-in windows the engine opens and the user keys' plug-in operations.
    ZCMainWndPluginWindows& PluginWindows() const;
    // The tabs detached into pop-up windows and the window list.
    ZCDetachedTabs& DetachedTabs() const;
    // Window positions (zcmixerappmainwnd_windows.cpp).
    void SaveWindowPositions();
    void RestoreWindowPositions();
    void RestorePositionFromYaml(QWidget* window, const YAML::Node& entry);
    void RestorePosition(QWidget* window, const ZSSavedPosition& saved);
    // Whether a screen (those of SetScreenGeometries where set) holds the point, border included.
    bool IsOnAScreen(const QPoint& point) const;
    // The work area of the screen that holds the point (with SetScreenGeometries, that screen's
    // rectangle, else the default one's).
    QRect WorkAreaAt(const QPoint& point) const;
    bool ArePositionsRestored() const { return m_bPositionsRestored; }
    // The screens' rectangles and the default screen's, for placing restored windows (tests).
    void SetScreenGeometries(std::function<QVector<QRect>()> screens, std::function<QRect()> defaultScreen);
    const ZSStartupOptions& GetOptions() const override { return m_Options; }
    QShortcut* FindShortcut(const QString& keys) const;
    IMixerGUIBuilder* GetGUIBuilder() const override { return m_pGUIBuilder; }
    // The scene operations and the top bar's scene menu as the surfaces drive it.
    ZCMainWndScenes& GetScenes() const;
    // The sessions: the title, the user's requests, the conversion wait and the close.
    ZCMainWndSessions& Sessions() const;

    // Views and tabs.
    int ShowTab(uint16_t view) override;
    void RequestCurrentView() override;
    // Once the mixer is ready, a key pressed in the program goes to the surfaces as a key event.
    void SendKeyToSurface(int keyCode);
    int ToggleMode(uint16_t view, int mode) override;
    // Inventory, devices and firmware (zcmixerappmainwnd_inventory.cpp).
    ZCMainWndInventory& Inventory() const;
    // The engine's messages, its progress and questions, and the toasts (zcmainwndmessages.h).
    ZCMainWndMessages& Messages() const;

    // ZIMainWndOperations (the rest are above)
    void ShowOnScreenKeyboard() override;
    QWidget* DialogParent() override { return this; }
    QWidget* UserDialogParent() override;
    QWidget* SetupPageWindow() override;
    ISystemInventoryTab* InventoryPage() override;
    uint64_t NativeHandle() override { return static_cast<uint64_t>(winId()); }
    bool IsComplete() const override { return !m_ProductDisplayName.empty(); }
    bool IsKeptMinimized() const override { return m_Options.m_bMinimized && isMinimized(); }
    void CloseSplashScreen() override;
    bool CloseWindow() override { return close(); }
    void ActivateMixerWindow() override;
    bool IsGroupScopeEnabled() const override;
    const std::map<uint16_t, ZCMixerView*>& TabPages() const override { return m_TabPages; }
    QFrame* Page(ZEMainWndPage page) const override;
    ITopBar* TopBar() const override { return m_pTopBar; }
    IChannelPresetMenu* ChannelPresetMenu() const override;
    IMixerGUIBuilder* GUIBuilder() const override { return m_pGUIBuilder; }
    ZIMainWndHost& Host() const override { return *m_pHost; }
    bool IsFullScreenShown() const override { return isFullScreen(); }
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsActiveWindow() const override { return isActiveWindow(); }
    void ShowTitle(const QString& title) override { setWindowTitle(title); }
    void ShowIfHidden() override;
    void Minimize() override { showMinimized(); }

    // ZIPluginWindowsHost (zcmixerappmainwnd_windows.cpp; IsKeptMinimized is above)
    QWidget* PluginWindowParent() override { return this; }
    QPoint ChannelPageCorner() const override;
    void ActivateChannelPageWindow() override;
    void AddToWindowList(const QFrame* frame) override;
    void RemoveFromWindowList(const QFrame* frame) override;
    // Also a detached tab's pop-up's keys.
    void HandleKeyDown(uint32_t keyCode, quint32 nativeVirtualKey) override;
    void HandleKeyUp(uint32_t keyCode, quint32 nativeVirtualKey) override;

    // ZIDetachedTabsHost (zcmixerappmainwnd_windows.cpp; the rest are above and below)
    QString StyleSheet() const override { return m_StyleSheet; }
    void ConnectTopBarRequests(QWidget* topBarWidget) override;
    void RegisterPopUp(ZCPopupDlg* popup) override;
public slots:
    void ViewPluginByChannelSlot(const ZSUserKeyData& keyActionData) override;
    int TogglePluginBypass(const ZSUserKeyData& keyActionData) override;
    // User-key function 35: shows or hides the current channel's rack layer; the write's result.
    int ToggleCalvermintLayer() override;

public:
    bool IsRemoteConsoleConnected() const override;

private slots:
    void OnUpdateTrackStateToSnapshot();
    void OnExit();
    void ToggleFullScreenWindow();
    void ExitFullScreenWindow();
    void ShowNormalWindow() override;
    void RequestTabifyPage(int tabPageIndex);
    void tabPageInsertedBack(int insertedPageIndex);
    void RefreshView();
    void ShowMixer();
    void ShowPatch();
    void ShowSetup();
    void OnSetCurrentTab(int);
    void DisplaySystemClockTimeSavePositions();
    void OnShowMainView();
    void OnHPSlotsViewChange();
    void SendViewChangeRequest(int32_t view);
    void OnViewChangeUpdateFinished();
    void ViewChannel(const ZSUserKeyData& keyActionData) override;
    void SendDumprackCommand();
    void OnRequestFullScreen(QWidget* pWidgetToFullScreen);
    void OnScanForDevicesMenuItemClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Whether an icon in the desktop's system tray can bring a hidden window back.
    bool HasTrayIcon() const;
    // In full screen the form keeps its size in the middle of the screen.
    void resizeEvent(QResizeEvent* event) override;

public:
    // Full screen over the whole screen: the window's fixed size gives way for it (the form keeps
    // its size in the middle) and comes back when the window leaves full screen.
    void ShowFullScreen();

private:
    void SetupForm(int width, int height);
    void RegisterMetaTypes();
    void RefreshOverviewPlugins() override;
    ZCGeneralTabPage* FindGeneralTabPage(uint16_t view) const;
    int SendShortMixerCommand(int32_t commandType) override;

    // Names.
    std::string m_ProductDisplayName;
    // Views.
    ITopBar* m_pTopBar = nullptr;
    ZCGeneralTabPage* m_pMixer1Tab = nullptr;
    ZCGeneralTabPage* m_pMixer2Tab = nullptr;
    QFrame* m_pChannelTab = nullptr;
    QFrame* m_pShowTab = nullptr;
    QFrame* m_pSetupTab = nullptr;
    QFrame* m_pPatchTab = nullptr;
    std::map<uint16_t, ZCMixerView*> m_TabPages;
    QWidget* m_pChannelPresetMenu = nullptr;
    QWidget* m_pForm = nullptr;
    // Tray (nothing in this program creates one).
    std::unique_ptr<QMenu> m_pTrayMenu;
    // Timers.
    // Children of the window.
    QTimer* m_pClockTimer = nullptr;
    // State.
    ZSStartupOptions m_Options;
    bool m_bEngineReady = false;
    uint16_t m_CurrentView[2] = {0xFFFF, 0xFFFF};
    bool m_bMixerTabFollowsVNStatus = false;
    bool m_bFullScreen = false;
    QSize m_FormSize;  // the window's fixed size outside full screen
    bool m_bPositionsRestored = false;
    std::string m_LastSavedPositions;
    std::function<QVector<QRect>()> m_ScreenGeometries;
    std::function<QRect()> m_DefaultScreenGeometry;
    // Utilities.
    IMixerGUIBuilder* m_pGUIBuilder = nullptr;
    ZIMainWndHost* m_pHost;
    QString m_StyleSheet;
    tqMixerAppUtils::ZSDAWWindowInfo m_KeyForwarder;
    std::vector<QShortcut*> m_Shortcuts;
    std::unique_ptr<ZCMainWndServices> m_pServices;
    // After the services (it writes through the user keys), before the road (which reaches it).
    std::unique_ptr<ZCMainWndPluginWindows> m_pPluginWindows;
    std::unique_ptr<ZCDetachedTabs> m_pDetachedTabs;
    // Last: it goes first, before anything it reaches on the GUI thread.
    std::unique_ptr<ZCNotificationRoad> m_pRoad;
};
