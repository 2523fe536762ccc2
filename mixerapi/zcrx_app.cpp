// The application endpoint: the process-wide engine link, the application-logic queries through
// the application communicator, and the view actions that become queued surface events.
#include "zcrx_app.h"

#include <new>

#include "utils/zlog.h"
#include "zcnoapplogic.h"
#include "zcsurfacedriverlib.h"
#include "zssurfaceapprecords.h"
#include "zssurfaceevent.h"
#include "zssurfaceids.h"

// Every call hands out one reference that the caller gives back with Release. Two calls leave the
// count at 2, and the second Release deletes the instance.
ZCRx_App* ZCRx_App::GetInstance()
{
    if (g_pRx_App != nullptr)
    {
        g_pRx_App->AddRef();
        return g_pRx_App;
    }
    // The base constructor already sets the count to 1, so an AddRef here would leave a reference
    // that nobody releases.
    g_pRx_App = new ZCRx_App();
    return g_pRx_App;
}

// Reached through the last Release. A later GetInstance then creates a new instance, which has no
// communicator until Initialize binds one.
ZCRx_App::~ZCRx_App()
{
    // The library's variable holds no reference; it must not keep naming a deleted instance.
    if (g_pRx_App == this)
        g_pRx_App = nullptr;
}

void ZCRx_App::SetNotificationClient(ZCTx_App_Interface* client)
{
    ZCAppNotificationClient_SetNotificationClient(client);
}

int ZCRx_App::GetMixerAppInitInfo(const ZCFixedString<127>& productCode, ZSMixerAppInitInfo& info)
{
    return tqFactory_CreateMixerAppInitInfo(productCode, info);
}

ZCAppLogic& ZCRx_App::AppLogic() const
{
    // The cast gives null both for an unbound link and for a communicator of another kind, so both
    // cases end at the logic that answers "no". The lookup is repeated on each call, so a newly
    // bound communicator takes effect at once.
    auto* app = dynamic_cast<ZCCommunicator_App*>(m_pCommunicator);
    return ZCNoAppLogic::Or(app != nullptr ? app->GetAppLogic() : nullptr);
}

int ZCRx_App::PerformStartup(bool uncleanShutdown, std::string text)
{
    return AppLogic().PerformStartup(uncleanShutdown, std::move(text));
}

int ZCRx_App::LoadConfigByType(unsigned short type)
{
    ZCAppLogic& logic = AppLogic();
    // Also true when the communicator is there but has no logic. The test is needed because the
    // result of the load below is not passed on: 0 means the logic was asked, not that the load
    // succeeded.
    if (ZCNoAppLogic::IsNone(logic))
        return kErrNoAppCommunicator;
    logic.LoadConfigByType(type);
    return 0;
}

bool ZCRx_App::IsSystrayIconEnabled()
{
    return AppLogic().IsSystrayIconEnabled();
}
bool ZCRx_App::IsVNConfigWizardEnabled()
{
    return AppLogic().IsVNConfigWizardEnabled();
}
bool ZCRx_App::IsMinimizeToSysTrayAtStartupEnabled()
{
    return AppLogic().IsMinimizeToSysTrayAtStartupEnabled();
}
bool ZCRx_App::ShouldMixerTabChangeWithVNStatus()
{
    return AppLogic().ShouldMixerTabChangeWithVNStatus();
}
bool ZCRx_App::ShouldSaveBeforeExit()
{
    return AppLogic().ShouldSaveBeforeExit();
}
bool ZCRx_App::IsValidSlotForGivenVNDevice(ZEBankAssignment slot, tqMixerNS::ZSVNDevice* device)
{
    return AppLogic().IsValidSlotForGivenVNDevice(slot, device);
}
int ZCRx_App::HandleVNInventoryChangedInAppLogic()
{
    return AppLogic().HandleVNInventoryChangedInAppLogic();
}
int ZCRx_App::HandleSRModeChange(int mode)
{
    return AppLogic().HandleSRModeChange(mode);
}
int ZCRx_App::OnLoadSessionStatus(int status)
{
    return AppLogic().OnLoadSessionStatus(status);
}
bool ZCRx_App::IsNeedToHideOnCloseEvent()
{
    return AppLogic().IsNeedToHideOnCloseEvent();
}
bool ZCRx_App::IsNeedToHideDockIcon()
{
    return AppLogic().IsNeedToHideDockIcon();
}
bool ZCRx_App::IsLocalDawFeatureSupported(unsigned int& first, unsigned int& second)
{
    // Without application logic both references are left as they were, so the caller should set
    // them beforehand.
    return AppLogic().IsLocalDawFeatureSupported(first, second);
}
int ZCRx_App::CopyAssignments(unsigned int from, unsigned int to)
{
    return AppLogic().CopyAssignments(from, to);
}
bool ZCRx_App::IsAutoPatchSupported()
{
    return AppLogic().IsAutoPatchSupported();
}
int ZCRx_App::GetVNSBankDeviceLimit(unsigned int& limit)
{
    // The limit is written only by real application logic; on -7 it still holds the caller's
    // value.
    return AppLogic().GetVNSBankDeviceLimit(limit);
}
bool ZCRx_App::IsPresetFilterSupported()
{
    return AppLogic().IsPresetFilterSupported();
}
bool ZCRx_App::IsMenuSupremeSupported()
{
    return AppLogic().IsMenuSupremeSupported();
}

bool ZCRx_App::DoesPreferencesFileExist()
{
    // Gives a defined answer even if the logic leaves the flag unwritten.
    bool exists = false;
    AppLogic().DoesPreferencesFileExist(exists);
    return exists;
}

unsigned short ZCRx_App::GetCurrentMixerConfigIndex()
{
    // Falls back twice, for missing logic and for logic without a configuration object. Both give
    // 0, which cannot be told apart from a real index 0.
    return ZCNoAppLogic::ConfigOf(AppLogic()).GetCurrentMixerConfigIndex();
}

unsigned short ZCRx_App::GetMixerConfigTypeByInChannels(unsigned int channels)
{
    return ZCNoAppLogic::ConfigOf(AppLogic()).GetMixerConfigTypeByInChannels(channels);
}

void ZCRx_App::GetLogFilePathForHB(ZCFixedString<255>& path)
{
    AppLogic().GetLogFilePathForHB(path);
}

// ---- view actions ----

int ZCRx_App::QueueViewEvent(uint16_t view, uint16_t subView, const uint16_t (&path)[5], uint16_t valueType,
                             double value)
{
    if (m_pAllocator == nullptr)
        return kErrNoEngineLink;
    // The event must live in allocator memory, because the queue side frees it through the same
    // allocator after sending.
    void* block = m_pAllocator->Allocate(sizeof(ZSSurfaceEvent));
    if (block == nullptr)
    {
        ZLOG(6, "allocator refused a view event");
        return kErrNoEngineLink;
    }
    // The constructor fills the fields not set below. This event is later freed without a
    // destructor call, so the path suits only events that own no members.
    ZSSurfaceEvent* event = new (block) ZSSurfaceEvent();
    event->m_ControlID.m_ViewID.m_View = view;
    event->m_ControlID.m_ViewID.m_SubView = subView;
    // The source array has five entries, so kPathLength must not exceed 5.
    for (int i = 0; i < ZSSurfaceControlID::kPathLength; ++i)
        event->m_ControlID.m_Path[i] = path[i];
    event->m_ValueType = valueType;
    event->m_Value = value;
    // Ownership passes on here and the event must not be used afterwards. The 0 below is returned
    // even when a missing pusher causes the event to be dropped.
    RunSendEventFromSurfaceToSurfaceDriver(event);
    return 0;
}

int ZCRx_App::IOViewModeWasChanged(ZESurfaceSubview_IO mode)
{
    // The unsigned cast turns -1 into 4294967295, so one comparison rejects negative modes as well
    // as those above 9.
    if (static_cast<uint32_t>(mode) > 9)
        return kErrOutOfRange;
    const uint16_t path[5] = {8, 0, kEmpty16, kEmpty16, kEmpty16};
    // The mode travels twice: mode 6 gives sub view 6 and value 6.0.
    return QueueViewEvent(4, static_cast<uint16_t>(mode), path, kEmpty16, static_cast<double>(mode));
}

void ZCRx_App::IOViewButtonWasClicked(ZEStripTypes_Controls stripType, unsigned int button)
{
    const uint16_t path[5] = {0, 1, static_cast<uint16_t>(stripType), 0, 0};
    // The method returns nothing, so a refused allocation shows up only in the log and a missing
    // allocator not at all.
    QueueViewEvent(4, kEmpty16, path, 5, static_cast<double>(button));
}

void ZCRx_App::IOViewScrollWasChanged(ZEStripTypes_Controls stripType, double position)
{
    const uint16_t path[5] = {0, 1, static_cast<uint16_t>(stripType), 0, 0};
    // The path is the same as for a button click; value type 2 instead of 5 is what tells a scroll
    // from a click.
    QueueViewEvent(4, kEmpty16, path, 2, position);
}

int ZCRx_App::OverviewViewModeWasChanged(ZEOvvTracksPage page)
{
    if (static_cast<uint32_t>(page) > 9)
        return kErrOutOfRange;
    // Page 3 gives the path 8, 0, 3, 0xFFFF, 0xFFFF and sub view 3; the value stays 0.0.
    const uint16_t path[5] = {8, 0, static_cast<uint16_t>(page), kEmpty16, kEmpty16};
    return QueueViewEvent(0, static_cast<uint16_t>(page), path, kEmpty16, 0.0);
}

int ZCRx_App::OverviewSectionViewModeWasChanged(ZEOvvSec section, const ZSSurfaceViewID& viewID)
{
    if (static_cast<uint32_t>(section) > 8)
        return kErrOutOfRange;
    // The 2 in second place separates a section change from a page change, which has 0 there. The
    // view comes from the caller, since a section is not tied to one view here.
    const uint16_t path[5] = {8, 2, static_cast<uint16_t>(section), kEmpty16, kEmpty16};
    return QueueViewEvent(viewID.m_View, viewID.m_SubView, path, kEmpty16, 0.0);
}

int ZCRx_App::SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info)
{
    // Tested before the allocator, so a null argument gives -1 even on an unbound link.
    if (info == nullptr)
        return -1;
    if (m_pAllocator == nullptr)
        return kErrNoEngineLink;
    static_assert(sizeof(ZSSurfaceAssignmentEvent_App) == 96, "the assignment event is 96 bytes");
    void* block = m_pAllocator->Allocate(sizeof(ZSSurfaceAssignmentEvent_App));
    if (block == nullptr)
    {
        ZLOG(6, "allocator refused an assignment event");
        return kErrNoEngineLink;
    }
    auto* event = new (block) ZSSurfaceAssignmentEvent_App();
    // Only the view, the sub view and the pairs are taken from info; the rest of the event keeps
    // what its constructor set.
    event->m_ControlID.m_ViewID.m_View = info->m_ControlID.m_ViewID.m_View;
    event->m_ControlID.m_ViewID.m_SubView = info->m_ControlID.m_ViewID.m_SubView;
    event->m_Pairs = info->m_Pairs;
    // The event owns its list: it is destroyed in place once sent (or dropped).
    QueueEventForSurfaceDriver(event, true);
    return 0;
}
