// The main window's interface operations that need no helper of their own: the engine reads and
// writes through the injected engine link, the application logic, the settings written as
// parameters, the product's words, the tab-page accessors and the channel-preset operations.
#include "zcmixerappmainwnd.h"

#include <QMenu>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ichannelpresetmenu.h"
#include "imixerguibuilder.h"
#include "ipatchtab.h"
#include "itopbar.h"
#include "scenelistentry.h"
#include "zcsetuptab.h"
#include "zcshowtab.h"
#include "utils/zlog.h"
#include "zcdetachedtabs.h"
#include "zcgeneraltabpage.h"
#include "zcmainwndinventory.h"
#include "zcmainwndmessages.h"
#include "zcnotificationroad.h"
#include "zcenginelink.h"
#include "zcnoapplogic.h"
#include "zimainwndhost.h"
#include "zcuserkeyhandler.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerpresetcommand.h"
#include "zsmixerparambasic.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecommand.h"

// ---- Engine access: the engine link answers, with or without an engine ---------------------------

int ZCMixerAppMainWnd::GetMixerParam(tqMixerNS::ZSMixerParam* param) { return m_pLink->Get(param); }
// The link's answer goes back to the caller unchanged. Throughout the code below, 0 counts as
// success and anything else as a failure code.
int ZCMixerAppMainWnd::SetMixerParam(tqMixerNS::ZSMixerParam* param) { return m_pLink->Set(param); }
// A command is a write too: it leaves through the link's Set, just as a parameter does.
int ZCMixerAppMainWnd::SendMixerCommand(tqMixerNS::ZSMixerCommand* command) { return m_pLink->Set(command); }
int ZCMixerAppMainWnd::GetMixerControl(tqMixerNS::ZSMixerControl* control) { return m_pLink->Get(control); }
// The batch's layout belongs to the mixing views: it travels as the engine struct it begins with.
int ZCMixerAppMainWnd::GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch)
{
    // The cast is unchecked and holds only while the batch has the basic struct at its very start.
    // A member or base class placed before it would make the engine read the wrong bytes as the
    // header.
    return m_pLink->Get(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(batch));
}
int ZCMixerAppMainWnd::GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) { return m_pLink->Get(record); }
int ZCMixerAppMainWnd::SetMixerControl(tqMixerNS::ZSMixerControl* control) { return m_pLink->Set(control); }
int ZCMixerAppMainWnd::SetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch)
{
    // The same layout rule as in GetMixerAssignments applies here, for the write.
    return m_pLink->Set(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(batch));
}
int ZCMixerAppMainWnd::SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) { return m_pLink->Set(record); }
int ZCMixerAppMainWnd::SendSurfaceEvent(ZSSurfaceEvent* event) { return m_pLink->SendSurfaceEvent(event); }
int ZCMixerAppMainWnd::SendSurfaceEventAsync(ZSSurfaceEvent* event) { return m_pLink->SendSurfaceEventAsync(event); }

// The getter interfaces the views and the user-key handler see name the same reads.
int ZCMixerAppMainWnd::GetControl(tqMixerNS::ZSMixerControl* control) { return GetMixerControl(control); }
// These aliases call the window's own Get methods instead of the link, so a change to how a read
// is made has to be done in one place only.
int ZCMixerAppMainWnd::GetParam(tqMixerNS::ZSMixerParam* param) { return GetMixerParam(param); }
int ZCMixerAppMainWnd::GetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) { return GetMixerAssignments(batch); }
int ZCMixerAppMainWnd::HelperGetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track)
{
    return GetCurrentChannelTrackID(track);
}
int ZCMixerAppMainWnd::HelperPrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                                        const QString& placeholder)
{
    return PrepareScenesAllPagesMenus(menu, adder, disableWhenEmpty, placeholder);
}
int ZCMixerAppMainWnd::HelperGetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) { return GetMixerStruct(record); }
int ZCMixerAppMainWnd::HelperSendInterMapSurfaceCommand(const ZSSurfaceCommand* command)
{
    return m_pLink->SendInterMapSurfaceCommand(command);
}
bool ZCMixerAppMainWnd::HelperHasTabPage(int view) { return HasTabPage(view); }

int ZCMixerAppMainWnd::OverviewSectionViewModeWasChanged(int section, int mode)
{
    // The mode is narrowed to 16 bits before it becomes the first half of the view ID, so it must
    // lie in 0 to 65535. Mode 2, for instance, is sent as the pair (2, 0xFFFF).
    return m_pLink->OverviewSectionViewModeWasChanged(section, ZSSurfaceViewID(static_cast<uint16_t>(mode), 0xFFFF));
}

int ZCMixerAppMainWnd::IOViewModeWasChanged(int mode)
{
    return m_pLink->IOViewModeWasChanged(mode);
}

int ZCMixerAppMainWnd::SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info)
{
    // A null record is not an error: nothing is sent and the caller gets the same 0 as after a
    // send.
    if (!info)
        return 0;
    // The pairs are those of the PATCH tab's view.
    if (ZCGeneralTabPage* patch = FindGeneralTabPage(4))
        info->m_ControlID.m_ViewID = patch->GetViewID();
    // The caller's own record is changed and sent, not a copy. When there is no general tab page
    // for view 4, the view ID the caller filled in stays and the record is sent all the same. The
    // link's result is not passed on.
    m_pLink->SetCurrentMatrixViewAssignmentsInfo(info);
    return 0;
}

// ---- The application logic ----------------------------------------------------------------------

int ZCMixerAppMainWnd::GetCurrentMixerConfigIndex()
{
    // The logic is asked of the link on every call and never kept here, so no reference to it can
    // outlive a change of link.
    return ZCNoAppLogic::ConfigOf(m_pLink->Logic()).GetCurrentMixerConfigIndex();
}

bool ZCMixerAppMainWnd::IsValidSlotForGivenVNDevice(int slot, const tqMixerNS::ZSVNDevice& device)
{
    // The logic takes a non-const pointer, so the const is cast away and the caller's own device
    // is handed over. The slot is cast without a range check, so callers must pass a value that
    // ZEBankAssignment has.
    return m_pLink->Logic().IsValidSlotForGivenVNDevice(static_cast<ZEBankAssignment>(slot),
                                                        const_cast<tqMixerNS::ZSVNDevice*>(&device));
}

bool ZCMixerAppMainWnd::IsLocalDawFeatureSupported(uint32_t& first, uint32_t& second)
{
    return m_pLink->Logic().IsLocalDawFeatureSupported(first, second);
}

bool ZCMixerAppMainWnd::IsVNConfigWizardEnabled() { return m_pLink->Logic().IsVNConfigWizardEnabled(); }
int ZCMixerAppMainWnd::CopyAssignments(unsigned int from, unsigned int to) { return m_pLink->Logic().CopyAssignments(from, to); }
bool ZCMixerAppMainWnd::IsPresetFilterSupported() { return m_pLink->Logic().IsPresetFilterSupported(); }
int ZCMixerAppMainWnd::GetVNSBankDeviceLimit(uint32_t& limit) { return m_pLink->Logic().GetVNSBankDeviceLimit(limit); }

void ZCMixerAppMainWnd::PostSurfaceControlInfoEvent(const ZSSurfaceControlInfo& info)
{
    // The info is handed to the notification road instead of being acted on here, so it reaches
    // the GUI thread the same way as the engine's notifications.
    m_pRoad->PostSurfaceControlInfo(info);
}

// ---- The hosting application ---------------------------------------------------------------------

void ZCMixerAppMainWnd::SetAppViewActive(bool active)
{
    m_pHost->SetAppViewActive(active);
}

int ZCMixerAppMainWnd::SetAppViewWindow(uint8_t mode, quint64 windowHandle)
{
    return m_pHost->SetAppViewWindow(mode, windowHandle);
}

void ZCMixerAppMainWnd::ActivateChannelTabView()
{
    // The page is looked up on each call, so this may be called before the CHANNEL page exists; it
    // then does nothing.
    if (ZCGeneralTabPage* page = FindGeneralTabPage(2))
        page->ActivateView();
}

void ZCMixerAppMainWnd::DeactivateChannelTabView()
{
    // Counterpart of ActivateChannelTabView, with the same lookup and the same silence when the
    // page is absent.
    if (ZCGeneralTabPage* page = FindGeneralTabPage(2))
        page->DeactivateView();
}

int ZCMixerAppMainWnd::ShowViewDisplay6(bool shown)
{
    return SetViewDisplay(6, shown);
}

// ---- Settings written as parameters --------------------------------------------------------------

namespace
{
// Shared by the on/off settings below: it turns the bool into 1 or 0 and returns the engine's
// result. Of its callers, only SetShowMessageInPatchTab passes that result on.
int WriteFlag(ZCMixerAppMainWnd& wnd, int type, bool on)
{
    // The parameter lives on the stack, so its address is good only until SetMixerParam returns.
    tqMixerNS::ZSMixerParam param(type);
    param.m_Value = on ? 1 : 0;
    return wnd.SetMixerParam(&param);
}
}  // namespace

void ZCMixerAppMainWnd::SetVerboseLogging(bool on)
{
    // WriteFlag does not serve here, because this setting carries a string beside its flag: the
    // path of the log file.
    tqMixerNS::ZSMixerParamStr param(tqMixerNS::eMixerParamType_MixerSettingVerboseLogging);
    param.m_Value = on ? 1 : 0;
    // The path is asked for only when logging is switched on. When it is switched off, the string
    // stays as the constructor left it and only the 0 matters.
    if (on)
    {
        ZCFixedString<255> path;
        m_pLink->Logic().GetLogFilePathForHB(path);
        param.m_Str = path.c_str();
    }
    SetMixerParam(&param);
}

void ZCMixerAppMainWnd::SetEnableAutoWizard(bool on)
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingEnableAutoWizard, on);
}

void ZCMixerAppMainWnd::SetAutoLaunchOnStartUp(bool on)
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingAutoLaunchOnStartUp, on);
}

void ZCMixerAppMainWnd::SetAutoAssignDaw(bool on)
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingAutoAssignDaw, on);
}

void ZCMixerAppMainWnd::SetInpPbSyncToDaw(bool on)
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingInpPbSyncToDaw, on);
}

void ZCMixerAppMainWnd::DisableAutoWizardOnStartup()
{
    // This is what sets the method apart from SetEnableAutoWizard(false): the messages helper in
    // this program is told to ignore the wizard as well, before the setting is written to the
    // engine.
    Messages().IgnoreWizard();
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingEnableAutoWizard, false);
}

void ZCMixerAppMainWnd::DisableAutoAssignDawOnStartup()
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingAutoAssignDaw, false);
}

bool ZCMixerAppMainWnd::GetShowMessageInPatchTab()
{
    tqMixerNS::ZSMixerParam param(tqMixerNS::eMixerParamType_MixerSettingShowMessageInPatchTab);
    // A failed read counts as yes, so the message is shown unless the engine says otherwise. The
    // value is looked at only after a successful read: 1 gives true, while 0 or any other number
    // gives false.
    return GetMixerParam(&param) != 0 || param.m_Value == 1;
}

int ZCMixerAppMainWnd::SetShowMessageInPatchTab(bool on)
{
    return WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingShowMessageInPatchTab, on);
}

void ZCMixerAppMainWnd::GetTempo(double& tempo)
{
    tqMixerNS::ZSMixerParamDouble param(tqMixerNS::eMixerParamType_MixerSettingTempo);
    // On a failed read the caller's variable is left alone, so it should hold a usable value
    // beforehand. A caller that starts with 120.0 still has 120.0 afterwards.
    if (GetMixerParam(&param) == 0)
        tempo = param.m_DoubleValue;
}

void ZCMixerAppMainWnd::ShowOnScreenKeyboard()
{
    // No value is filled in: the parameter goes out as constructed, and its type alone carries the
    // request.
    tqMixerNS::ZSMixerParam param(tqMixerNS::eMixerParamType_OnScreen_Keyboard);
    SetMixerParam(&param);
}

// ---- The window's operations for its helpers ------------------------------------------------------

QWidget* ZCMixerAppMainWnd::SetupPageWindow() { return m_pSetupTab ? m_pSetupTab->window() : this; }

void ZCMixerAppMainWnd::CloseSplashScreen() { m_pHost->CloseSplashScreen(); }

void ZCMixerAppMainWnd::ActivateMixerWindow()
{
    // The page's top-level window is activated, which need not be this one: a page detached into a
    // pop-up has that pop-up as its window. Without a first mixer page nothing happens.
    if (m_pMixer1Tab)
        m_pMixer1Tab->window()->activateWindow();
}

bool ZCMixerAppMainWnd::IsGroupScopeEnabled() const
{
    // Before the builder is set the answer is false, so this can be asked during construction.
    return m_pGUIBuilder != nullptr && m_pGUIBuilder->IsGroupScopeEnabled();
}

// ---- Product words and window state -------------------------------------------------------------

QString ZCMixerAppMainWnd::GetMixerLabel()
{
    // The fixed word stands in until a GUI builder is set; from then on the builder decides.
    return m_pGUIBuilder ? m_pGUIBuilder->GetMixerLabel() : QStringLiteral("Mixer");
}

QString ZCMixerAppMainWnd::GetSessionFileExtension()
{
    return m_pGUIBuilder ? m_pGUIBuilder->GetSessionFileExtension() : QStringLiteral("qrv");
}

QStringList ZCMixerAppMainWnd::GetSessionFileExtensions()
{
    // The list has exactly one entry, the builder's extension or the fallback, so the two methods
    // cannot disagree.
    return QStringList{GetSessionFileExtension()};
}

QString ZCMixerAppMainWnd::GetProductDisplayName()
{
    return QString::fromStdString(g_ProductDisplayName);
}

std::string ZCMixerAppMainWnd::GetProductCode()
{
    // The window's own code takes precedence; the host is asked only while that one is empty.
    if (!m_ProductCode.empty())
        return m_ProductCode;
    return m_pHost->GetProductCode();
}

bool ZCMixerAppMainWnd::IsFullScreen()
{
    return isFullScreen();
}

bool ZCMixerAppMainWnd::IsMainWindowVisible()
{
    return isVisible();
}

void ZCMixerAppMainWnd::ShowMinimized()
{
    showMinimized();
}

// ---- Tab pages -----------------------------------------------------------------------------------

bool ZCMixerAppMainWnd::HasTabPage(int view)
{
    // The range is checked before the cast because narrowing would wrap: 65536 would become 0 and
    // wrongly find the page of view 0. The other methods here rely on this check before they cast.
    return view >= 0 && view <= 0xFFFF && m_TabPages.count(static_cast<uint16_t>(view)) != 0;
}

int ZCMixerAppMainWnd::GetTabPageIndex(int view)
{
    // -1 stands for a view that has no page.
    if (!HasTabPage(view))
        return -1;
    int index = 0;
    // The map is sorted by view number, so the index is the page's rank in that order and not the
    // order in which pages were added. With pages for views 0, 1 and 4, view 4 has index 2.
    for (const auto& entry : m_TabPages)
    {
        if (entry.first == view)
            return index;
        ++index;
    }
    // Not reached in practice, since a view that passed HasTabPage is found by the loop.
    return -1;
}

bool ZCMixerAppMainWnd::IsTabPageShown(int view)
{
    if (!HasTabPage(view))
        return false;
    ZCMixerView* page = FindTabPage(static_cast<uint16_t>(view));
    // The pointer is tested as well, since having an entry for the view does not by itself prove
    // that there is a page behind it.
    return page && page->IsShown();
}

ZCShowTab* ZCMixerAppMainWnd::GetShowTab()
{
    // The page is stored as a plain QFrame, so its real type is checked at run time. Null comes
    // back both when no page was set and when it is of another type; callers must test for it. The
    // next two getters work the same way.
    return dynamic_cast<ZCShowTab*>(m_pShowTab);
}

ZCSetupTab* ZCMixerAppMainWnd::GetSetupTab()
{
    return dynamic_cast<ZCSetupTab*>(m_pSetupTab);
}

IPatchTab* ZCMixerAppMainWnd::GetPatchTab()
{
    return dynamic_cast<IPatchTab*>(m_pPatchTab);
}

ZSSurfaceViewID ZCMixerAppMainWnd::GetChannelTabViewID()
{
    auto* page = dynamic_cast<ZCGeneralTabPage*>(m_pChannelTab);
    // Without a general tab page the caller gets a default-constructed view ID, not an error.
    return page ? page->GetViewID() : ZSSurfaceViewID();
}

ZSSurfaceViewID ZCMixerAppMainWnd::GetSetupTabViewID()
{
    auto* page = dynamic_cast<ZCGeneralTabPage*>(m_pSetupTab);
    return page ? page->GetViewID() : ZSSurfaceViewID();
}

void ZCMixerAppMainWnd::updateCPUUsage(int average, int peak)
{
    // The signal carries unsigned numbers, so the arguments must not be negative: -1 would arrive
    // as 4294967295.
    emit GetEvents().updateCPUUsage(static_cast<uint32_t>(average), static_cast<uint32_t>(peak));
}

void ZCMixerAppMainWnd::updateMEMUsage(int value)
{
    emit GetEvents().updateMEMUsage(static_cast<uint>(value));
}

void ZCMixerAppMainWnd::unlock()
{
    // The top bar is told before the signal goes out, so directly connected slots run after its
    // lock has been cleared. The signal is sent even when there is no top bar.
    if (m_pTopBar)
        m_pTopBar->SetLockChecked(false);
    emit GetEvents().unlockRequested();
}

void ZCMixerAppMainWnd::EmitInitPatchScrolling()
{
    emit GetEvents().initPatchScrolling();
}

// ---- Channel presets -------------------------------------------------------------------------------

// The console saves the current channel's preset under the name it reports for it.
void ZCMixerAppMainWnd::SendPresetInfoCommand()
{
    auto info = std::make_unique<tqMixerNS::ZSMixerParamStr>(tqMixerNS::eMixerParamType_PresetsCurrentPresetInfo);
    const int read = GetMixerParam(info.get());
    // Without the name there is nothing to save under, so a failed read ends here and no command
    // is sent.
    if (read != 0)
    {
        ZLOG(6, "Get param failed for eMixerParamType_PresetsCurrentPresetInfo: " << read);
        return;
    }
    auto command = std::make_unique<tqMixerNS::ZSMixerPresetNameCommand>(tqMixerNS::eMixerCommandType_PresetInfo);
    // One byte of the command's name field is kept free for the ending zero, and a longer name is
    // cut: were the field 32 bytes, a name of 40 would be copied as its first 31. The copy itself
    // does not include the zero.
    const std::size_t length = std::min<std::size_t>(std::strlen(info->m_Str.c_str()), sizeof command->m_Name - 1);
    std::memcpy(command->m_Name, info->m_Str.c_str(), length);
    // The method returns nothing, so the log is the only place where a failed send shows.
    if (SendMixerCommand(command.get()) != 0)
        ZLOG(6, "SendMixerCommand failed for eMixerCommandType_PresetInfo");
}

// With parameter filters the filter dialog of the channel preset menu pastes; the answer then says
// only that the filters are supported.
int ZCMixerAppMainWnd::PastePreset(int, int, int)
{
    // Three outcomes reach the caller: 1 when filters are supported and nothing was sent, 0 when
    // the console took the paste command, otherwise the failed send's code. The three arguments
    // have no influence.
    if (IsPresetFilterSupported())
        return 1;
    tqMixerNS::ZSMixerCommand command(tqMixerNS::eMixerCommandType_PresetsPaste);
    const int sent = SendMixerCommand(&command);
    if (sent != 0)
    {
        ZLOG(6, "SendMixerCommand failed for eMixerCommandType_PresetsPaste");
        return sent;
    }
    return 0;
}

// Copies the current channel's preset on the console.
int ZCMixerAppMainWnd::SendPresetsCommand()
{
    tqMixerNS::ZSMixerCommand command(tqMixerNS::eMixerCommandType_Presets);
    // Unlike PastePreset this logs nothing; judging the result is left to the caller.
    return SendMixerCommand(&command);
}

void ZCMixerAppMainWnd::PrepareChannelPresetMenu(QMenu* menu, int argument)
{
    // The menu is stored as a QWidget, so the interface is looked for at run time. If no menu was
    // set, or it lacks the interface, the QMenu passed in stays as it was. The two methods below
    // follow the same rule.
    if (auto* presets = dynamic_cast<IChannelPresetMenu*>(m_pChannelPresetMenu))
        presets->PrepareChannelPresetMenu(menu, argument);
}
void ZCMixerAppMainWnd::PrepareSessionMenu(QMenu* menu, int argument)
{
    if (auto* presets = dynamic_cast<IChannelPresetMenu*>(m_pChannelPresetMenu))
        presets->PrepareSessionMenu(menu, argument);
}
void ZCMixerAppMainWnd::PrepareChannelSceneMenu(QMenu* menu, int argument)
{
    if (auto* presets = dynamic_cast<IChannelPresetMenu*>(m_pChannelPresetMenu))
        presets->PrepareChannelSceneMenu(menu, argument);
}

// ---- Window state ----------------------------------------------------------------------------------

// Nothing in this program makes a tray icon (the desktop has no tray it could rely on).
void ZCMixerAppMainWnd::UpdateSystemTrayIcon(int) {}
void ZCMixerAppMainWnd::UpdateCurrentChannelName(const QString& name) { emit GetEvents().currentChannelNameChanged(name); }

// The SETUP page's inventory is busy while a firmware update it started runs on the console: the
// update's dialog holds its device and buttons until the console reports the end.
bool ZCMixerAppMainWnd::IsSetupPageBusy()
{
    ZCSetupTab* setup = GetSetupTab();
    if (!setup || !setup->GetSystemInventoryTab())
        return false;
    // No dialog, or one that is not a firmware update dialog, gives null here and counts as not
    // busy.
    const auto* dialog = dynamic_cast<const ZCFWUpdateDlgBase*>(m_pFWUpdateDlg.get());
    return dialog && dialog->IsUpdateInProgress();
}

// Both mixer views leave their custom layers.
ZTErr ZCMixerAppMainWnd::ClearAllCustomLayers()
{
    constexpr uint16_t kClearLayersId = 4;
    constexpr uint16_t kClearLayersKind = 15;
    constexpr uint16_t kMixer1 = 0;
    constexpr uint16_t kMixer2 = 1;
    // Each view gets its own newly built event, so nothing from the first send carries over into
    // the second.
    for (uint16_t view : {kMixer1, kMixer2})
    {
        ZSSurfaceEvent event;
        event.m_ControlID.m_ViewID.m_View = view;
        event.m_ControlID.m_ViewID.m_SubView = 0;
        // Only the first path element is set; the others keep what the event's constructor gave
        // them.
        event.m_ControlID.m_Path[0] = kClearLayersId;
        event.m_ValueType = kClearLayersKind;
        event.m_Value = 0.0;
        SendSurfaceEvent(&event);
    }
    // The sends are independent: the second view is served even if the first send fails, and the
    // answer is 0 either way.
    return 0;
}

void ZCMixerAppMainWnd::RequestTabifyPage(int tabPageIndex)
{
    // A negative index means no tab and is ignored; 0 is a valid index and is passed on.
    if (tabPageIndex >= 0)
        m_pDetachedTabs->AttachTab(tabPageIndex);
}
void ZCMixerAppMainWnd::OnInventoryChangedSlot() { OnInventoryChanged(); }
void ZCMixerAppMainWnd::SendDumprackCommand()
{
    const int result = SendShortMixerCommand(tqMixerNS::eMixerCommandType_DumpRack);
    if (result != 0)
        ZLOG(6, "dump rack command failed " << result);
}

// The road owns this object and, as the window's last member, is destroyed first. The reference
// must therefore not be used once the window's members start to go.
ZCMainWndEvents& ZCMixerAppMainWnd::GetEvents() const { return m_pRoad->GetEvents(); }

// These methods share their names with the signals they emit, but the signals belong to the events
// object, so that is where views must connect. Slots connected directly have run by the time the
// call returns.
void ZCMixerAppMainWnd::showTabPageRequested(int32_t view) { emit GetEvents().showTabPageRequested(view); }
void ZCMixerAppMainWnd::presetDirty() { emit GetEvents().presetDirty(); }
void ZCMixerAppMainWnd::changeCurrentTab(int tab) { emit GetEvents().changeCurrentTab(tab); }
void ZCMixerAppMainWnd::changeCurrentSubView(uint16_t subView) { emit GetEvents().changeCurrentSubView(subView); }
void ZCMixerAppMainWnd::audioDropCount() { emit GetEvents().audioDropCount(); }
void ZCMixerAppMainWnd::storeNewScene() { emit GetEvents().storeNewScene(); }
void ZCMixerAppMainWnd::routeAllRacks() { emit GetEvents().routeAllRacks(); }
void ZCMixerAppMainWnd::clearRecallSafe() { emit GetEvents().clearRecallSafe(); }
