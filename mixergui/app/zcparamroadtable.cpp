// The parameter rows of the notification road, one per reaction. Each names its hand-over and its
// target; the action runs on the GUI thread with the road's own copy of the record.
#include "zcparamroadtable.h"

#include <QString>

#include <cstring>
#include <unordered_map>

#include "itopbar.h"
#include "uiconstants.h"
#include "zcguicustomevent.h"
#include "zcmixerappmainwnd.h"
#include "zcutf8text.h"
#include "zemixerparamtype.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamsurfacestatus.h"

using namespace tqMixerNS;

// The texts of the error events the engine reports; events without a row show nothing.
const char* ErrorEventText(int event)
{
    // Built on the first call and only read afterwards. The numbers have gaps: 4 and 18, for
    // example, have no text. The literals live as long as the program, so a caller may keep the
    // returned pointer.
    static const std::unordered_map<int, const char*> table = {
        {0, "Veldranet I/O is disconnected."},
        {1, "Veldranet I/O is connected."},
        {2, "Veldranet Server is disconnected."},
        {3, "Veldranet server is connected."},
        {5, UIConst::kStrServerOverloaded},
        {6, "Server is out of memory."},
        {7, "Veldranet Driver is disconnected."},
        {8, "Veldranet Driver is connected."},
        {9, "Local Veldranet Driver is free."},
        {10, "Local Veldranet Driver is in-use by remote"},
        {11, "Veldranet I/Os sample rates are not synchronized."},
        {12, "Veldranet I/Os sample rates are now synchronized."},
        {13, "Failed to save Session to file."},
        {14, "Failed to open the selected Session file."},
        {15, "Failed to save template session."},
        {16, "Current device buffer size is too big."},
        {17, "System is busy. Failed to load scene."},
        {19, "Internet Protocol Version 6 (TCP/IPv6) is disabled on your computer and is required for communication "
             "with the Veldranet server. Enable IPv6 in your network connections settings."},
        {20, "DNE LightWeight Filter is enabled on your computer and is interfering with Veldranet communications. "
             "Disable DNE in your network connections settings."},
        {21, "Internet Protocol Version 6 (TCP/IPv6) is disabled and DNE LightWeight Filter is enabled on your "
             "computer. IPv6 should be enabled and DNE should be disabled in your network connection settings."},
    };
    // A lookup that finds nothing gives null, not an empty string, and the error-event row tests
    // for exactly that before it emits. Event 13 gives the session save text, event 18 gives null.
    const auto it = table.find(event);
    return it == table.end() ? nullptr : it->second;
}

namespace {

// The ownership row asks this for the primary and the secondary state separately; one of them
// being released is enough to make the device not exclusive.
bool IsReleasedOwnership(int32_t state)
{
    return state == 2 || state == 5;
}

using R = ZSParamRoadRow;
using ZTAct = void (*)(ZCNotificationRoad&, const ZSMixerParam&);
// The hand-over for records that must all be run, in the order they came. Pages and Other rows are
// fixed to it; only Signal lets a row choose.
constexpr auto P = ZCNotificationRoad::ePost;
// Fits only a record that carries the whole current value, because a copy still waiting is lost
// when a newer one arrives. Tempo and time code are the two rows that use it.
constexpr auto C = ZCNotificationRoad::eCoalesce;

// A row whose action emits the named signal of the events object.
R Signal(std::vector<int> types, ZCNotificationRoad::ZEHandOver handOver, const char* signal, ZTAct act)
{
    // The fields are filled by position, so a change to the order of the members of ZSParamRoadRow
    // must be followed here and in the two builders below. The signal's name is plain text kept
    // beside the action; the compiler does not compare it with what the action emits, so change
    // both together.
    return R{std::move(types), handOver, R::eTargetSignal, signal, {}, 0, false, act};
}

// A row without an action: the record goes to the shown pages among the listed views, in the
// list's order, as the given kind. The flag decides whether a page gets its own view index or -1.
R Pages(std::vector<int> types, std::vector<uint16_t> pages, int kind, bool pageViewIndex)
{
    // The action and the signal name are both null here, so code that runs a row has to look at
    // its target before it calls the action.
    return R{std::move(types), P, R::eTargetPages, nullptr, std::move(pages), kind, pageViewIndex, nullptr};
}

// A row whose action works directly on the top bar or the window. It has no signal name, which
// leaves that field null for these targets.
R Other(std::vector<int> types, R::ZETarget target, ZTAct act)
{
    return R{std::move(types), P, target, nullptr, {}, 0, false, act};
}

// The rack-count display's "used/available" text.
void SetRackCountText(ZCNotificationRoad& road, const QString& text)
{
    // The window may have no top bar; the text is then dropped and not kept for later.
    if (ITopBar* topBar = road.Window().TopBar())
        topBar->SetRackCountText(text);
}

// Builds the whole table once, for ParamRoadRows. The actions are plain function pointers, so a
// lambda here cannot capture anything and has to reach everything through the road and the record.
// Each cast to a derived record is unchecked: it holds only if the engine sends that struct with
// the types listed in the row, so a type added to a row must use the same struct.
std::vector<R> MakeRows()
{
    using W = ZCNotificationRoad;
    using Prm = const ZSMixerParam&;
    return {
        Signal({eMixerParamType_ScenesList}, P, "sceneListChanged()",
               [](W& r, Prm) { emit r.GetEvents().sceneListChanged(); }),
        Signal({eMixerParamType_SceneRecalledIndex}, P, "currentSceneChanged(int)",
               [](W& r, Prm p) { emit r.GetEvents().currentSceneChanged(p.m_Value); }),
        Signal({eMixerParamType_SceneName}, P, "sceneNameChanged(int,QString)",
               [](W& r, Prm p) {
                   // Scene names are UTF-8 everywhere else (the list, the name read, the rename).
                   emit r.GetEvents().sceneNameChanged(p.m_Value,
                                                       Utf8Text(static_cast<const ZSMixerParamSceneName&>(p).m_Name));
               }),
        Signal({eMixerParamType_SceneScopeCIDs, eMixerParamType_SceneScopeAsgs}, P, "sceneScopeUpdate()",
               [](W& r, Prm) { emit r.GetEvents().sceneScopeUpdate(); }),
        Signal({eMixerParamType_SceneScopePars, eMixerParamType_RecallSafeControlIDs,
                eMixerParamType_RecallSafeMixerParams},
               P, "recallSafeChainerControlsUpdate()",
               [](W& r, Prm) { emit r.GetEvents().recallSafeChainerControlsUpdate(); }),
        Signal({eMixerParamType_SceneDirty}, P, "sceneDirtyChanged(bool)",
               [](W& r, Prm p) { emit r.GetEvents().sceneDirtyChanged(p.m_Value != 0); }),
        Signal({eMixerParamType_SceneHot}, P, "SceneHotChanged(ZSAuiHotScens)",
               [](W& r, Prm p) {
                   // The hot scenes sit in the derived record, not in m_Value, so the basic struct
                   // alone would not be enough for this row.
                   emit r.GetEvents().SceneHotChanged(static_cast<const ZSMixerParamHotScene&>(p).m_HotScenes);
               }),
        Signal({eMixerParamType_SceneOpUndoNum}, P, "sceneUndoCount(int)",
               [](W& r, Prm p) { emit r.GetEvents().sceneUndoCount(p.m_Value); }),
        Signal({eMixerParamType_SceneRID}, P, "sceneExternalIdChanged(int,int)",
               [](W& r, Prm p) {
                   // m_Value goes first and the remote ID second. The signal takes two ints, so
                   // swapping them would still compile.
                   emit r.GetEvents().sceneExternalIdChanged(
                       p.m_Value, static_cast<const ZSMixerParamSceneRemoteID&>(p).m_RemoteID);
               }),
        Signal({eMixerParamType_RecallSafeRoutings}, P, "recallSafeRoutingsUpdate()",
               [](W& r, Prm) { emit r.GetEvents().recallSafeRoutingsUpdate(); }),
        Signal({eMixerParamType_SessionChanged}, P, "currentSessionChanged(QString,bool)",
               [](W& r, Prm p) {
                   // The record may come with an empty name. The name is then asked from the
                   // window's services, which is possible here because the action runs on the GUI
                   // thread.
                   QString text = Utf8Text(static_cast<const ZSMixerParamStr&>(p).m_Str);
                   if (text.isEmpty())
                   {
                       // Needed only to make the call; the signal has no argument for it, so its
                       // value is not passed on.
                       bool untitled = false;
                       r.Window().Services().GetCurrentSessionName(-1, text, untitled);
                   }
                   // Another name is not a saved session: a rename of the current file keeps its
                   // changes unsaved, so the mark is the console's, not assumed gone.
                   emit r.GetEvents().currentSessionChanged(text, r.Window().Services().IsSessionDirty());
               }),
        Signal({eMixerParamType_SessionDirty}, P, "sessionDirtyStatus(bool)",
               [](W& r, Prm p) { emit r.GetEvents().sessionDirtyStatus(p.m_Value != 0); }),
        Pages({eMixerParamType_PresetsName, eMixerParamType_PresetsCurrentChannelName}, {2, 4, 0},
              ZCGUICustomEvent::eKindPresetName, false),
        Signal({eMixerParamType_PresetsDirty}, P, "presetDirty()", [](W& r, Prm) { emit r.GetEvents().presetDirty(); }),
        Signal({eMixerParamType_MixerSettingLockOptions}, P, "mixerSettingsLockOptionChanged()",
               [](W& r, Prm) { emit r.GetEvents().mixerSettingsLockOptionChanged(); }),
        Other({eMixerParamType_MixerSettingMaxCalvermints}, R::eTargetTopBar,
              [](W& r, Prm p) {
                  // This record brings only the maximum, so the used count is taken back from the
                  // text on display. With "3/8" shown and a value of 16, the split gives "3" and
                  // the new text is "3/16". This ties the row to the slash format that the voices
                  // row writes too: change one and the other must follow.
                  ITopBar* topBar = r.Window().TopBar();
                  const QString used = topBar ? topBar->GetRackCountText().split(QLatin1Char('/')).value(0) : QString();
                  SetRackCountText(r, QStringLiteral("%1/%2").arg(used).arg(p.m_Value));
              }),
        Signal({eMixerParamType_MixerSettingTempo}, C, "tempoChanged(double)",
               [](W& r, Prm p) {
                   // The tempo is read from the record's double, not from the integer m_Value.
                   // Each copy holds the complete tempo, so one replaced before it ran loses
                   // nothing.
                   emit r.GetEvents().tempoChanged(static_cast<const ZSMixerParamDouble&>(p).m_DoubleValue);
               }),
        Signal({eMixerParamType_MixerSettingSyncTempo}, P, "syncTempoChanged()",
               [](W& r, Prm) { emit r.GetEvents().syncTempoChanged(); }),
        Signal({eMixerParamType_SysInvNetworkInterfaces}, P, "networkInterfaceChanged(QString)",
               [](W& r, Prm p) {
                   // The record carries the list of interfaces and the index of the selected one;
                   // listeners get only the selected name.
                   const auto& list = static_cast<const ZSMixerParamNetworkInterfaces&>(p);
                   QString name;
                   // The index is checked before it is used on the fixed array. An index equal to
                   // kMaxInterfaces or above leaves the name empty.
                   if (list.m_Selected < ZSMixerParamNetworkInterfaces::kMaxInterfaces)
                       name = Utf8Field(list.m_Interfaces[list.m_Selected], ZSMixerParamNetworkInterfaces::kNameSize);
                   // Emitted with an empty name as well, so listeners also hear when no listed
                   // interface is selected.
                   emit r.GetEvents().networkInterfaceChanged(name);
               }),
        Signal({eMixerParamType_SysInvUserSelectedSampleRate}, P, "userSRChanged(uint32_t)",
               [](W& r, Prm p) { emit r.GetEvents().userSRChanged(static_cast<uint32_t>(p.m_Value)); }),
        Pages({eMixerParamType_SysInvVNDeviceName}, {4, 5}, ZCGUICustomEvent::eKindDeviceName, true),
        Signal({eMixerParamType_SysInvAudioParams}, P, "AudioParamsChanged()",
               [](W& r, Prm) { emit r.GetEvents().AudioParamsChanged(); }),
        Signal({eMixerParamType_SysInvSRMode}, P, "srModeChanged(int)",
               [](W& r, Prm p) { emit r.GetEvents().srModeChanged(p.m_Value); }),
        Signal({eMixerParamType_SysInvAssignToProxy}, P, "deviceHDAssignmentChanged(QString)",
               [](W& r, Prm p) {
                   // Only the device's ID is passed on; a listener that needs the assignment
                   // itself has to get it elsewhere.
                   emit r.GetEvents().deviceHDAssignmentChanged(
                       Utf8Text(static_cast<const ZSMixerParamAssignToCalvermint&>(p).m_DeviceID));
               }),
        Signal({eMixerParamType_SysInvIOModeChanged}, P, "IOBoxIOModeChanged(QString,bool)",
               [](W& r, Prm p) {
                   // The string and the value of the same record feed the two arguments; a value
                   // other than zero becomes true.
                   emit r.GetEvents().IOBoxIOModeChanged(Utf8Text(static_cast<const ZSMixerParamStr&>(p).m_Str),
                                                         p.m_Value != 0);
               }),
        // Not while the firmware dialog is showing: it reports the same devices itself.
        Signal({eMixerParamType_SysInvIOMIncompatible}, P, "iomIncompatible()",
               [](W& r, Prm) {
                   // Tested when the copy is run, not when it was posted, so a dialog opened in
                   // between counts. A notice skipped here is dropped, not repeated once the
                   // dialog closes.
                   if (!r.Window().Services().IsFirmwareDialogShown())
                       emit r.GetEvents().iomIncompatible();
               }),
        Signal({eMixerParamType_SysInvVNSDropCount}, P, "audioDropCount()",
               [](W& r, Prm) { emit r.GetEvents().audioDropCount(); }),
        Signal({eMixerParamType_CuesOnOff}, P, "cueStatusChanged(bool)",
               [](W& r, Prm p) { emit r.GetEvents().cueStatusChanged(p.m_Value != 0); }),
        // Only for a product whose MIXER tab follows the audio network's status.
        Signal({eMixerParamType_VeldranetStatus}, P, "enableMixerTab()",
               [](W& r, Prm) {
                   // Asked of the window at each delivery; for other products the record ends here
                   // without a signal.
                   if (r.Window().IsMixerTabFollowingVNStatus())
                       emit r.GetEvents().enableMixerTab();
               }),
        // Admitted on the engine's thread only while the time code is displayed.
        Signal({eMixerParamType_MIDITimeCode}, C, "midiTimeCodeChanged(QString)",
               [](W& r, Prm p) {
                   // Tested again on the GUI thread: the display may have been switched off on the
                   // engine's thread after this copy was admitted, and a late copy must not bring
                   // the time code back.
                   if (!r.IsDisplayingMTC())
                       return;
                   // Each field is padded to two digits, so 1, 2, 3 and 4 give "01:02:03:04" and
                   // the text keeps its width while it runs.
                   const auto& tc = static_cast<const ZSMixerParamMIDITimeCode&>(p);
                   emit r.GetEvents().midiTimeCodeChanged(
                       QString::asprintf("%02d:%02d:%02d:%02d", tc.m_Hours, tc.m_Minutes, tc.m_Seconds, tc.m_Frames));
               }),
        // The display switch itself is kept on the engine's thread (see the road).
        Signal({eMixerParamType_MIDITimeCodeSetting}, P, "displayMTCModeChanged()",
               [](W& r, Prm) { emit r.GetEvents().displayMTCModeChanged(); }),
        Signal({eMixerParamType_MIDIFollowProgramChange}, P, "midiFollowProgramChangeStatus(bool)",
               [](W& r, Prm p) { emit r.GetEvents().midiFollowProgramChangeStatus(p.m_Value != 0); }),
        Signal({eMixerParamType_IdentifyDevice}, P, "deviceIdentifyStateChanged(QString,uint,bool)",
               [](W& r, Prm p) {
                   // The ID and the kind together name the device, while m_Value holds the on or
                   // off state.
                   const auto& identify = static_cast<const ZSMixerParamIdentifyDevice&>(p);
                   emit r.GetEvents().deviceIdentifyStateChanged(
                       Utf8Text(identify.m_DeviceID), static_cast<uint>(identify.m_DeviceKind), p.m_Value != 0);
               }),
        Other({eMixerParamType_CalvermintVoices}, R::eTargetTopBar,
              [](W& r, Prm p) {
                  // This record brings both halves, so it replaces the whole text: 12 used of 64
                  // gives "12/64". A later maximum record keeps the 12 and changes only the part
                  // after the slash.
                  const auto& voices = static_cast<const ZSMixerParamVoices&>(p);
                  SetRackCountText(r, QStringLiteral("%1/%2").arg(voices.m_UsedVoices).arg(voices.m_TotalVoices));
              }),
        Signal({eMixerParamType_AppView}, P, "changeCurrentTab(int)",
               [](W& r, Prm p) {
                   // A value of 5 emits two signals, the tab change first and the inventory
                   // request after it; other values emit only the first.
                   emit r.GetEvents().changeCurrentTab(p.m_Value);
                   if (p.m_Value == 5)
                       emit r.GetEvents().showInventoryTab();
               }),
        Signal({eMixerParamType_ErrorEvents}, P, "setErrorEvent(int,int,char*)",
               [](W& r, Prm p) {
                   // An event without a text emits nothing. The const is cast away only because
                   // the signal takes a char*; the text is shared constant data, so a slot may
                   // read it but must not write to it.
                   if (const char* text = ErrorEventText(p.m_Value))
                       emit r.GetEvents().setErrorEvent(static_cast<const ZSMixerParamMessageEvent&>(p).m_Severity,
                                                        p.m_Value, const_cast<char*>(text));
               }),
        Signal({eMixerParamType_BroadcastMessage}, P, "updateDisplayMessage(int,uint32_t,QString)",
               [](W& r, Prm p) {
                   // Here the text travels in the record itself, unlike the error events above,
                   // whose text is looked up by number. The severity is passed as the unsigned
                   // second argument.
                   const auto& message = static_cast<const ZSMixerParamMessageEvent&>(p);
                   emit r.GetEvents().updateDisplayMessage(p.m_Value, static_cast<uint32_t>(message.m_Severity),
                                                           Utf8Text(message.m_Message));
               }),
        Signal({eMixerParamType_MixerLockStatus}, P, "mixerLockStatus(int)",
               [](W& r, Prm p) { emit r.GetEvents().mixerLockStatus(p.m_Value); }),
        // A status without a name says only that something changed.
        Signal({eMixerParamType_SurfaceStatus}, P, "surfaceDriverStatusChanged(QString,QString,long,QString)",
               [](W& r, Prm p) {
                   // The name alone decides which form is emitted: if it is empty, the status,
                   // state and message are not passed on even when the record has them.
                   const auto& status = static_cast<const ZSMixerParamSurfaceStatus&>(p);
                   if (status.m_Name.empty())
                       emit r.GetEvents().surfaceDriverStatusChanged();
                   else
                       emit r.GetEvents().surfaceDriverStatusChanged(Utf8Text(status.m_Name), Utf8Text(status.m_Status),
                                                                     status.m_State, Utf8Text(status.m_Message));
               }),
        Signal({eMixerParamType_FullInventory}, P, "inventoryChanged()",
               [](W& r, Prm) { emit r.GetEvents().inventoryChanged(); }),
        Signal({eMixerParamType_DeviceChannelInfoChanged}, P, "deviceChannelConfigurationChanged(QString)",
               [](W& r, Prm p) {
                   emit r.GetEvents().deviceChannelConfigurationChanged(
                       Utf8Text(static_cast<const ZSMixerParamStr&>(p).m_Str));
               }),
        Signal({eMixerParamType_ConnConflictsMsg}, P, "connectionsConflictsErrorMsg(QString)",
               [](W& r, Prm p) {
                   emit r.GetEvents().connectionsConflictsErrorMsg(
                       Utf8Text(static_cast<const ZSMixerParamStr&>(p).m_Str));
               }),
        Signal({eMixerParamType_OwnershipInfo}, P, "exclusivenessNotification(QString,bool)",
               [](W& r, Prm p) {
                   // The record holds a primary and a secondary ownership state for one device;
                   // both go into a single answer.
                   const auto& info = static_cast<const ZSMixerParamOwnershipInfo&>(p);
                   // True only when neither state is 2 or 5. States 1 and 3 give true; 1 and 2
                   // give false, whichever of the two is the primary.
                   const bool exclusive = !IsReleasedOwnership(info.m_Ownership.m_PrimaryState) &&
                                          !IsReleasedOwnership(info.m_Ownership.m_SecondaryState);
                   emit r.GetEvents().exclusivenessNotification(Utf8Text(info.m_DeviceID), exclusive);
               }),
        Other({eMixerParamType_NetworkCongenstion}, R::eTargetWindow,
              [](W& r, Prm p) { r.Window().Services().SetNetworkCongestion(p.m_Value); }),
    };
}
}  // namespace

// The one owner of the rows. It hands out a reference, and the index in FindParamRoadRow keeps
// pointers into this same vector, so the rows must stay where they are once built.
const std::vector<ZSParamRoadRow>& ParamRoadRows()
{
    // Initialised on the first call, once even if several threads arrive together; from then on
    // the rows are only read, so no lock is needed.
    static const std::vector<ZSParamRoadRow> rows = MakeRows();
    return rows;
}

// Finds the row for a record type, or null when no row reacts to it, so the result must be tested
// before use. The row belongs to the table and lives as long as it does; the caller does not free
// it.
const ZSParamRoadRow* FindParamRoadRow(int type)
{
    // Built on the first lookup, which also builds the rows if nobody has asked for them yet.
    // Later lookups do not search the rows again.
    static const std::unordered_map<int, const ZSParamRoadRow*> byType = [] {
        std::unordered_map<int, const ZSParamRoadRow*> index;
        // A row is entered under each of its types, so both scene scope types lead to the same
        // row. The loop variable must stay a reference: the address of a copy would dangle after
        // the loop. A type listed in two rows would keep only the later one, so a type belongs in
        // one row.
        for (const ZSParamRoadRow& row : ParamRoadRows())
            for (int t : row.m_Types)
                index[t] = &row;
        return index;
    }();
    const auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}
