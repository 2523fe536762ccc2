// The main window as every view sees it. The views hold it as m_pMainWndInterface and reach the
// engine, the other views, the session and inventory utilities and the main window's own state
// only through it. The operations keep the order of their virtual slots (bases first); slot 29 is
// reserved and slot 97 does nothing, so that the order stays as it is.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "zcsessionutilsinterface.h"
#include "zctx_app_interface.h"
#include "zcvninventoryutilsinterface.h"
#include "ziuserkeyhandlerhelperintf.h"
#include "zterr.h"

// Names are enough here, because the operations below use these types only as pointers, references
// or return types in declarations. A view that includes this header is spared their definitions,
// but it must include a type's own header before it creates such an object, calls a member on it
// or receives one by value.
class QMenu;
class QObject;
class ITopBar;
class IPatchTab;
class ZCShowTab;
class ZCSetupTab;
class ZCSideBar;
class ZCUserKeyHandler;
class ZCMainWndEvents;
class ISceneActionAdder;
class ZSSurfaceEvent;
class ZSSurfaceControlInfo;
class ZSSurfaceViewID;
class ZSSurfaceDeviceChannelAssignmentPairsInfo;
struct ZSPatchViewTrackDescription;
struct ZSUserKeyData;
struct SceneListEntry;
struct ZSStorageDeviceForReflash;
struct ZSMatrixConnectionPair;

namespace tqMixerNS {
// These must be declared inside tqMixerNS: the same name at global scope would be a different
// type, and an override written with the namespace's own type would no longer match the operations
// below.
struct ZSMixerControl;
struct ZSMixerAssignmentsBatch;
struct ZSMixerBasicStruct;
struct ZSTrackID;
struct ZSVNDevice;
}  // namespace tqMixerNS

// The order of the two bases is part of the layout: the first gives slots 0 to 2, and this class's
// own operations go on from 3. A pointer to the second base can hold another address than a
// pointer to the whole object, so convert implicitly or with static_cast, not through void* or
// reinterpret_cast.
class ZCMainWndInterface : public ZCVNInventoryUtilsInterface, public tqMixerNS::ZCSessionUtilsInterface
{
public:
    // The number after a function is its slot: its place among the interface's virtual functions.
    // Slots 0 to 2 come from ZCVNInventoryUtilsInterface (destructor, GetMixerParam, SetMixerParam).
    ~ZCMainWndInterface() override = default;

    // The caller provides the record and passes its address. The pointer is non-const, so an
    // implementation can write into the record, while the int is a result of its own.
    virtual int GetMixerControl(tqMixerNS::ZSMixerControl* control) = 0;             // 3
    virtual int GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) = 0;  // 4
    virtual int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;           // 5
    // The setters take a non-const pointer as well, so an implementation is free to change the
    // record during the call. A caller that needs its original values afterwards keeps a copy.
    virtual int SetMixerControl(tqMixerNS::ZSMixerControl* control) = 0;             // 6
    virtual int SetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) = 0;  // 7
    virtual int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;           // 8
    virtual void UpdateSystemTrayIcon(int state) = 0;                                // 9
    // The callback is taken by value and can outlive the caller's own function object, so whatever
    // it captures by pointer or reference must still exist when it runs. An empty std::function
    // throws std::bad_function_call when it is invoked, so an implementation tests it first.
    virtual void DisplaySystemMessageAsync(const QString& title, const QString& text, std::function<void()> callback,
                                           int trayIconKind,
                                           int displayMs) = 0;                                          // 10
    virtual bool QuitApplication() = 0;                                                                 // 11
    virtual void ShowMinimized() = 0;                                                                   // 12
    virtual void SetAppViewActive(bool active) = 0;                                                     // 13
    virtual void ActivateChannelTabView() = 0;                                                          // 14
    virtual void DeactivateChannelTabView() = 0;                                                        // 15
    // The window handle travels as a 64-bit integer, which keeps native window types out of this
    // interface and is wide enough for a 64-bit pointer.
    virtual int SetAppViewWindow(uint8_t mode, quint64 windowHandle) = 0;                               // 16
    virtual int GetCurrentMixerConfigIndex() = 0;                                                       // 17
    // This and LoadConfigByInChannels have the same argument types and the same result. A
    // configuration type passed where an input count is expected compiles without complaint, so
    // the function name is the only guard.
    virtual int LoadConfigByType(int configType, bool confirm) = 0;                                     // 18
    virtual int LoadConfigByInChannels(int inputCount, bool confirm) = 0;                               // 19
    virtual bool IsValidSlotForGivenVNDevice(int slot, const tqMixerNS::ZSVNDevice& device) = 0;        // 20
    // Two numbers come back through the references beside the bool. Both have the same type, so
    // variables passed in the wrong order compile and end up exchanged.
    virtual bool IsLocalDawFeatureSupported(uint32_t& first, uint32_t& second) = 0;                     // 21
    virtual bool IsVNConfigWizardEnabled() = 0;                                                         // 22
    virtual void SetVerboseLogging(bool on) = 0;                                                        // 23
    virtual void SetEnableAutoWizard(bool on) = 0;                                                      // 24
    virtual void SetAutoLaunchOnStartUp(bool on) = 0;                                                   // 25
    virtual void SetAutoAssignDaw(bool on) = 0;                                                         // 26
    virtual void SetInpPbSyncToDaw(bool on) = 0;                                                        // 27
    virtual int CopyAssignments(unsigned int from, unsigned int to) = 0;                                // 28
    // Pure virtual like its neighbours, so a concrete main window must still define it. Without
    // this entry slots 30 to 160 would each move down by one: a caller built to use slot 30 for
    // ShowViewDisplay6 would reach GetSystemMessageText instead.
    virtual void Reserved29() = 0;                                                                      // 29: reserved
    virtual int ShowViewDisplay6(bool shown) = 0;                                                       // 30
    virtual QString GetSystemMessageText(int code) = 0;                                                 // 31
    virtual bool IsFullScreen() = 0;                                                                    // 32
    virtual bool IsMainWindowVisible() = 0;                                                             // 33
    virtual QString GetMixerLabel() = 0;                                                                // 34
    virtual QString GetSessionFileExtension() = 0;                                                      // 35
    virtual QStringList GetSessionFileExtensions() = 0;                                                 // 36
    virtual QString GetProductDisplayName() = 0;                                                        // 37
    virtual std::string GetProductCode() = 0;                                                           // 38
    virtual void DisableAutoWizardOnStartup() = 0;                                                      // 39
    virtual void DisableAutoAssignDawOnStartup() = 0;                                                   // 40
    // The pointers from here to GetUserKeyHandler are plain ones and hand over no ownership by
    // their type; a view uses the object and does not delete it.
    virtual ZCSideBar* GetSideBar() = 0;                                                                // 41
    virtual ZCShowTab* GetShowTab() = 0;                                                                // 42
    virtual ZCSetupTab* GetSetupTab() = 0;                                                              // 43
    virtual IPatchTab* GetPatchTab() = 0;                                                               // 44
    virtual ZCUserKeyHandler* GetUserKeyHandler() = 0;                                                  // 45
    // Key and record are const references, so the call leaves the caller's objects as they are.
    virtual void AssignUserKey(const ZTUserKey& key, const ZSUserKeyData& data, bool fromSurface) = 0;  // 46
    // The record comes back by value: a view that edits it changes its own object, and has to pass
    // that object to AssignUserKey for the key to get it.
    virtual ZSUserKeyData GetUserKeyData(const ZTUserKey& key) = 0;                                     // 47
    // A menu goes in and a menu comes back. Continue with the returned pointer instead of assuming
    // that it equals the argument.
    virtual QMenu* PrepareUserKeyMenu(QMenu* menu, const ZTUserKey& key) = 0;                           // 48
    virtual bool NotifyUserKeyPressed(const ZTUserKey& key) = 0;                                        // 49
    virtual bool NotifyUserKeyReleased(const ZTUserKey& key) = 0;                                       // 50
    virtual void UpdateUserKeyTexts(ZTUserKeyTexts& texts) = 0;                                         // 51
    // The view is a uint16_t here but an int in HasTabPage, GetTabPageIndex and IsTabPageShown. A
    // negative "no view" value does not survive the conversion: -1 arrives as 65535, so test for
    // it before the call.
    virtual ZTErr SetViewDisplay(uint16_t view, bool shown) = 0;                                        // 52
    virtual int SendSurfaceEvent(ZSSurfaceEvent* event) = 0;                                            // 53
    virtual int OverviewSectionViewModeWasChanged(int section, int mode) = 0;                           // 54
    // Taken by reference to the base record, so a derived surface record arrives with its own
    // type; a by-value parameter would cut it down to the base part.
    virtual void AnswerSurfaceQuestion(const ZSSurfaceControlInfo& question) = 0;                       // 55
    virtual int SendSurfaceEventAsync(ZSSurfaceEvent* event) = 0;                                       // 56
    virtual bool HasTabPage(int view) = 0;                                                              // 57
    // The argument is a view and the result a page index. Both are plain ints, so the compiler
    // does not notice when one is used in place of the other.
    virtual int GetTabPageIndex(int view) = 0;                                                          // 58
    // Emits the ZCMainWndEvents signal of the same name. Views call the operation here but connect
    // to the signal on the object from GetSignalEmitter. The other operations spelled with a small
    // first letter and marked so in that class work the same way.
    virtual void changeCurrentTab(int tab) = 0;                                                         // 59
    // The argument has the same width as that of the signal this emits, so the number reaches
    // receivers unchanged. A larger int is already cut at the call: 65537 arrives as 1.
    virtual void changeCurrentSubView(uint16_t subView) = 0;                                            // 60
    virtual int ClearSolo() = 0;                                                                        // 61
    virtual int LockConsole(bool lock) = 0;                                                             // 62
    virtual int SetTalkBackActive(bool on) = 0;                                                         // 63
    virtual bool IsTabPageShown(int view) = 0;                                                          // 64
    virtual void showTabPageRequested(int32_t view) = 0;                                                // 65
    virtual ITopBar* GetTopBar() = 0;                                                                   // 66
    virtual void StepCurrentChannel(int step) = 0;                                                      // 67
    virtual void SendPresetInfoCommand() = 0;                                                           // 68
    virtual int PastePreset(int first, int second, int third) = 0;                                      // 69
    virtual int SendPresetsCommand() = 0;                                                               // 70
    // The three menu operations share one signature and return nothing, so a caller that must know
    // whether entries were added looks at the menu itself afterwards.
    virtual void PrepareChannelPresetMenu(QMenu* menu, int argument) = 0;                               // 71
    virtual void PrepareSessionMenu(QMenu* menu, int argument) = 0;                                     // 72
    virtual void PrepareChannelSceneMenu(QMenu* menu, int argument) = 0;                                // 73
    virtual void presetDirty() = 0;                                                                     // 74
    virtual int SetNativeBufferSize(int bufferSize) = 0;                                                // 75
    virtual int SetVNSSBufferMode(int mode) = 0;                                                        // 76
    // Returned by value although the type is only declared above. That is allowed in a
    // declaration, but each caller and implementer needs the full definition of ZSSurfaceViewID.
    virtual ZSSurfaceViewID GetChannelTabViewID() = 0;                                                  // 77
    virtual ZSSurfaceViewID GetSetupTabViewID() = 0;                                                    // 78
    virtual void SendSurfaceStringEvent(const QString& text, int id1, int id2, int id3,
                                        const ZSSurfaceViewID& view) = 0;                                  // 79
    virtual void IgnoreSurfaceViewID(const ZSSurfaceViewID& view) = 0;                                     // 80
    virtual void SendPatchChannelEvent(int first, int second) = 0;                                         // 81
    virtual int SelectChannelByTrackID(const tqMixerNS::ZSTrackID& track) = 0;                             // 82
    // The track comes back through the non-const reference; the int is a separate result and not
    // the track. SelectChannelByTrackID takes the same type as a const reference and leaves it
    // unchanged.
    virtual int GetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track) = 0;                                 // 83
    virtual void UpdateCurrentChannelName(const QString& name) = 0;                                        // 84
    virtual bool IsCurrentChannelRecallSafe() = 0;                                                         // 85
    virtual int IOViewModeWasChanged(int mode) = 0;                                                        // 86
    virtual int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info) = 0;  // 87
    // The number in these six names is not the slot and has gaps: 1, 4, 6, 7, 8 and 9 occupy slots
    // 88 to 93, so attribute 6 is slot 90. All six share one signature, and a wrong number in the
    // name still compiles.
    virtual void SendPatchTrackAttribute1(const ZSPatchViewTrackDescription& track) = 0;                   // 88
    virtual void SendPatchTrackAttribute4(const ZSPatchViewTrackDescription& track) = 0;                   // 89
    virtual void SendPatchTrackAttribute6(const ZSPatchViewTrackDescription& track) = 0;                   // 90
    virtual void SendPatchTrackAttribute7(const ZSPatchViewTrackDescription& track) = 0;                   // 91
    virtual void SendPatchTrackAttribute8(const ZSPatchViewTrackDescription& track) = 0;                   // 92
    virtual void SendPatchTrackAttribute9(const ZSPatchViewTrackDescription& track) = 0;                   // 93
    // The result is a set, so repeated pairs collapse and the order is by first, then second
    // number: inserting (3,1), (2,5) and (3,1) leaves (2,5), (3,1). Pass an empty set when only
    // this call's pairs are wanted.
    virtual int GetOverwrittenAssignments(const std::vector<ZSMatrixConnectionPair>& pairs,
                                          std::set<std::pair<int, int>>& result) = 0;  // 94
    // The two bools stand side by side and compile in either order, so check a call against this
    // declaration.
    virtual void OpenFirmwareUpdateDialog(const QString& deviceAddress, uint32_t deviceKind, bool first, bool second,
                                          const QString& notice) = 0;                // 95
    // The base reference keeps the record's real type visible.
    // ZCGUICustomEvent::SetSurfaceControlInfo relies on that type when it stores its copy, so a
    // by-value parameter here would lose the derived fields before any event could copy them.
    virtual void PostSurfaceControlInfoEvent(const ZSSurfaceControlInfo& info) = 0;  // 96
    // Pure virtual too, so an implementer supplies an empty body. It holds the place before
    // StartFirmwareUpdate: without it that operation would move to slot 97, and a call through
    // slot 98 would reach GetStorageDevicesForReflash.
    virtual void EmptyOperation97() = 0;                                             // 97: does nothing
    // The device kind is one byte here, while OpenFirmwareUpdateDialog takes 32 bits. A kind above
    // 255 would be cut on the way: 256 arrives as 0.
    virtual ZTErr StartFirmwareUpdate(const std::string& deviceAddress, uint8_t deviceKind, int storageIndex,
                                      bool flag) = 0;  // 98
    virtual int GetStorageDevicesForReflash(const std::string& deviceAddress,
                                            std::vector<ZSStorageDeviceForReflash>& list) = 0;      // 99
    virtual int GetIOBankConfig(int bank) = 0;                                                      // 100
    // Bank comes before index, here and in IsIOTrackAssignedByBankAndIndex. Both are ints, so a
    // swapped call for bank 2, index 5 compiles and asks for bank 5, index 2.
    virtual int GetIOTrackHandleByBankAndIndex(int bank, int index) = 0;                            // 101
    virtual int ShowReconfigureDialog(bool first, bool second, int unused) = 0;                     // 102
    virtual bool IsIOTrackAssignedByBankAndIndex(int bank, int index) = 0;                          // 103
    // Address first and kind second, the reverse of IdentifyVNDevice and IsDeviceIdentifiable.
    // Neither std::string nor int converts to the other, so a call in the wrong order is refused
    // by the compiler.
    virtual int SetDeviceIdentifyState(const std::string& deviceAddress, int kind, bool on) = 0;    // 104
    virtual int GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>& devices) = 0;                    // 105
    virtual int GetSystemSampleRates(int& rate) = 0;                                                // 106
    virtual int GetUserSampleRate(int& rate) = 0;                                                   // 107
    virtual int ShowIODeviceSettings(const std::string& deviceAddress, int bank) = 0;               // 108
    virtual int SendMainWindowHandle() = 0;                                                         // 109
    virtual int GetAssignedVNDevicesTrackTypeList(QList<int>& list) = 0;                            // 110
    virtual int OnInventoryChanged() = 0;                                                           // 111
    virtual bool IsDeviceIdentifiable(int deviceKind, const std::string& deviceAddress) = 0;        // 112
    virtual ZTErr IdentifyVNDevice(int deviceKind, const std::string& deviceAddress, bool on) = 0;  // 113
    virtual int GetVNSBankDeviceLimit(uint32_t& limit) = 0;                                         // 114
    virtual bool IsSetupPageBusy() = 0;                                                             // 115
    virtual void EmitInitPatchScrolling() = 0;                                                      // 116
    // The element type is only declared above, so a caller includes its definition before it
    // creates the vector.
    virtual void GetScenesList(std::vector<SceneListEntry>& scenes) = 0;                            // 117
    virtual int GetSceneCount() = 0;                                                                // 118
    // The name comes back through the reference and there is no status result, unlike
    // GetSceneNote, which returns its text. Start with an empty string if leftovers from an
    // earlier scene would mislead.
    virtual void GetSceneName(int sceneIndex, QString& name) = 0;                                   // 119
    virtual QString GetSceneNote(int sceneIndex) = 0;                                               // 120
    virtual int GetHotScenes(int sceneIndex) = 0;                                                   // 121
    virtual bool GetSceneLockStatus(int sceneIndex) = 0;                                            // 122
    virtual int GetSceneRecalledIndex() = 0;                                                        // 123
    virtual int RenameScene(int sceneIndex, const QString& name) = 0;                               // 124
    // Scene index first, remote number second, the same order as in the signal
    // sceneExternalIdChanged; both are ints and can be swapped unnoticed.
    virtual void SetSceneRemoteID(int sceneIndex, int remoteId) = 0;                                // 125
    virtual void RecallScene(int sceneIndex) = 0;                                                   // 126
    virtual void RequestStoreScene(bool fromUserKey) = 0;                                           // 127
    virtual void storeNewScene() = 0;                                                               // 128
    virtual void RecallNextScene() = 0;                                                             // 129
    virtual void RecallPreviousScene() = 0;                                                         // 130
    virtual int GetSelectedSceneIndex() = 0;                                                        // 131
    virtual int PrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                           const QString& placeholder) = 0;  // 132
    virtual int AddScenesSubMenu(QMenu* menu, ISceneActionAdder* adder, const std::vector<SceneListEntry>& scenes,
                                 int position, int count) = 0;                                               // 133
    // Name and dirty flag are both output references, so the caller needs two variables of exactly
    // these types; a temporary does not bind to them.
    virtual void GetCurrentSessionName(int index, QString& name, bool& dirty) = 0;                           // 134
    virtual QString GetCurrentSessionPath() = 0;                                                             // 135
    virtual void GetSessionFolderPath(QString& path) = 0;                                                    // 136
    virtual void HideProgressDlg() = 0;                                                                      // 137
    virtual bool IsSessionDirty() = 0;                                                                       // 138
    virtual void ClearSessionDirty() = 0;                                                                    // 139
    virtual bool AskToSaveSessionBeforeExit() = 0;                                                           // 140
    // Path and options are const and the result is an int, so the arguments cannot bring back a
    // different path to the caller.
    virtual int ConvertSessionBeforeLoad(const QString& path, const std::vector<uint8_t>& loadOptions) = 0;  // 141
    virtual int GetTrackAssignmentList(const tqMixerNS::ZSTrackID& query, std::vector<int32_t>& list) = 0;   // 142
    virtual int AssignDeviceToCalvermint(const std::string& deviceAddress, bool flag) = 0;                   // 143
    virtual bool IsPresetFilterSupported() = 0;                                                              // 144
    virtual void HandleInterfaceChangeRequest(const QString& interfaceName) = 0;                             // 145
    virtual bool GetShowMessageInPatchTab() = 0;                                                             // 146
    virtual int SetShowMessageInPatchTab(bool on) = 0;                                                       // 147
    // The signals named updateCPUUsage and updateMEMUsage take unsigned numbers, these operations
    // signed ones. A value of -1 passed on to such a signal would become 4294967295, so a negative
    // marker must be dealt with before that.
    virtual void updateCPUUsage(int average, int peak) = 0;                                                  // 148
    virtual void updateMEMUsage(int value) = 0;                                                              // 149
    virtual int GetNetworkCongestion() = 0;                                                                  // 150
    virtual void routeAllRacks() = 0;                                                                        // 151
    virtual ZTErr ClearAllCustomLayers() = 0;                                                                // 152
    virtual void clearRecallSafe() = 0;                                                                      // 153
    virtual bool IsMainViewShown() = 0;                                                                      // 154
    virtual bool IsDisplayingMTC() = 0;                                                                      // 155
    virtual void SendTempoTap() = 0;                                                                         // 156
    // With no return value, the caller cannot tell whether tempo was written. Initialise the
    // variable before the call so that it holds a known number either way.
    virtual void GetTempo(double& tempo) = 0;                                                                // 157
    virtual int TapTempo() = 0;                                                                              // 158
    virtual void audioDropCount() = 0;                                                                       // 159
    // Its signal has another name: the lock button is unchecked first and then unlockRequested is
    // emitted, so receivers find the button already released. This is the last slot; a new
    // operation goes after it, as 161, and leaves the numbers above as they are.
    virtual void unlock() = 0;                                                                               // 160

    // The object that carries the main window's notification signals, for a view that holds only
    // this interface; null when the implementer has none. Not virtual: the slots above stay as
    // they are.
    ZCMainWndEvents* GetSignalEmitter() const { return m_pSignalEmitter; }

protected:
    // Protected, so that only the implementing class chooses the emitter and views can merely read
    // it. The object must stay alive as long as this pointer is set; pass null before it is
    // destroyed earlier than the window.
    void SetSignalEmitter(ZCMainWndEvents* emitter) { m_pSignalEmitter = emitter; }

private:
    // Not owned: the defaulted destructor leaves the object alone, since the notification road
    // owns it. It is null until SetSignalEmitter runs, so a view that connects during construction
    // has to check the pointer first.
    ZCMainWndEvents* m_pSignalEmitter = nullptr;
};
