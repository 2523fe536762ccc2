// The one main window of the mixer application. It holds the tab pages the GUI builder creates,
// receives the engine side's notifications, offers the views the main-window interface, and owns
// the timers, shortcuts and maps that more than one view relies on. The view changes run in two
// steps: the engine is told first, and the change is finished when its answer comes back.
#pragma once

#include <QFileSystemWatcher>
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
#include "zcinputdlginterface.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcmixerallgetter.h"
#include "zctx_app_interface.h"
#include "zidetachedtabshost.h"
#include "zimainwndoperations.h"
#include "zipluginwindowshost.h"
#include "ziuserkeyhandlerhelperintf.h"
#include "zsmixerparam.h"
#include "zsmixerparamscenes.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"
#include "zstopbarupdate.h"
#include "zsstartupoptions.h"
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
namespace YAML
{
class Node;
}
class ISystemInventoryTab;
class ZCMainWndInventory;
class ZCMainWndScenes;
class ZCMainWndMessages;
struct ZSReflashVNDevicesMessage;

// The tap-tempo state: limits and the running taps.
struct ZSTapTempo
{
    double m_Min = 40.0;
    double m_Max = 500.0;
    double m_Default = 120.0;
    double m_Step = 1.0;
    double m_LongestGapSeconds = 2.0;
    int m_MinTaps = 2;
    double m_LastTap = 0.0;
    double m_IntervalSum = 0.0;
    int m_TapCount = 0;
};

class ZCMixerAppMainWnd : public QMainWindow,
                          public ZCMainWndInterface,
                          public ZCInputDlgInterface,
                          public ZIUserKeyHandlerHelperIntf,
                          public ZCMixerAllGetter,
                          public ZIMainWndOperations,
                          public ZIPluginWindowsHost,
                          public ZIDetachedTabsHost
{
    Q_OBJECT
public:
    static constexpr int kTabSlots = 12;
    static constexpr int kMessageTimeoutMs = 10000;
    static constexpr int kIncompatibilityTimeoutMs = 4000;
    static constexpr int kClockIntervalMs = 1000;
    static constexpr int kFWFolderSettleMs = 1000;

    ZCMixerAppMainWnd(int width, int height, const ZSStartupOptions& options, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCMixerAppMainWnd() override;

    // The engine's and the surface drivers' notification client: the one crossing to this thread.
    ZCNotificationRoad& GetNotificationRoad() const { return *m_pRoad; }
    // The notification signals the views connect to (the road owns them).
    ZCMainWndEvents& GetEvents() const override;

    // Creates the surface drivers named that the engine has not created yet (GUI thread).
    int LoadSurfaceDrivers(const std::vector<std::string>& names);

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
    // The engine-facing helpers (zcmainwndservices.h).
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
    ZIEngineLink& GetEngineLink() const { return *m_pLink; }
    void SetHost(ZIMainWndHost* host);

    // Queries.
    ZCMixerView* FindTabPage(uint16_t view) const override;
    ITopBar* GetActiveTopBar();
    QTimer* GetMessageTimer() const { return m_pMessageTimer; }
    QTimer* GetIncompatibilityTimer() const { return m_pIncompatibilityTimer; }
    QTimer* GetClockTimer() const { return m_pClockTimer; }
    const QTimer& GetFWFolderSettleTimer() const { return m_FWFolderSettleTimer; }
    const QTimer& GetTempoLedTimer() const { return m_TempoLedTimer; }
    // The clock tap tempo measures with, in seconds (tests); none: a monotonic clock.
    void SetTapClock(std::function<double()> clock) { m_TapClock = std::move(clock); }
    const QFileSystemWatcher& GetFWFolderWatcher() const { return m_FWFolderWatcher; }
    uint16_t GetCurrentView() const { return m_CurrentView[0]; }
    uint16_t GetPreviousView() const { return m_CurrentView[1]; }
    bool IsEngineReady() const override { return m_bEngineReady; }
    void SetEngineReady(bool ready) override { m_bEngineReady = ready; }
    const std::map<uint16_t, ZCMixerView*>& GetTabPages() const { return m_TabPages; }
    // Whether the MIXER tab is enabled by the audio network's status (read once the engine runs).
    bool IsMixerTabFollowingVNStatus() const { return m_bMixerTabFollowsVNStatus; }
    void SetMixerTabFollowsVNStatus(bool follows) { m_bMixerTabFollowsVNStatus = follows; }
    bool IsFirmwareDialogShown() const;
    void SetNetworkCongestion(int value) { m_NetworkCongestion = value; }
    // The current channel's preset name from the engine, marked when changed, on the top bar.
    void ShowCurrentPresetName();
    // The floating plug-in windows the engine opens and the user keys' plug-in operations.
    ZCMainWndPluginWindows& PluginWindows() const;
    // The tabs detached into pop-up windows and the window list.
    ZCDetachedTabs& DetachedTabs() const;
    // Window positions (zcmixerappmainwnd_windows.cpp).
    void SaveWindowPositions();
    void RestoreWindowPositions();
    void RestorePositionFromYaml(QWidget* window, const YAML::Node& entry);
    void RestorePosition(QWidget* window, const ZSSavedPosition& saved);
    bool ArePositionsRestored() const { return m_bPositionsRestored; }
    void SetRecoveryFlag(bool unclean) { m_bRecoveryFlag = unclean; }
    // The screens' rectangles and the default screen's, for placing restored windows (tests).
    void SetScreenGeometries(std::function<QVector<QRect>()> screens, std::function<QRect()> defaultScreen);
    const ZSStartupOptions& GetOptions() const override { return m_Options; }
    QShortcut* FindShortcut(const QString& keys) const;
    IMixerGUIBuilder* GetGUIBuilder() const override { return m_pGUIBuilder; }
    // The scene operations (zcmixerappmainwnd_scenes.cpp); the surfaces' scene-menu questions,
    // which the road asks on the GUI thread.
    ZCMainWndScenes& GetScenes() const;
    int CloseSceneMenuForSurface();
    int CloseSceneSubmenu();
    // The session state: the conversion wait and the close.
    ZCMainWndSessions& Sessions() const;

    // Views and tabs.
    ZTErr SetViewDisplay(uint16_t view, bool shown) override;
    int ShowTab(uint16_t view);
    // Once the mixer is ready, a key pressed in the program goes to the surfaces as a key event.
    void SendKeyToSurface(int keyCode);
    int ToggleMode(uint16_t view, int mode) override;
    // Inventory, devices and firmware (zcmixerappmainwnd_inventory.cpp).
    ZCMainWndInventory& Inventory() const;
    // The engine's messages, its progress and questions, and the toasts (zcmainwndmessages.h).
    ZCMainWndMessages& Messages() const;
    int SetLanPort(const QString& interfaceText);

    // ZCMainWndInterface (its bases first)
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override;
    int SetMixerParam(tqMixerNS::ZSMixerParam* param) override;
    int SendMixerCommand(tqMixerNS::ZSMixerCommand* command) override;
    int GetMixerControl(tqMixerNS::ZSMixerControl* control) override;
    int GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) override;
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    int SetMixerControl(tqMixerNS::ZSMixerControl* control) override;
    int SetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) override;
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    void UpdateSystemTrayIcon(int state) override;
    void DisplaySystemMessageAsync(const QString& title, const QString& text, std::function<void()> callback,
                                   int trayIconKind, int displayMs) override;
    bool QuitApplication() override;
    void ShowMinimized() override;
    void SetAppViewActive(bool active) override;
    void ActivateChannelTabView() override;
    void DeactivateChannelTabView() override;
    int SetAppViewWindow(uint8_t mode, quint64 windowHandle) override;
    int GetCurrentMixerConfigIndex() override;
    int LoadConfigByType(int configType, bool confirm) override;
    int LoadConfigByInChannels(int inputCount, bool confirm) override;
    bool IsValidSlotForGivenVNDevice(int slot, const tqMixerNS::ZSVNDevice& device) override;
    bool IsLocalDawFeatureSupported(uint32_t& first, uint32_t& second) override;
    bool IsVNConfigWizardEnabled() override;
    void SetVerboseLogging(bool on) override;
    void SetEnableAutoWizard(bool on) override;
    void SetAutoLaunchOnStartUp(bool on) override;
    void SetAutoAssignDaw(bool on) override;
    void SetInpPbSyncToDaw(bool on) override;
    int CopyAssignments(unsigned int from, unsigned int to) override;
    void Reserved29() override {}
    int ShowViewDisplay6(bool shown) override;
    QString GetSystemMessageText(int code) override;
    bool IsFullScreen() override;
    bool IsMainWindowVisible() override;
    QString GetMixerLabel() override;
    QString GetSessionFileExtension() override;
    QStringList GetSessionFileExtensions() override;
    QString GetProductDisplayName() override;
    std::string GetProductCode() override;
    void DisableAutoWizardOnStartup() override;
    void DisableAutoAssignDawOnStartup() override;
    ZCSideBar* GetSideBar() override { return nullptr; }
    ZCShowTab* GetShowTab() override;
    ZCSetupTab* GetSetupTab() override;
    IPatchTab* GetPatchTab() override;
    ZCUserKeyHandler* GetUserKeyHandler() override { return m_pUserKeyHandler; }
    void AssignUserKey(const ZTUserKey& key, const ZSUserKeyData& data, bool fromSurface) override;
    ZSUserKeyData GetUserKeyData(const ZTUserKey& key) override;
    QMenu* PrepareUserKeyMenu(QMenu* menu, const ZTUserKey& key) override;
    bool NotifyUserKeyPressed(const ZTUserKey& key) override;
    bool NotifyUserKeyReleased(const ZTUserKey& key) override;
    void UpdateUserKeyTexts(ZTUserKeyTexts& texts) override;
    int SendSurfaceEvent(ZSSurfaceEvent* event) override;
    int OverviewSectionViewModeWasChanged(int section, int mode) override;
    void AnswerSurfaceQuestion(const ZSSurfaceControlInfo& question) override;
    int SendSurfaceEventAsync(ZSSurfaceEvent* event) override;
    bool HasTabPage(int view) override;
    int GetTabPageIndex(int view) override;
    int ClearSolo() override;
    int LockConsole(bool lock) override;
    int SetTalkBackActive(bool on) override;
    bool IsTabPageShown(int view) override;
    ITopBar* GetTopBar() override { return m_pTopBar; }
    void StepCurrentChannel(int step) override;
    void SendPresetInfoCommand() override;
    int PastePreset(int first, int second, int third) override;
    int SendPresetsCommand() override;
    void PrepareChannelPresetMenu(QMenu* menu, int argument) override;
    void PrepareSessionMenu(QMenu* menu, int argument) override;
    void PrepareChannelSceneMenu(QMenu* menu, int argument) override;
    int SetNativeBufferSize(int bufferSize) override;
    int SetVNSSBufferMode(int mode) override;
    ZSSurfaceViewID GetChannelTabViewID() override;
    ZSSurfaceViewID GetSetupTabViewID() override;
    void SendSurfaceStringEvent(const QString& text, int id1, int id2, int id3, const ZSSurfaceViewID& view) override;
    void IgnoreSurfaceViewID(const ZSSurfaceViewID&) override {}
    void SendPatchChannelEvent(int first, int second) override;
    int SelectChannelByTrackID(const tqMixerNS::ZSTrackID& track) override;
    int GetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track) override;
    void UpdateCurrentChannelName(const QString& name) override;
    bool IsCurrentChannelRecallSafe() override;
    int IOViewModeWasChanged(int mode) override;
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info) override;
    void SendPatchTrackAttribute1(const ZSPatchViewTrackDescription& track) override;
    void SendPatchTrackAttribute4(const ZSPatchViewTrackDescription& track) override;
    void SendPatchTrackAttribute6(const ZSPatchViewTrackDescription& track) override;
    void SendPatchTrackAttribute7(const ZSPatchViewTrackDescription& track) override;
    void SendPatchTrackAttribute8(const ZSPatchViewTrackDescription& track) override;
    void SendPatchTrackAttribute9(const ZSPatchViewTrackDescription& track) override;
    int GetOverwrittenAssignments(const std::vector<ZSMatrixConnectionPair>& pairs,
                                  std::set<std::pair<int, int>>& result) override;
    void OpenFirmwareUpdateDialog(const QString& deviceAddress, uint32_t deviceKind, bool first, bool second,
                                  const QString& notice) override;
    void PostSurfaceControlInfoEvent(const ZSSurfaceControlInfo& info) override;
    void EmptyOperation97() override {}
    ZTErr StartFirmwareUpdate(const std::string& deviceAddress, uint8_t deviceKind, int storageIndex,
                              bool flag) override;
    int GetStorageDevicesForReflash(const std::string& deviceAddress,
                                    std::vector<ZSStorageDeviceForReflash>& list) override;
    int GetIOBankConfig(int bank) override;
    int GetIOTrackHandleByBankAndIndex(int bank, int index) override;
    int ShowReconfigureDialog(bool first, bool second, int unused) override;
    bool IsIOTrackAssignedByBankAndIndex(int bank, int index) override;
    int SetDeviceIdentifyState(const std::string& deviceAddress, int kind, bool on) override;
    int GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>& devices) override;
    int GetSystemSampleRates(int& rate) override;
    int GetUserSampleRate(int& rate) override;
    int ShowIODeviceSettings(const std::string& deviceAddress, int bank) override;
    int SendMainWindowHandle() override;
    int GetAssignedVNDevicesTrackTypeList(QList<int>& list) override;
    int OnInventoryChanged() override;
    bool IsDeviceIdentifiable(int deviceKind, const std::string& deviceAddress) override;
    ZTErr IdentifyVNDevice(int deviceKind, const std::string& deviceAddress, bool on) override;
    int GetVNSBankDeviceLimit(uint32_t& limit) override;
    bool IsSetupPageBusy() override;
    void EmitInitPatchScrolling() override;
    void GetScenesList(std::vector<SceneListEntry>& scenes) override;
    int GetSceneCount() override;
    void GetSceneName(int sceneIndex, QString& name) override;
    QString GetSceneNote(int sceneIndex) override;
    int GetHotScenes(int sceneIndex) override;
    bool GetSceneLockStatus(int sceneIndex) override;
    int GetSceneRecalledIndex() override;
    void RenameScene(int sceneIndex, const QString& name) override;
    void SetSceneRemoteID(int sceneIndex, int remoteId) override;
    void RecallScene(int sceneIndex) override;
    void RequestStoreScene(bool fromUserKey) override;
    void RecallNextScene() override;
    void RecallPreviousScene() override;
    int GetSelectedSceneIndex() override;
    int PrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                   const QString& placeholder) override;
    int AddScenesSubMenu(QMenu* menu, ISceneActionAdder* adder, const std::vector<SceneListEntry>& scenes,
                         int position, int count) override;
    void GetCurrentSessionName(int index, QString& name, bool& dirty) override;
    QString GetCurrentSessionPath() override;
    void GetSessionFolderPath(QString& path) override;
    void HideProgressDlg() override;
    bool IsSessionDirty() override;
    void ClearSessionDirty() override;
    bool AskToSaveSessionBeforeExit() override;
    int ConvertSessionBeforeLoad(const QString& path, const std::vector<uint8_t>& loadOptions) override;
    int GetTrackAssignmentList(const tqMixerNS::ZSTrackID& query, std::vector<int32_t>& list) override;
    int AssignDeviceToCalvermint(const std::string& deviceAddress, bool flag) override;
    bool IsPresetFilterSupported() override;
    void HandleInterfaceChangeRequest(const QString& interfaceName) override;
    bool GetShowMessageInPatchTab() override;
    int SetShowMessageInPatchTab(bool on) override;
    void updateCPUUsage(int average, int peak) override;
    void updateMEMUsage(int value) override;
    int GetNetworkCongestion() override { return m_NetworkCongestion; }
    ZTErr ClearAllCustomLayers() override;
    bool IsMainViewShown() override { return m_bMainViewShown; }
    bool IsDisplayingMTC() override;
    void SendTempoTap() override;
    void GetTempo(double& tempo) override;
    int TapTempo() override;
    void unlock() override;

    // ZCInputDlgInterface
    void ShowOnScreenKeyboard() override;

    // ZIMainWndOperations (the rest are above)
    QWidget* DialogParent() override { return this; }
    QWidget* SetupPageWindow() override;
    ISystemInventoryTab* InventoryPage() override;
    uint64_t NativeHandle() override { return static_cast<uint64_t>(winId()); }
    bool IsComplete() const override { return !m_ProductDisplayName.empty(); }
    bool IsKeptMinimized() const override { return m_Options.m_bMinimized && isMinimized(); }
    void CloseSplashScreen() override;
    bool CloseWindow() override { return close(); }
    void ActivateMixerWindow() override;
    bool IsGroupScopeEnabled() const override;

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

    // ZIUserKeyHandlerHelperIntf
    int HelperGetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track) override;
    int HelperPrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                         const QString& placeholder) override;
    int HelperGetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    int HelperSendInterMapSurfaceCommand(const ZSSurfaceCommand* command) override;
    void HelperUpdateUserKeyTexts(ZTUserKeyTexts& texts) override;
    bool HelperHasTabPage(int view) override;

    // ZCMixerAllGetter
    int GetControl(tqMixerNS::ZSMixerControl* control) override;
    int GetParam(tqMixerNS::ZSMixerParam* param) override;
    int GetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) override;

    // Interface operations that tell the views through the events object.
    void showTabPageRequested(int32_t view) override;
    void presetDirty() override;
    void changeCurrentTab(int tab) override;
    void changeCurrentSubView(uint16_t subView) override;
    void audioDropCount() override;
    void storeNewScene() override;
    void routeAllRacks() override;
    void clearRecallSafe() override;
public slots:
    void ViewPluginByChannelSlot(const ZSUserKeyData& keyActionData) override;
    int TogglePluginBypass(const ZSUserKeyData& keyActionData) override;
    // User-key function 35: shows or hides the current channel's rack layer; the write's result.
    int ToggleCalvermintLayer() override;
    // The top bar's rack groups (zcmixerappmainwnd_topbar.cpp).
    void OnclickLatencyGroupBtn();
    void OnclickLinkGroupBtn();
    void OnSendLatencyGroupSelected(int group);
    void OnSendLinkGroupSelected(int group);

public:
    // A surface event on the rack view (9): the control (id1), what (id3), which (id4) and the value.
    int SendRackEvent(uint16_t control, uint16_t what, uint16_t which, double value);
    // The name shown for a host: the engine's friendly name, else the SETUP inventory's, else the id.
    QString GetHostDisplayName(const QString& identity);
    QWidget* GetConflictsMsgBox() const { return m_pConflictsMsgBox; }
    bool IsRemoteConsoleConnected() const override { return m_bRemoteConsoleConnected; }

public slots:

private slots:
    void OnSetTopBarMirrorStatus(int uStatusIndex, int uStatusError);
    void OnEnableSnapshotMenu(bool enable);
    void OnUpdateTrackStateToSnapshot();
    void OnRequestStoreSceneFromUserKeys();
    void OnExit();
    bool IsOkToCloseApp();
    void ToggleFullScreenWindow();
    void ExitFullScreenWindow();
    void ShowNormalWindow() override;
    void RequestTabifyPage(int tabPageIndex);
    void tabPageInsertedBack(int insertedPageIndex);
    void RefreshView();
    void ShowMixer();
    void ShowPatch();
    void ShowSetup();
    void UpdateVeldranetStatus(int);
    void VNFWDirectoryUpdated(const QString&);
    void VNFWDirectoryFileUpdated(const QString& completeFilePath);
    void OnMessageDisplayTimeOut();
    void OnUpdateIndecationStatus(int nIndecation, int nStatus);
    void HandleErrorEvent(int severity, int errorEvent, char* errorMessage);
    void OnInventoryChangedSlot();
    void OnSoEMasterChanged();
    void OnSessionConversionNotices(const QString& msg);
    void ShowInventoryTab();
    void OnSetCurrentTab(int);
    void OnSetCurrentSubView(uint16_t);
    void OnIOBoxIOModeChanged(QString mac, bool ioMode);
    void OnDeviceChannelConfigurationChanged(const QString& mac);
    void OnIOMIncompatibleFound();
    void DisplayIncompatibilityDialog();
    void DisplaySystemClockTimeSavePositions();
    void OnEnableMixerTab();
    void OnOpenSceneMenu();
    void OnCloseSceneMenu();
    void OnPreviousSceneSelection();
    void OnNextSceneSelection(bool bOpenMenu);
    void OnOpenSceneSubmenu();
    void OnCloseSceneSubmenu();
    void OnRecallSelectedScene();
    void OnToggleLockMixer();
    void OnShowMainView();
    void OnCurrentChannelChanged(unsigned int);
    void OnHPSlotsViewChange();
    void SendViewChangeRequest(int32_t view);
    void OnViewChangeUpdateFinished();
    void OnTopBarLockButtonPressed(bool newLockStatus);
    void ViewChannel(const ZSUserKeyData& keyActionData) override;
    void OnLoadSessionRequested();
    void OnSaveSessionRequested();
    void OnAudioGlitchWarningDisplayRequested(int);
    void OnConnectionsConflictsMsgReceived(const QString&);
    void OnCurrentSessionNameChanged(const QString& qstrSessionPath, const bool& bIsDirty);
    void OnSessionDirty(bool dirtySession);
    void SendDumprackCommand();
    void SendRescanFWFolderCommand();
    void OnMixerSettingsLockOptionChanged();
    void UpdateProgressBarStatus(ZSMixerMsgProgress progressMessage);
    void SessionConvertMessageDone();
    void OnUpdateDisplayMessage(int messageType, uint32_t severity, QString message);
    void OnRequestFullScreen(QWidget* pWidgetToFullScreen);
    void OnRMTKnKOwnershipChanged(unsigned int ownership);
    void OnRemoteConsoleConnected(QVariant paramData);
    void OnLoadSessionFromSurface(QVariant paramData);
    void OnUpdatePluginStateToSnapshot(tqMixerNS::ZSTrackID, double);
    void OnTempoChanged(double dValue);
    void BroadcastTempoLed(bool bLedOn);
    void OnReflashVNDevices(std::shared_ptr<ZSReflashVNDevicesMessage> pMsg);
    void OnFWUpdateSuccessful(const QString mac, const uint32_t gender, const bool multi);
    void UpdateVnsState();
    void OnScanForDevicesMenuItemClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // In full screen the form keeps its size in the middle of the screen.
    void resizeEvent(QResizeEvent* event) override;

public:
    // Full screen over the whole screen: the window's fixed size gives way for it (the form keeps
    // its size in the middle) and comes back when the window leaves full screen.
    void ShowFullScreen();

private:
    void SetupForm(int width, int height);
    void RegisterMetaTypes();
    void InitializeFWFolderChangeNotification();
    void RefreshOverviewPlugins() override;
    ZCGeneralTabPage* FindGeneralTabPage(uint16_t view) const;
    int SendShortMixerCommand(int32_t commandType) override;
    void SendPatchTrackAttributeEvent(int attributeKind, const ZSPatchViewTrackDescription& track);
    void CreateScenes();
    bool RefreshSceneMenuOpen();
    ZCFWUpdateDlgBase* CreateFWUpdateDlg();
    // The top bar and the lock page follow a lock the console already holds.
    void RestoreLockState();

    // Names.
    std::string m_ProductDisplayName;
    std::string m_ChannelWord;
    std::string m_SceneWord;
    std::string m_ProductCode;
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
    ZCUserKeyHandler* m_pUserKeyHandler = nullptr;
    QWidget* m_pForm = nullptr;
    // Dialogs.
    std::unique_ptr<QWidget> m_pFWUpdateDlg;
    // Tray (nothing in this program creates one).
    std::unique_ptr<QMenu> m_pTrayMenu;
    std::function<void()> m_MessageClickedCallback;
    // Messages.
    QString m_DisplayMessage;
    int m_DisplayMessageSeverity = 3;
    // Timers.
    // Children of the window.
    QTimer* m_pMessageTimer = nullptr;
    QTimer* m_pIncompatibilityTimer = nullptr;
    QTimer* m_pClockTimer = nullptr;
    QTimer m_FWFolderSettleTimer;
    QTimer m_TempoLedTimer;
    bool m_bTempoLedOn = true;
    ZSTapTempo m_TapTempo;
    std::function<double()> m_TapClock;
    // Firmware folder watch.
    QFileSystemWatcher m_FWFolderWatcher;
    // State.
    ZSStartupOptions m_Options;
    bool m_bEngineReady = false;
    uint16_t m_CurrentView[2] = {0xFFFF, 0xFFFF};
    bool m_bRemoteConsoleConnected = false;
    QPointer<QWidget> m_pConflictsMsgBox;  // the newest connections-conflict box
    int m_NetworkCongestion = 0;
    bool m_bMixerTabFollowsVNStatus = false;
    bool m_bFullScreen = false;
    QSize m_FormSize;  // the window's fixed size outside full screen
    bool m_bMainViewShown = false;
    bool m_bRecoveryFlag = false;
    bool m_bPositionsRestored = false;
    std::string m_LastSavedPositions;
    std::function<QVector<QRect>()> m_ScreenGeometries;
    std::function<QRect()> m_DefaultScreenGeometry;
    // Utilities.
    IMixerGUIBuilder* m_pGUIBuilder = nullptr;
    ZIEngineLink* m_pLink;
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


