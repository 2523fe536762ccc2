// A main window for tests of code that reaches the engine through the main-window interface:
// every operation answers neutrally (0, false, empty, null); a test overrides the few it observes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "scenelistentry.h"
#include "zcmainwndinterface.h"
#include "zssurfaceids.h"
#include "zsuserkeydata.h"

// Holds no state: the class has no fields, so no call changes what a later one returns, and a
// setter followed by its getter still yields the neutral value. Arguments are left unnamed and
// unread, so pointers and references passed in, null ones included, come back untouched. A zero
// return therefore does not mean that an output was filled. A test derives from the class,
// overrides the calls its subject depends on, and passes the object wherever a ZCMainWndInterface
// is expected. The override on each method makes the compiler reject a signature that no longer
// matches the interface.
class ZCFakeMainWnd : public ZCMainWndInterface
{
public:
    // The struct behind the pointer keeps what the caller put there, although 0 comes back. Code
    // that reads a value out of it afterwards needs an override that writes through the pointer.
    // The other Get calls of this group behave the same way.
    int GetMixerParam(tqMixerNS::ZSMixerParam*) override { return 0; }
    int SetMixerParam(tqMixerNS::ZSMixerParam*) override { return 0; }
    int SendMixerCommand(tqMixerNS::ZSMixerCommand*) override { return 0; }
    int GetMixerControl(tqMixerNS::ZSMixerControl*) override { return 0; }
    int GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch*) override { return 0; }
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct*) override { return 0; }
    // The control is not remembered: a GetMixerControl after this call does not hand it back. A
    // test of a round trip must store it in its own override.
    int SetMixerControl(tqMixerNS::ZSMixerControl*) override { return 0; }
    int SetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch*) override { return 0; }
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct*) override { return 0; }
    void UpdateSystemTrayIcon(int) override {}
    // The callback is dropped without being called. A flow that goes on only from that callback
    // stops here, so its test overrides this method and invokes the function itself.
    void DisplaySystemMessageAsync(const QString&, const QString&, std::function<void()>, int, int) override {}
    bool QuitApplication() override { return false; }
    void ShowMinimized() override {}
    void SetAppViewActive(bool) override {}
    void ActivateChannelTabView() override {}
    void DeactivateChannelTabView() override {}
    int SetAppViewWindow(uint8_t, quint64) override { return 0; }
    int GetCurrentMixerConfigIndex() override { return 0; }
    int LoadConfigByType(int, bool) override { return 0; }
    int LoadConfigByInChannels(int, bool) override { return 0; }
    bool IsValidSlotForGivenVNDevice(int, const tqMixerNS::ZSVNDevice&) override { return false; }
    // Both output numbers stay as the caller initialised them. With false returned, they carry no
    // answer.
    bool IsLocalDawFeatureSupported(uint32_t&, uint32_t&) override { return false; }
    bool IsVNConfigWizardEnabled() override { return false; }
    void SetVerboseLogging(bool) override {}
    void SetEnableAutoWizard(bool) override {}
    void SetAutoLaunchOnStartUp(bool) override {}
    void SetAutoAssignDaw(bool) override {}
    void SetInpPbSyncToDaw(bool) override {}
    int CopyAssignments(unsigned int, unsigned int) override { return 0; }
    void Reserved29() override {}
    int ShowViewDisplay6(bool) override { return 0; }
    QString GetSystemMessageText(int) override { return {}; }
    bool IsFullScreen() override { return false; }
    bool IsMainWindowVisible() override { return false; }
    QString GetMixerLabel() override { return {}; }
    QString GetSessionFileExtension() override { return {}; }
    // The list has no entries, so a loop over it runs zero times. Code that takes the first
    // extension without checking for an empty list needs an override with at least one.
    QStringList GetSessionFileExtensions() override { return {}; }
    QString GetProductDisplayName() override { return {}; }
    std::string GetProductCode() override { return {}; }
    void DisableAutoWizardOnStartup() override {}
    void DisableAutoAssignDawOnStartup() override {}
    // This and the other tab and handler getters give null, so the code under test must check the
    // pointer before using it, or the test must return an object of its own.
    ZCSideBar* GetSideBar() override { return nullptr; }
    ZCShowTab* GetShowTab() override { return nullptr; }
    ZCSetupTab* GetSetupTab() override { return nullptr; }
    IPatchTab* GetPatchTab() override { return nullptr; }
    ZCUserKeyHandler* GetUserKeyHandler() override { return nullptr; }
    void AssignUserKey(const ZTUserKey&, const ZSUserKeyData&, bool) override {}
    // The data is built from empty braces and is the same for each key, even one just passed to
    // AssignUserKey, which stores nothing.
    ZSUserKeyData GetUserKeyData(const ZTUserKey&) override { return {}; }
    // Null comes back even when a menu was passed in, so a caller that goes on with the returned
    // pointer instead of its own must allow for null.
    QMenu* PrepareUserKeyMenu(QMenu*, const ZTUserKey&) override { return nullptr; }
    bool NotifyUserKeyPressed(const ZTUserKey&) override { return false; }
    bool NotifyUserKeyReleased(const ZTUserKey&) override { return false; }
    void UpdateUserKeyTexts(ZTUserKeyTexts&) override {}
    ZTErr SetViewDisplay(uint16_t, bool) override { return 0; }
    int SendSurfaceEvent(ZSSurfaceEvent*) override { return 0; }
    int OverviewSectionViewModeWasChanged(int, int) override { return 0; }
    void AnswerSurfaceQuestion(const ZSSurfaceControlInfo&) override {}
    // The event is neither queued nor deleted: one allocated for this call still belongs to
    // whoever allocated it, and an override that takes it over must also free it.
    int SendSurfaceEventAsync(ZSSurfaceEvent*) override { return 0; }
    bool HasTabPage(int) override { return false; }
    // The answer is 0 and not -1, so it looks like the first index. For page 5, HasTabPage says
    // false while this says 0; a test that depends on a page being present should override both
    // together.
    int GetTabPageIndex(int) override { return 0; }
    void changeCurrentTab(int) override {}
    void changeCurrentSubView(uint16_t) override {}
    int ClearSolo() override { return 0; }
    int LockConsole(bool) override { return 0; }
    int SetTalkBackActive(bool) override { return 0; }
    bool IsTabPageShown(int) override { return false; }
    void showTabPageRequested(int32_t) override {}
    ITopBar* GetTopBar() override { return nullptr; }
    void StepCurrentChannel(int) override {}
    void SendPresetInfoCommand() override {}
    int PastePreset(int, int, int) override { return 0; }
    int SendPresetsCommand() override { return 0; }
    void PrepareChannelPresetMenu(QMenu*, int) override {}
    void PrepareSessionMenu(QMenu*, int) override {}
    void PrepareChannelSceneMenu(QMenu*, int) override {}
    void presetDirty() override {}
    int SetNativeBufferSize(int) override { return 0; }
    int SetVNSSBufferMode(int) override { return 0; }
    // This id and the one from GetSetupTabViewID are built alike from empty braces, so code that
    // tells the two tabs apart by id needs distinct values from overrides.
    ZSSurfaceViewID GetChannelTabViewID() override { return {}; }
    ZSSurfaceViewID GetSetupTabViewID() override { return {}; }
    void SendSurfaceStringEvent(const QString&, int, int, int, const ZSSurfaceViewID&) override {}
    void IgnoreSurfaceViewID(const ZSSurfaceViewID&) override {}
    void SendPatchChannelEvent(int, int) override {}
    int SelectChannelByTrackID(const tqMixerNS::ZSTrackID&) override { return 0; }
    int GetCurrentChannelTrackID(tqMixerNS::ZSTrackID&) override { return 0; }
    void UpdateCurrentChannelName(const QString&) override {}
    bool IsCurrentChannelRecallSafe() override { return false; }
    int IOViewModeWasChanged(int) override { return 0; }
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo*) override { return 0; }
    void SendPatchTrackAttribute1(const ZSPatchViewTrackDescription&) override {}
    void SendPatchTrackAttribute4(const ZSPatchViewTrackDescription&) override {}
    void SendPatchTrackAttribute6(const ZSPatchViewTrackDescription&) override {}
    void SendPatchTrackAttribute7(const ZSPatchViewTrackDescription&) override {}
    void SendPatchTrackAttribute8(const ZSPatchViewTrackDescription&) override {}
    void SendPatchTrackAttribute9(const ZSPatchViewTrackDescription&) override {}
    // The set is not cleared: one that arrives with three pairs leaves with the same three, and
    // one that arrives empty stays empty.
    int GetOverwrittenAssignments(const std::vector<ZSMatrixConnectionPair>&, std::set<std::pair<int, int>>&) override
    {
        return 0;
    }
    void OpenFirmwareUpdateDialog(const QString&, uint32_t, bool, bool, const QString&) override {}
    void PostSurfaceControlInfoEvent(const ZSSurfaceControlInfo&) override {}
    void EmptyOperation97() override {}
    ZTErr StartFirmwareUpdate(const std::string&, uint8_t, int, bool) override { return 0; }
    // The vector is left alone, neither cleared nor filled, so entries from an earlier use would
    // still be there after the call.
    int GetStorageDevicesForReflash(const std::string&, std::vector<ZSStorageDeviceForReflash>&) override { return 0; }
    int GetIOBankConfig(int) override { return 0; }
    int GetIOTrackHandleByBankAndIndex(int, int) override { return 0; }
    int ShowReconfigureDialog(bool, bool, int) override { return 0; }
    bool IsIOTrackAssignedByBankAndIndex(int, int) override { return false; }
    int SetDeviceIdentifyState(const std::string&, int, bool) override { return 0; }
    int GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>&) override { return 0; }
    // The rate keeps its earlier value: a caller's variable set to 48000 still reads 48000
    // afterwards, and an uninitialised one stays uninitialised. GetUserSampleRate does the same.
    int GetSystemSampleRates(int&) override { return 0; }
    int GetUserSampleRate(int&) override { return 0; }
    int ShowIODeviceSettings(const std::string&, int) override { return 0; }
    int SendMainWindowHandle() override { return 0; }
    int GetAssignedVNDevicesTrackTypeList(QList<int>&) override { return 0; }
    int OnInventoryChanged() override { return 0; }
    bool IsDeviceIdentifiable(int, const std::string&) override { return false; }
    ZTErr IdentifyVNDevice(int, const std::string&, bool) override { return 0; }
    int GetVNSBankDeviceLimit(uint32_t&) override { return 0; }
    bool IsSetupPageBusy() override { return false; }
    void EmitInitPatchScrolling() override {}
    // Agrees with the count of 0 from GetSceneCount only when the caller passes an empty vector. A
    // test with scenes overrides both, so that list and count match.
    void GetScenesList(std::vector<SceneListEntry>&) override {}
    int GetSceneCount() override { return 0; }
    void GetSceneName(int, QString&) override {}
    QString GetSceneNote(int) override { return {}; }
    int GetHotScenes(int) override { return 0; }
    bool GetSceneLockStatus(int) override { return false; }
    // Index 0 is returned although the scene count is 0 too, so it must not be used to look up a
    // scene without checking the count first.
    int GetSceneRecalledIndex() override { return 0; }
    int RenameScene(int, const QString&) override { return 0; }
    void SetSceneRemoteID(int, int) override {}
    void RecallScene(int) override {}
    void RequestStoreScene(bool) override {}
    void storeNewScene() override {}
    void RecallNextScene() override {}
    void RecallPreviousScene() override {}
    int GetSelectedSceneIndex() override { return 0; }
    // The adder is not called and the menu gets no entries, so a test of the adder has to drive it
    // from an override.
    int PrepareScenesAllPagesMenus(QMenu*, ISceneActionAdder*, bool, const QString&) override { return 0; }
    int AddScenesSubMenu(QMenu*, ISceneActionAdder*, const std::vector<SceneListEntry>&, int, int) override
    {
        return 0;
    }
    // Neither the name nor the flag is written. Nothing in the signature reports that, so the
    // caller's initial values are what it goes on with.
    void GetCurrentSessionName(int, QString&, bool&) override {}
    QString GetCurrentSessionPath() override { return {}; }
    void GetSessionFolderPath(QString&) override {}
    void HideProgressDlg() override {}
    bool IsSessionDirty() override { return false; }
    void ClearSessionDirty() override {}
    bool AskToSaveSessionBeforeExit() override { return false; }
    int ConvertSessionBeforeLoad(const QString&, const std::vector<uint8_t>&) override { return 0; }
    int GetTrackAssignmentList(const tqMixerNS::ZSTrackID&, std::vector<int32_t>&) override { return 0; }
    int AssignDeviceToCalvermint(const std::string&, bool) override { return 0; }
    bool IsPresetFilterSupported() override { return false; }
    void HandleInterfaceChangeRequest(const QString&) override {}
    bool GetShowMessageInPatchTab() override { return false; }
    int SetShowMessageInPatchTab(bool) override { return 0; }
    void updateCPUUsage(int, int) override {}
    void updateMEMUsage(int) override {}
    int GetNetworkCongestion() override { return 0; }
    void routeAllRacks() override {}
    ZTErr ClearAllCustomLayers() override { return 0; }
    void clearRecallSafe() override {}
    bool IsMainViewShown() override { return false; }
    bool IsDisplayingMTC() override { return false; }
    void SendTempoTap() override {}
    // The tempo stays at the caller's initial value, and the void return gives no hint of it.
    void GetTempo(double&) override {}
    int TapTempo() override { return 0; }
    void audioDropCount() override {}
    void unlock() override {}
};
