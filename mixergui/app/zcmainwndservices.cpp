// The services object: the main-window interface over the engine link, the helpers it composes and
// the window's narrow operations.
#include "zcmainwndservices.h"

#include <QMenu>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include "commonutils_msgbox.h"
#include "ichannelpresetmenu.h"
#include "imixerguibuilder.h"
#include "ipatchtab.h"
#include "itopbar.h"
#include "scenelistentry.h"
#include "utils/zlog.h"
#include "zcenginelink.h"
#include "zcfwupdatedlg.h"
#include "zcgeneraltabpage.h"
#include "zclockpassword.h"
#include "zcmainwndevents.h"
#include "zcmainwndfirmwarefolder.h"
#include "zcmainwndinventory.h"
#include "zcmainwndmessages.h"
#include "zcmainwndscenes.h"
#include "zcmainwndsessions.h"
#include "zcmainwndtopbar.h"
#include "zcmainwnduserkeys.h"
#include "zcnoapplogic.h"
#include "zcnotificationroad.h"
#include "zcparamroadtable.h"
#include "zcsetuptab.h"
#include "zcshowtab.h"
#include "zcuserkeyhandler.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"
#include "zimainwndoperations.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerpresetcommand.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecommand.h"
#include "zsuserkeydata.h"

// The link pointer starts at the no-engine link, so the engine calls below need no null test. The
// helpers are handed this object while it is still being built, and members are initialised in the
// order the class declares them, whatever the order listed here; a helper's constructor must
// therefore not rely on the services being complete.
ZCMainWndServices::ZCMainWndServices(ZIMainWndOperations& window)
    : m_Window(window),
      m_pLink(&ZCNoEngineLink::Instance()),
      m_pScenes(std::make_unique<ZCMainWndScenes>(*this, window)),
      m_pSessions(std::make_unique<ZCMainWndSessions>(*this, window)),
      m_pInventory(std::make_unique<ZCMainWndInventory>(*this, window)),
      m_pUserKeys(std::make_unique<ZCMainWndUserKeys>(*this, window, *this)),
      m_pMessages(std::make_unique<ZCMainWndMessages>(*this, window)),
      m_pTopBar(std::make_unique<ZCMainWndTopBar>(*this, window)),
      m_pFirmwareFolder(std::make_unique<ZCMainWndFirmwareFolder>(*this))
{
    m_IncompatibilityTimer.setSingleShot(true);
    m_IncompatibilityTimer.setInterval(kIncompatibilityTimeoutMs);
    connect(&m_IncompatibilityTimer, &QTimer::timeout, this, [this] { Inventory().DisplayIncompatibilityDialog(); });
    // The sessions helper is the connection's context as well as its sender, so the connection
    // ends with it. The window is captured by reference and has to outlive that helper.
    QObject::connect(m_pSessions.get(), &ZCMainWndSessions::conversionTimedOut, m_pSessions.get(),
                     [&window](const QString& path) {
                         ZLOG(6, "session conversion of " << path.toUtf8().constData() << " not reported done in time");
                         tqMixerAppUtils::ShowErrorMessage(window.DialogParent(),
                                                           QString("Converting session %1 failed.").arg(path));
                     });
}

// A std::unique_ptr can delete its object only where the full type is known. The helper headers
// included above provide that here, so the destructor belongs in this place.
ZCMainWndServices::~ZCMainWndServices() = default;

void ZCMainWndServices::SetEngineLink(ZIEngineLink* link)
{
    // Null goes back to the no-engine link, which keeps the pointer usable at all times. The link
    // is not owned: nothing here deletes it, so whoever ends one must first set null or another
    // link.
    m_pLink = link ? link : &ZCNoEngineLink::Instance();
}

// The road's events object is the signal source the views find on the interface.
void ZCMainWndServices::SetRoad(ZCNotificationRoad& road)
{
    // The road is kept by address and must stay alive while it is used here.
    // PostSurfaceControlInfoEvent and IsDisplayingMTC test the pointer and manage without a road.
    m_pRoad = &road;
    SetSignalEmitter(&road.GetEvents());
    ConnectEarlyEvents();
}

ITopBar* ZCMainWndServices::GetTopBar()
{
    return m_Window.TopBar();
}

ZCGeneralTabPage* ZCMainWndServices::FindGeneralTabPage(uint16_t view) const
{
    const auto& pages = m_Window.TabPages();
    auto it = pages.find(view);
    // A view without a page and a page that is not a ZCGeneralTabPage both give null, so callers
    // need a single test for either case.
    return it == pages.end() ? nullptr : dynamic_cast<ZCGeneralTabPage*>(it->second);
}

// ---- Engine access: the engine link answers, with or without an engine ---------------------------

int ZCMainWndServices::GetMixerParam(tqMixerNS::ZSMixerParam* param)
{
    return m_pLink->Get(param);
}
int ZCMainWndServices::SetMixerParam(tqMixerNS::ZSMixerParam* param)
{
    return m_pLink->Set(param);
}
int ZCMainWndServices::SendMixerCommand(tqMixerNS::ZSMixerCommand* command)
{
    // Commands go through the link's Set just as parameter writes do, and callers here read the
    // result the same way: 0 is success, anything else a failure.
    return m_pLink->Set(command);
}
int ZCMainWndServices::GetMixerControl(tqMixerNS::ZSMixerControl* control)
{
    return m_pLink->Get(control);
}
// The batch's layout belongs to the mixing views: it travels as the engine struct it begins with.
int ZCMainWndServices::GetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch)
{
    // reinterpret_cast does not adjust the address, so this holds only while the basic struct sits
    // at the very start of the batch.
    return m_pLink->Get(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(batch));
}
int ZCMainWndServices::GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record)
{
    return m_pLink->Get(record);
}
int ZCMainWndServices::SetMixerControl(tqMixerNS::ZSMixerControl* control)
{
    return m_pLink->Set(control);
}
int ZCMainWndServices::SetMixerAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch)
{
    return m_pLink->Set(reinterpret_cast<tqMixerNS::ZSMixerBasicStruct*>(batch));
}
int ZCMainWndServices::SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record)
{
    return m_pLink->Set(record);
}
int ZCMainWndServices::SendSurfaceEvent(ZSSurfaceEvent* event)
{
    return m_pLink->SendSurfaceEvent(event);
}
int ZCMainWndServices::SendSurfaceEventAsync(ZSSurfaceEvent* event)
{
    return m_pLink->SendSurfaceEventAsync(event);
}

// The getter interfaces the views and the user-key handler see name the same reads.
int ZCMainWndServices::GetControl(tqMixerNS::ZSMixerControl* control)
{
    return GetMixerControl(control);
}
int ZCMainWndServices::GetParam(tqMixerNS::ZSMixerParam* param)
{
    return GetMixerParam(param);
}
int ZCMainWndServices::GetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch)
{
    return GetMixerAssignments(batch);
}
int ZCMainWndServices::HelperGetCurrentChannelTrackID(tqMixerNS::ZSTrackID& track)
{
    return GetCurrentChannelTrackID(track);
}
int ZCMainWndServices::HelperPrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                                        const QString& placeholder)
{
    return PrepareScenesAllPagesMenus(menu, adder, disableWhenEmpty, placeholder);
}
int ZCMainWndServices::HelperGetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record)
{
    return GetMixerStruct(record);
}
int ZCMainWndServices::HelperSendInterMapSurfaceCommand(const ZSSurfaceCommand* command)
{
    return m_pLink->SendInterMapSurfaceCommand(command);
}
bool ZCMainWndServices::HelperHasTabPage(int view)
{
    return HasTabPage(view);
}

int ZCMainWndServices::OverviewSectionViewModeWasChanged(int section, int mode)
{
    // The mode travels as the view of a surface view ID, cut to 16 bits, with 0xFFFF in the
    // sub-view's place.
    return m_pLink->OverviewSectionViewModeWasChanged(section, ZSSurfaceViewID(static_cast<uint16_t>(mode), 0xFFFF));
}

int ZCMainWndServices::IOViewModeWasChanged(int mode)
{
    return m_pLink->IOViewModeWasChanged(mode);
}

int ZCMainWndServices::SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info)
{
    // The caller's record is changed on the way: its view ID is replaced by that of the PATCH
    // page, which is view 4. Without such a page the caller's own ID is sent. The answer is 0 in
    // every case, a null record included.
    if (!info)
        return 0;
    // The pairs are those of the PATCH tab's view.
    if (ZCGeneralTabPage* patch = FindGeneralTabPage(4))
        info->m_ControlID.m_ViewID = patch->GetViewID();
    m_pLink->SetCurrentMatrixViewAssignmentsInfo(info);
    return 0;
}

// ---- The application logic ----------------------------------------------------------------------

int ZCMainWndServices::GetCurrentMixerConfigIndex()
{
    return ZCNoAppLogic::ConfigOf(m_pLink->Logic()).GetCurrentMixerConfigIndex();
}

bool ZCMainWndServices::IsValidSlotForGivenVNDevice(int slot, const tqMixerNS::ZSVNDevice& device)
{
    // The logic takes a pointer to a non-const device. The cast bridges that, and it holds only as
    // long as the logic just reads the device.
    return m_pLink->Logic().IsValidSlotForGivenVNDevice(static_cast<ZEBankAssignment>(slot),
                                                        const_cast<tqMixerNS::ZSVNDevice*>(&device));
}

bool ZCMainWndServices::IsLocalDawFeatureSupported(uint32_t& first, uint32_t& second)
{
    return m_pLink->Logic().IsLocalDawFeatureSupported(first, second);
}

bool ZCMainWndServices::IsVNConfigWizardEnabled()
{
    return m_pLink->Logic().IsVNConfigWizardEnabled();
}
int ZCMainWndServices::CopyAssignments(unsigned int from, unsigned int to)
{
    return m_pLink->Logic().CopyAssignments(from, to);
}
bool ZCMainWndServices::IsPresetFilterSupported()
{
    return m_pLink->Logic().IsPresetFilterSupported();
}
int ZCMainWndServices::GetVNSBankDeviceLimit(uint32_t& limit)
{
    return m_pLink->Logic().GetVNSBankDeviceLimit(limit);
}

void ZCMainWndServices::PostSurfaceControlInfoEvent(const ZSSurfaceControlInfo& info)
{
    if (m_pRoad)
        m_pRoad->PostSurfaceControlInfo(info);
}

// ---- The hosting application ---------------------------------------------------------------------

void ZCMainWndServices::SetAppViewActive(bool active)
{
    m_Window.Host().SetAppViewActive(active);
}

int ZCMainWndServices::SetAppViewWindow(uint8_t mode, quint64 windowHandle)
{
    return m_Window.Host().SetAppViewWindow(mode, windowHandle);
}

void ZCMainWndServices::ActivateChannelTabView()
{
    // The channel page is looked up as view 2; when it is absent or not a general page, nothing
    // happens.
    if (ZCGeneralTabPage* page = FindGeneralTabPage(2))
        page->ActivateView();
}

void ZCMainWndServices::DeactivateChannelTabView()
{
    if (ZCGeneralTabPage* page = FindGeneralTabPage(2))
        page->DeactivateView();
}

// ---- Settings written as parameters --------------------------------------------------------------

namespace {
// Sends a setting as 1 or 0 in m_Value and returns the result of the write.
// SetShowMessageInPatchTab passes that result on; the other setters that use this return nothing.
int WriteFlag(ZCMainWndServices& services, int type, bool on)
{
    tqMixerNS::ZSMixerParam param(type);
    param.m_Value = on ? 1 : 0;
    return services.SetMixerParam(&param);
}
}  // namespace

void ZCMainWndServices::SetVerboseLogging(bool on)
{
    tqMixerNS::ZSMixerParamStr param(tqMixerNS::eMixerParamType_MixerSettingVerboseLogging);
    param.m_Value = on ? 1 : 0;
    // The log file's path comes from the application logic and goes along only when logging is
    // switched on. Switching off sends 0 and leaves the string as the record was constructed.
    if (on)
    {
        ZCFixedString<255> path;
        m_pLink->Logic().GetLogFilePathForHB(path);
        param.m_Str = path.c_str();
    }
    SetMixerParam(&param);
}

void ZCMainWndServices::SetEnableAutoWizard(bool on)
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingEnableAutoWizard, on);
}

void ZCMainWndServices::SetAutoLaunchOnStartUp(bool on)
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingAutoLaunchOnStartUp, on);
}

void ZCMainWndServices::SetAutoAssignDaw(bool on)
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingAutoAssignDaw, on);
}

void ZCMainWndServices::SetInpPbSyncToDaw(bool on)
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingInpPbSyncToDaw, on);
}

void ZCMainWndServices::DisableAutoWizardOnStartup()
{
    // This has two effects: the message helper is told to ignore the wizard, and the console's
    // setting is cleared through the same parameter that SetEnableAutoWizard(false) writes.
    Messages().IgnoreWizard();
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingEnableAutoWizard, false);
}

void ZCMainWndServices::DisableAutoAssignDawOnStartup()
{
    WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingAutoAssignDaw, false);
}

bool ZCMainWndServices::GetShowMessageInPatchTab()
{
    tqMixerNS::ZSMixerParam param(tqMixerNS::eMixerParamType_MixerSettingShowMessageInPatchTab);
    // The message is shown when in doubt: a failed read gives true, while after a successful read
    // only the value 1 does.
    return GetMixerParam(&param) != 0 || param.m_Value == 1;
}

int ZCMainWndServices::SetShowMessageInPatchTab(bool on)
{
    return WriteFlag(*this, tqMixerNS::eMixerParamType_MixerSettingShowMessageInPatchTab, on);
}

void ZCMainWndServices::GetTempo(double& tempo)
{
    tqMixerNS::ZSMixerParamDouble param(tqMixerNS::eMixerParamType_MixerSettingTempo);
    // On a failed read the tempo keeps the caller's value, so the caller has to initialise it
    // before the call.
    if (GetMixerParam(&param) == 0)
        tempo = param.m_DoubleValue;
}

void ZCMainWndServices::ShowOnScreenKeyboard()
{
    tqMixerNS::ZSMixerParam param(tqMixerNS::eMixerParamType_OnScreen_Keyboard);
    SetMixerParam(&param);
}

// ---- Product words and window state -------------------------------------------------------------

QString ZCMainWndServices::GetMixerLabel()
{
    IMixerGUIBuilder* builder = m_Window.GUIBuilder();
    return builder ? builder->GetMixerLabel() : QStringLiteral("Mixer");
}

QString ZCMainWndServices::GetSessionFileExtension()
{
    IMixerGUIBuilder* builder = m_Window.GUIBuilder();
    // Without a GUI builder the extension is qrv. GetSessionFileExtensions follows along, since it
    // wraps this answer in a list of one.
    return builder ? builder->GetSessionFileExtension() : QStringLiteral("qrv");
}

QStringList ZCMainWndServices::GetSessionFileExtensions()
{
    return QStringList{GetSessionFileExtension()};
}

QString ZCMainWndServices::GetProductDisplayName()
{
    return QString::fromStdString(g_ProductDisplayName);
}

std::string ZCMainWndServices::GetProductCode()
{
    // A code held in m_ProductCode wins. Otherwise the host is asked anew on each call, and its
    // answer is not kept here.
    if (!m_ProductCode.empty())
        return m_ProductCode;
    return m_Window.Host().GetProductCode();
}

bool ZCMainWndServices::IsFullScreen()
{
    return m_Window.IsFullScreenShown();
}

bool ZCMainWndServices::IsMainWindowVisible()
{
    return m_Window.IsWindowVisible();
}

void ZCMainWndServices::ShowMinimized()
{
    m_Window.Minimize();
}

// ---- Tab pages -----------------------------------------------------------------------------------

bool ZCMainWndServices::HasTabPage(int view)
{
    // The range is tested before the cast: 65536 cut to 16 bits would become 0 and match the page
    // of view 0.
    return view >= 0 && view <= 0xFFFF && m_Window.TabPages().count(static_cast<uint16_t>(view)) != 0;
}

int ZCMainWndServices::GetTabPageIndex(int view)
{
    if (!HasTabPage(view))
        return -1;
    // The answer is the page's position as the map is walked, not its view number: if the walk
    // gives views 0, 2 and 4, view 4 has index 2.
    int index = 0;
    for (const auto& entry : m_Window.TabPages())
    {
        if (entry.first == view)
            return index;
        ++index;
    }
    return -1;
}

bool ZCMainWndServices::IsTabPageShown(int view)
{
    if (!HasTabPage(view))
        return false;
    // at() throws for a key that is not there, which the HasTabPage test has ruled out. The stored
    // page pointer can still be null and is tested on its own.
    ZCMixerView* page = m_Window.TabPages().at(static_cast<uint16_t>(view));
    return page && page->IsShown();
}

ZCShowTab* ZCMainWndServices::GetShowTab()
{
    return dynamic_cast<ZCShowTab*>(m_Window.Page(ZEMainWndPage::Show));
}

ZCSetupTab* ZCMainWndServices::GetSetupTab()
{
    return dynamic_cast<ZCSetupTab*>(m_Window.Page(ZEMainWndPage::Setup));
}

IPatchTab* ZCMainWndServices::GetPatchTab()
{
    return dynamic_cast<IPatchTab*>(m_Window.Page(ZEMainWndPage::Patch));
}

ZSSurfaceViewID ZCMainWndServices::GetChannelTabViewID()
{
    auto* page = dynamic_cast<ZCGeneralTabPage*>(m_Window.Page(ZEMainWndPage::Channel));
    return page ? page->GetViewID() : ZSSurfaceViewID();
}

ZSSurfaceViewID ZCMainWndServices::GetSetupTabViewID()
{
    auto* page = dynamic_cast<ZCGeneralTabPage*>(m_Window.Page(ZEMainWndPage::Setup));
    return page ? page->GetViewID() : ZSSurfaceViewID();
}

void ZCMainWndServices::updateCPUUsage(int average, int peak)
{
    emit GetEvents().updateCPUUsage(static_cast<uint32_t>(average), static_cast<uint32_t>(peak));
}

void ZCMainWndServices::updateMEMUsage(int value)
{
    emit GetEvents().updateMEMUsage(static_cast<uint>(value));
}

void ZCMainWndServices::unlock()
{
    // The padlock is cleared before the signal goes out, so slots connected directly already find
    // it open. This method itself sends no lock request to the console; LockConsole does that.
    if (ITopBar* topBar = m_Window.TopBar())
        topBar->SetLockChecked(false);
    emit GetEvents().unlockRequested();
}

void ZCMainWndServices::EmitInitPatchScrolling()
{
    emit GetEvents().initPatchScrolling();
}

// ---- Channel presets -------------------------------------------------------------------------------

// The console saves the current channel's preset under the name it reports for it.
void ZCMainWndServices::SendPresetInfoCommand()
{
    auto info = std::make_unique<tqMixerNS::ZSMixerParamStr>(tqMixerNS::eMixerParamType_PresetsCurrentPresetInfo);
    const int read = GetMixerParam(info.get());
    if (read != 0)
    {
        ZLOG(6, "Get param failed for eMixerParamType_PresetsCurrentPresetInfo: " << read);
        return;
    }
    auto command = std::make_unique<tqMixerNS::ZSMixerPresetNameCommand>(tqMixerNS::eMixerCommandType_PresetInfo);
    // The length leaves the last byte of the field unwritten: a field of 128 bytes would take at
    // most 127 bytes of text, and a longer name is cut.
    const std::size_t length = std::min<std::size_t>(std::strlen(info->m_Str.c_str()), sizeof command->m_Name - 1);
    std::memcpy(command->m_Name, info->m_Str.c_str(), length);
    if (SendMixerCommand(command.get()) != 0)
        ZLOG(6, "SendMixerCommand failed for eMixerCommandType_PresetInfo");
}

// With parameter filters the filter dialog of the channel preset menu pastes; the answer then says
// only that the filters are supported.
int ZCMainWndServices::PastePreset(int, int, int)
{
    // The support test comes first, so 1 is returned before any command is made. Without filters
    // the paste command goes out, and the answer is 0 once it is accepted or the failed send's own
    // result.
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
int ZCMainWndServices::SendPresetsCommand()
{
    tqMixerNS::ZSMixerCommand command(tqMixerNS::eMixerCommandType_Presets);
    return SendMixerCommand(&command);
}

void ZCMainWndServices::PrepareChannelPresetMenu(QMenu* menu, int argument)
{
    if (IChannelPresetMenu* presets = m_Window.ChannelPresetMenu())
        presets->PrepareChannelPresetMenu(menu, argument);
}
void ZCMainWndServices::PrepareSessionMenu(QMenu* menu, int argument)
{
    if (IChannelPresetMenu* presets = m_Window.ChannelPresetMenu())
        presets->PrepareSessionMenu(menu, argument);
}
void ZCMainWndServices::PrepareChannelSceneMenu(QMenu* menu, int argument)
{
    if (IChannelPresetMenu* presets = m_Window.ChannelPresetMenu())
        presets->PrepareChannelSceneMenu(menu, argument);
}

// ---- Window state ----------------------------------------------------------------------------------

// Nothing in this program makes a tray icon (the desktop has no tray it could rely on).
void ZCMainWndServices::UpdateSystemTrayIcon(int) {}
void ZCMainWndServices::UpdateCurrentChannelName(const QString& name)
{
    // The pages call this with no name as they show, which names no channel: the name shown stays
    // the one the console last reported (which may itself be empty).
    if (name.isEmpty())
        return;
    emit GetEvents().currentChannelNameChanged(name);
}

// The SETUP page's inventory is busy while a firmware update it started runs on the console: the
// update's dialog holds its device and buttons until the console reports the end.
bool ZCMainWndServices::IsSetupPageBusy()
{
    // Busy needs three things: the SETUP page, its inventory tab, and a firmware dialog that
    // reports an update in progress. The cast of an empty dialog pointer gives null, so having no
    // dialog means not busy.
    ZCSetupTab* setup = GetSetupTab();
    if (!setup || !setup->GetSystemInventoryTab())
        return false;
    const auto* dialog = dynamic_cast<const ZCFWUpdateDlgBase*>(m_pFWUpdateDlg.get());
    return dialog && dialog->IsUpdateInProgress();
}

// Both mixer views leave their custom layers.
ZTErr ZCMainWndServices::ClearAllCustomLayers()
{
    constexpr uint16_t kClearLayersId = 4;
    constexpr uint16_t kMixer1 = 0;
    constexpr uint16_t kMixer2 = 1;
    for (uint16_t view : {kMixer1, kMixer2})
    {
        // Each view gets a fresh event, so nothing from the first send carries over into the
        // second. The results of the two sends are not passed on: the answer is 0 whatever they
        // return.
        ZSSurfaceEvent event;
        event.m_ControlID.m_ViewID.m_View = view;
        event.m_ControlID.m_ViewID.m_SubView = 0;
        event.m_ControlID.m_Path[0] = kClearLayersId;
        event.m_ValueType = tqMixerNS::eSurfaceValue_ClearLayers;
        event.m_Value = 0.0;
        SendSurfaceEvent(&event);
    }
    return 0;
}

ZCMainWndEvents& ZCMainWndServices::GetEvents() const
{
    return m_Window.GetEvents();
}

// This and the short methods after it turn a call into the signal of the same name on the window's
// events object, so the views need to connect only there.
void ZCMainWndServices::showTabPageRequested(int32_t view)
{
    emit GetEvents().showTabPageRequested(view);
}
void ZCMainWndServices::presetDirty()
{
    emit GetEvents().presetDirty();
}
void ZCMainWndServices::changeCurrentTab(int tab)
{
    emit GetEvents().changeCurrentTab(tab);
}
void ZCMainWndServices::changeCurrentSubView(uint16_t subView)
{
    emit GetEvents().changeCurrentSubView(subView);
}
void ZCMainWndServices::audioDropCount()
{
    emit GetEvents().audioDropCount();
}
void ZCMainWndServices::storeNewScene()
{
    emit GetEvents().storeNewScene();
}
void ZCMainWndServices::routeAllRacks()
{
    emit GetEvents().routeAllRacks();
}
void ZCMainWndServices::clearRecallSafe()
{
    emit GetEvents().clearRecallSafe();
}

// ---- Lock ---------------------------------------------------------------------------------------
// The engine keeps the password and checks the unlock request's text; this only asks for it
// (zclockpassword.h) and never compares or keeps it.

int ZCMainWndServices::LockConsole(bool lock)
{
    // Locking, and unlocking without a password, go straight to SendLockRequest with an empty
    // text. Unlocking asks for the password when one is enabled, and also when the options cannot
    // be read, so a failed read does not skip the question.
    if (!lock)
    {
        tqMixerNS::ZSMixerParamLockOptions options;
        if (GetMixerParam(&options) != 0 || options.m_PasswordEnabled != 0)
        {
            m_Window.ShowTab(0);
            // The press turned the padlock open, but the console stays locked until it accepts the
            // password: the padlock shows that while the password is asked for.
            if (ITopBar* topBar = m_Window.TopBar())
                topBar->SetLockChecked(true);
            return tqMixerAppUtils::UnlockWithPassword(*this, this);
        }
    }
    return tqMixerAppUtils::SendLockRequest(*this, lock, QString());
}

// ---- Tempo --------------------------------------------------------------------------------------

namespace {
constexpr uint16_t kRackView = 9;

// Seconds of a monotonic clock, in whole milliseconds.
double MonotonicSeconds()
{
    // The steady clock does not jump when the system time is set, which would distort the gaps
    // between taps. The duration cast drops what is below a millisecond: 1234.9 ms becomes 1.234
    // s.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<double>(ms.count()) / 1000.0;
}
}  // namespace

int ZCMainWndServices::SendRackEvent(uint16_t control, uint16_t what, uint16_t which, double value)
{
    // Places an event does not use are filled with kRackEventEmpty and not with 0, because 0 is a
    // real value here: SendTempoTap passes it as the third path element.
    ZSSurfaceEvent event;
    event.m_ControlID.m_ViewID.m_View = kRackView;
    event.m_ControlID.m_ViewID.m_SubView = ZCMainWndServices::kRackEventEmpty;
    event.m_ControlID.m_Path[0] = control;
    event.m_ControlID.m_Path[1] = ZCMainWndServices::kRackEventEmpty;
    event.m_ControlID.m_Path[2] = what;
    event.m_ControlID.m_Path[3] = which;
    event.m_ControlID.m_Path[4] = ZCMainWndServices::kRackEventEmpty;
    event.m_ValueType = ZCMainWndServices::kRackEventEmpty;
    event.m_Value = value;
    return SendSurfaceEvent(&event);
}

void ZCMainWndServices::SendTempoTap()
{
    SendRackEvent(kRackTempoControl, 0, ZCMainWndServices::kRackEventEmpty, 1.0);  // id3 0: the tap flash
}

int ZCMainWndServices::TapTempo()
{
    ZSTapTempo& tap = m_TapTempo;
    // A clock set in m_TapClock replaces the monotonic one. It must answer in seconds, since the
    // gap is compared with m_LongestGapSeconds.
    const double now = m_TapClock ? m_TapClock() : MonotonicSeconds();
    const double gap = now - tap.m_LastTap;
    if (gap > tap.m_LongestGapSeconds)
    {
        // A pause: this tap starts a new measure.
        tap.m_TapCount = 1;
        tap.m_IntervalSum = 0.0;
    }
    else
    {
        // Sum and count grow together, so after n taps of a measure the sum holds n - 1 gaps; the
        // first tap contributes none.
        tap.m_IntervalSum += gap;
        ++tap.m_TapCount;
    }
    // This is set for both branches: the next gap is measured from this tap even when it has just
    // begun a new measure.
    tap.m_LastTap = now;
    int result = 0;
    // Taps at 0.0, 0.5 and 1.0 s give a count of 3 and a sum of 1.0, so the tempo is (3 - 1) / 1.0
    // * 60 = 120 beats per minute. Averaging over the measure evens out a single uneven tap. Below
    // m_MinTaps no tempo is written and the result stays 0.
    if (tap.m_TapCount >= tap.m_MinTaps)
    {
        // Taps within one millisecond are as fast as taps can count: the maximum.
        double tempo = tap.m_IntervalSum > 0.0 ? (tap.m_TapCount - 1) / tap.m_IntervalSum * 60.0 : tap.m_Max;
        // Adding 0.5 before the cut rounds to the nearest step. With a step of 0.5, a tempo of
        // 120.3 gives 240.6, then 241.1, cut to 241, which is 120.5. A step of 0 leaves the tempo
        // unrounded.
        if (tap.m_Step > 0.0)
            tempo = std::trunc(tempo / tap.m_Step + 0.5) * tap.m_Step;
        tqMixerNS::ZSMixerParamDouble param(tqMixerNS::eMixerParamType_MixerSettingTempo);
        // The limits are applied after the rounding, so a value that rounding carries past the
        // range still ends at m_Min or m_Max, even when these are not multiples of the step.
        param.m_DoubleValue = tempo < tap.m_Min ? tap.m_Min : std::min(tempo, tap.m_Max);
        result = SetMixerParam(&param);
    }
    // The flash goes out for every tap, the first of a measure included, and its own result does
    // not change the one returned.
    SendTempoTap();
    return result;
}

bool ZCMainWndServices::IsDisplayingMTC()
{
    return m_pRoad != nullptr && m_pRoad->IsDisplayingMTC();
}

// ---- Messages -----------------------------------------------------------------------------------

void ZCMainWndServices::DisplaySystemMessageAsync(const QString& title, const QString& text,
                                                  std::function<void()> callback, int trayIconKind, int displayMs)
{
    if (text.isEmpty())
        ZLOG(4, "Notification message cannot be empty");
    // The member gets a copy, and the parameter itself is what runs below. If the callback leads
    // to another system message, that call replaces the member while the function running here
    // stays intact.
    m_MessageClickedCallback = callback;
    // No tray icon exists here, so no click on a tray message could ever run the callback: it runs
    // now, on the GUI thread the message was delivered on, and the question it asks is answered.
    ZLOG(3, "system message \"" << title.toUtf8().constData() << "\" (tray icon " << trayIconKind << ", " << displayMs
                                << " ms) shown without a tray");
    if (callback)
        callback();
}

QString ZCMainWndServices::GetSystemMessageText(int code)
{
    // A null text from ErrorEventText becomes a null QString, for which isEmpty() is true, so
    // callers can test for a code without a message.
    const char* text = ErrorEventText(code);
    return text ? QString::fromUtf8(text) : QString();
}

void ZCMainWndServices::HideProgressDlg()
{
    Messages().HideProgressDlg();
}
