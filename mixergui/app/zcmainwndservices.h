// The main window's engine-facing work, kept apart from the widget: the object that implements the
// main-window interface every view holds. It reaches the engine through the engine link, and the
// window only through the window's narrow operations (zimainwndoperations.h: the events object, a
// dialog parent, the pages, a tab to show); it composes the helpers for the scenes, the sessions,
// the inventory and firmware, the user keys, the engine's messages and the top bar's actions, each built with this
// interface and those operations, never with the window. It lives on the GUI thread; the engine's
// threads reach it only through the notification road.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

#include "zcinputdlginterface.h"
#include "zcmainwndinterface.h"
#include "zcmixerallgetter.h"
#include "ziuserkeyhandlerhelperintf.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

class QWidget;
class ZCFWUpdateDlgBase;
class ZCGeneralTabPage;
class ZCMainWndEvents;
class ZCMainWndInventory;
class ZCMainWndMessages;
class ZCMainWndScenes;
class ZCMainWndSessions;
class ZCMainWndFirmwareFolder;
class ZCMainWndTopBar;
class ZCMainWndUserKeys;
class ZCNotificationRoad;
class ZIEngineLink;
class ZIMainWndOperations;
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

class ZCMainWndServices : public QObject,
                          public ZCMainWndInterface,
                          public ZCMixerAllGetter,
                          public ZIUserKeyHandlerHelperIntf,
                          public ZCInputDlgInterface
{
    Q_OBJECT
public:
    explicit ZCMainWndServices(ZIMainWndOperations& window);
    ~ZCMainWndServices() override;
    ZCMainWndServices(const ZCMainWndServices&) = delete;
    ZCMainWndServices& operator=(const ZCMainWndServices&) = delete;

    // The helpers.
    ZCMainWndScenes& Scenes() const { return *m_pScenes; }
    ZCMainWndSessions& Sessions() const { return *m_pSessions; }
    ZCMainWndInventory& Inventory() const { return *m_pInventory; }
    ZCMainWndUserKeys& UserKeys() const { return *m_pUserKeys; }
    ZCMainWndMessages& Messages() const { return *m_pMessages; }
    // What the top bar asks and shows: the lock, the tempo LED, the message line, the indicators.
    ZCMainWndTopBar& TopBarActions() const { return *m_pTopBar; }
    // The watch over the firmware folder that asks the engine to rescan it.
    ZCMainWndFirmwareFolder& FirmwareFolder() const { return *m_pFirmwareFolder; }

    // What the window hands in as it is built: the engine link (null: the link that reaches no
    // engine), the road the engine's threads come by, the user-key handler, and at completion the
    // product's code.
    void SetEngineLink(ZIEngineLink* link);
    ZIEngineLink& GetEngineLink() const { return *m_pLink; }
    void SetRoad(ZCNotificationRoad& road);
    void SetUserKeyHandler(ZCUserKeyHandler* handler);
    void SetProductCode(const std::string& code) { m_ProductCode = code; }
    ZCMainWndEvents& GetEvents() const;

    // State the road and the window report.
    void SetNetworkCongestion(int value) { m_NetworkCongestion = value; }
    void SetMainViewShown(bool shown) { m_bMainViewShown = shown; }
    // The clock tap tempo measures with, in seconds (tests); none: a monotonic clock.
    void SetTapClock(std::function<double()> clock) { m_TapClock = std::move(clock); }

    // A surface event on the rack view (9): the control (id1), what (id3), which (id4) and the value.
    // A rack event's field that names nothing.
    static constexpr uint16_t kRackEventEmpty = 0xFFFF;
    // The rack view's tempo control: its tap flash (id3 0) and its LED (id3 1).
    static constexpr uint16_t kRackTempoControl = 4;
    int SendRackEvent(uint16_t control, uint16_t what, uint16_t which, double value);
    // Creates the surface drivers named that the engine has not created yet.
    int LoadSurfaceDrivers(const std::vector<std::string>& names);
    // The one firmware dialog: shown, a firmware list run, closed with the window.
    bool IsFirmwareDialogShown() const;
    void ReflashVNDevices(const std::shared_ptr<ZSReflashVNDevicesMessage>& message);
    void CloseDialogs();
    // Notices of incompatible devices within its run give one box.
    static constexpr int kIncompatibilityTimeoutMs = 4000;
    QTimer& GetIncompatibilityTimer() { return m_IncompatibilityTimer; }
    // The tab page of the view when it is a general page, or null.
    ZCGeneralTabPage* FindGeneralTabPage(uint16_t view) const;
    // Connects the notifications the services act on: at the window's construction, and once its
    // views are built (zcmainwndservices_events.cpp).
    void ConnectEarlyEvents();
    void ConnectEvents();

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
    ZTErr SetViewDisplay(uint16_t view, bool shown) override;
    int SendSurfaceEvent(ZSSurfaceEvent* event) override;
    int OverviewSectionViewModeWasChanged(int section, int mode) override;
    void AnswerSurfaceQuestion(const ZSSurfaceControlInfo& question) override;
    int SendSurfaceEventAsync(ZSSurfaceEvent* event) override;
    bool HasTabPage(int view) override;
    int GetTabPageIndex(int view) override;
    void changeCurrentTab(int tab) override;
    void changeCurrentSubView(uint16_t subView) override;
    int ClearSolo() override;
    int LockConsole(bool lock) override;
    int SetTalkBackActive(bool on) override;
    bool IsTabPageShown(int view) override;
    void showTabPageRequested(int32_t view) override;
    ITopBar* GetTopBar() override;
    void StepCurrentChannel(int step) override;
    void SendPresetInfoCommand() override;
    int PastePreset(int first, int second, int third) override;
    int SendPresetsCommand() override;
    void PrepareChannelPresetMenu(QMenu* menu, int argument) override;
    void PrepareSessionMenu(QMenu* menu, int argument) override;
    void PrepareChannelSceneMenu(QMenu* menu, int argument) override;
    void presetDirty() override;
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
    int RenameScene(int sceneIndex, const QString& name) override;
    void SetSceneRemoteID(int sceneIndex, int remoteId) override;
    void RecallScene(int sceneIndex) override;
    void RequestStoreScene(bool fromUserKey) override;
    void storeNewScene() override;
    void RecallNextScene() override;
    void RecallPreviousScene() override;
    int GetSelectedSceneIndex() override;
    int PrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                   const QString& placeholder) override;
    int AddScenesSubMenu(QMenu* menu, ISceneActionAdder* adder, const std::vector<SceneListEntry>& scenes, int position,
                         int count) override;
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
    void routeAllRacks() override;
    ZTErr ClearAllCustomLayers() override;
    void clearRecallSafe() override;
    bool IsMainViewShown() override { return m_bMainViewShown; }
    bool IsDisplayingMTC() override;
    void SendTempoTap() override;
    void GetTempo(double& tempo) override;
    int TapTempo() override;
    void audioDropCount() override;
    void unlock() override;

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

    // ZCInputDlgInterface
    void ShowOnScreenKeyboard() override;

private:
    void OnSessionDirty(bool dirty);
    void OnLoadSessionFromSurface(const QVariant& data);
    void OnSessionConverted();
    void OnErrorEvent(int severity, int errorEvent, char* errorMessage);
    void OnEnableMixerTab();
    void ConnectSceneMenuEvents();
    ZCFWUpdateDlgBase* CreateFWUpdateDlg();
    void SendPatchTrackAttributeEvent(int attributeKind, const ZSPatchViewTrackDescription& track);
    // The word the scene sub-menus are titled with, the builder's once the window is complete.
    QString SceneWord() const;

    ZIMainWndOperations& m_Window;
    ZIEngineLink* m_pLink;
    ZCNotificationRoad* m_pRoad = nullptr;
    ZCUserKeyHandler* m_pUserKeyHandler = nullptr;
    std::string m_ProductCode;
    int m_NetworkCongestion = 0;
    bool m_bMainViewShown = false;
    ZSTapTempo m_TapTempo;
    std::function<double()> m_TapClock;
    std::function<void()> m_MessageClickedCallback;
    std::unique_ptr<QWidget> m_pFWUpdateDlg;
    QTimer m_IncompatibilityTimer;
    std::unique_ptr<ZCMainWndScenes> m_pScenes;
    std::unique_ptr<ZCMainWndSessions> m_pSessions;
    std::unique_ptr<ZCMainWndInventory> m_pInventory;
    std::unique_ptr<ZCMainWndUserKeys> m_pUserKeys;
    std::unique_ptr<ZCMainWndMessages> m_pMessages;
    std::unique_ptr<ZCMainWndTopBar> m_pTopBar;
    std::unique_ptr<ZCMainWndFirmwareFolder> m_pFirmwareFolder;
};
