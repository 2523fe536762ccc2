// The notification road: the engine-thread halves (check, copy, hand over), the two hand-overs,
// the bounded view-change wait, and the GUI-thread halves that reach the main window, its top bar
// and its pages. The parameter rows are in zcparamroadtable.cpp.
#include "zcnotificationroad.h"

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <memory>

#include "itopbar.h"
#include "utils/zlog.h"
#include "zcguicustomevent.h"
#include "zcmainwndinventory.h"
#include "zcmainwndmessages.h"
#include "zcmainwnduserkeys.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerview.h"
#include "zcparamroadtable.h"
#include "zcsessionhelpers.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;
using namespace tqTarnoV12_3_0_112;

namespace
{
constexpr uint32_t kAny = 0xFFFFFFFFu;  // -1 in a section control id
constexpr int32_t kTrackTypeLimit = 24;
constexpr int kSectionPlugin = 4;
constexpr int kSectionChannelName = 8;
constexpr int kSectionTalkback = 14;
constexpr int kSectionChannelSelect = 18;
constexpr uint16_t kPatchView = 4;
constexpr uint16_t kMenuInfoType = 12;

// The requests a surface makes through the notification interface.
enum ZESurfaceRequest : int
{
    eRequestNextScene,
    eRequestPreviousScene,
    eRequestOpenSceneSubmenu,
    eRequestRecallSelectedScene,
    eRequestStoreNewScene,
    eRequestToggleLock,
    eRequestAssignUserKey,
    eRequestShowChannelTab,
    eRequestUserKeyPressed,
    eRequestUserKeyReleased,
    eRequestCount,
    // Answered by the road itself, not by the window's table.
    eRequestFinishViewChange = eRequestCount
};

ZTSectionControlKey KeyOf(const ZSMixerControl& control)
{
    const ZSControlID& ref = control.m_ControlRef;
    return {static_cast<uint32_t>(ref.m_Section), static_cast<uint32_t>(ref.m_Element),
            static_cast<uint32_t>(ref.m_SubElement), static_cast<uint32_t>(ref.m_Param)};
}

// The record kind a road reads, or null with a level-6 line: the copy that crossed has its sender's
// own kind and size, and a shorter record than the road reads would be read past its end.
template <class T>
const T* RecordOfKind(const ZSSurfaceControlInfo& info, const char* what)
{
    const auto* record = dynamic_cast<const T*>(&info);
    if (!record)
        ZLOG(6, what << " in a record of " << info.m_Size << " bytes of another kind ignored");
    return record;
}

QString BoundedLatin1(const char* text, std::size_t capacity)
{
    return QString::fromLatin1(text, static_cast<int>(strnlen(text, capacity)));
}

// The section controls the window acts on itself, on the GUI thread, with the control's copy.
struct ZSSectionControlRow
{
    ZTSectionControlKey m_Key;
    void (*m_Act)(ZCMixerAppMainWnd& wnd, uint16_t view, const ZSMixerControl& control);
};

const ZSSectionControlRow kSectionControlRows[] = {
    // The current channel's preset name changed: the window shows the name the engine has now.
    {{kSectionChannelName, kAny, kAny, kAny},
     [](ZCMixerAppMainWnd& wnd, uint16_t view, const ZSMixerControl& control) {
         const ZSControlID& ref = control.m_ControlRef;
         if (view > 4 || view == 3 || control.m_ControlType != 0 || (control.m_ValueSelector & 1) != 0 ||
             ref.m_TrackType != 9 || ref.m_TrackIndex != 0)
             return;
         wnd.ShowCurrentPresetName();
     }},
    {{kSectionTalkback, kAny, kAny, 0},
     [](ZCMixerAppMainWnd& wnd, uint16_t, const ZSMixerControl& control) {
         emit wnd.talkStatusChanged(control.m_Value != 0.0);
     }},
};

const ZSSectionControlRow* FindSectionControlRow(const ZTSectionControlKey& key)
{
    for (const ZSSectionControlRow& row : kSectionControlRows)
        if (row.m_Key == key)
            return &row;
    return nullptr;
}
}  // namespace

ZCNotificationRoad::ZCNotificationRoad(ZCMixerAppMainWnd& wnd)
    : m_Wnd(wnd), m_GUIThread(tqThread::GetCurrentThreadRef())
{
    // The error-event text travels in a queued signal of the window.
    qRegisterMetaType<char*>("char*");
}

ZCNotificationRoad::~ZCNotificationRoad() = default;

bool ZCNotificationRoad::HasSectionControlHandler(const ZTSectionControlKey& key) const
{
    return FindSectionControlRow(key) != nullptr;
}

bool ZCNotificationRoad::IsOnGUIThread() const
{
    return tqThread::GetCurrentThreadRef() == m_GUIThread;
}

// ---- The two hand-overs (any thread) ---------------------------------------------------------------

void ZCNotificationRoad::Post(ZCGUICustomEvent* event)
{
    QCoreApplication::postEvent(this, event);
}

void ZCNotificationRoad::Coalesce(int slot, ZCGUICustomEvent* event)
{
    std::unique_ptr<ZCGUICustomEvent> newest(event);
    {
        std::lock_guard<std::mutex> lock(m_CoalesceMutex);
        std::unique_ptr<ZCGUICustomEvent>& waiting = m_Coalesced[slot];
        const bool scheduled = waiting != nullptr;
        waiting = std::move(newest);
        if (scheduled)
            return;
    }
    Post(new ZCGUICustomEvent(ZCGUICustomEvent::eKindCoalescedSlot, slot, ZCGUICustomEvent::eTypeMixerStruct));
}

// ---- Engine-thread halves ----------------------------------------------------------------------------

int ZCNotificationRoad::NotifySurface(const ZSNotificationWrapper* notification)
{
    if (!notification || !notification->m_pPayload)
        return 0;
    if (notification->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
        return NotifySurfaceControlInfo(static_cast<const ZSSurfaceControlInfo*>(notification->m_pPayload));
    const auto* record = static_cast<const ZSMixerBasicStruct*>(notification->m_pPayload);
    switch (record->m_Kind)
    {
    case eMixerStructKind_Control:
        return NotifyMixerControl(static_cast<const ZSMixerControl*>(record));
    case eMixerStructKind_Param:
        return NotifyMixerParam(static_cast<const ZSMixerParam*>(record));
    case eMixerStructKind_Message:
        return NotifyMixerMessage(record);
    default:
    {
        // The engine's firmware status: its progress crosses to the firmware dialog as a signal.
        int progress = 0;
        QString text;
        if (ZCMainWndInventory::ReadFirmwareStatus(*record, progress, text) == 0)
            emit m_Wnd.FWUpgradeStatus(progress, text);
        return 0;
    }
    }
}

int ZCNotificationRoad::NotifyMixerControl(const ZSMixerControl* control)
{
    if (!control)
    {
        ZLOG(6, "Bad input: pMixerControl == 0");
        return -1;
    }
    // Control types 14 and 15 never reach the views.
    if (control->m_ControlType == 14 || control->m_ControlType == 15)
        return 0;
    if (control->m_ControlRef.m_TrackType >= kTrackTypeLimit)
    {
        ZLOG(6, "Illegal trackID");
        return -1;
    }
    auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindEngineStruct, -1, ZCGUICustomEvent::eTypeMixerStruct);
    if (event->SetMixerBasicStruct(*control) != 0)
    {
        delete event;
        return -1;
    }
    Post(event);
    return 0;
}

int ZCNotificationRoad::NotifyMixerParam(const ZSMixerParam* param)
{
    if (!param)
    {
        ZLOG(6, "Param is 0");
        return 0;
    }
    const ZSParamRoadRow* row = FindParamRoadRow(param->m_Type);
    if (!row)
        return 0;
    // The time-code display switch is kept here, on the engine's thread, so that a time code is
    // admitted or dropped in the engine's own order; the reset travels in the time code's slot so
    // that no older time code can follow it.
    if (param->m_Type == eMixerParamType_MIDITimeCode && !m_bMTCDisplay)
        return 0;
    if (param->m_Type == eMixerParamType_MIDITimeCodeSetting)
    {
        m_bMTCDisplay = param->m_Value != 0;
        if (m_bMTCDisplay)
        {
            auto* reset = new ZCGUICustomEvent(ZCGUICustomEvent::eKindEngineStruct, -1, ZCGUICustomEvent::eTypeMixerStruct);
            reset->SetMixerBasicStruct(ZSMixerParamMIDITimeCode());
            Coalesce(eMixerParamType_MIDITimeCode, reset);
        }
    }
    auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindEngineStruct, -1, ZCGUICustomEvent::eTypeMixerStruct);
    if (event->SetMixerBasicStruct(*param) != 0)
    {
        delete event;
        return 0;
    }
    if (row->m_HandOver == eCoalesce)
        Coalesce(param->m_Type, event);
    else
        Post(event);
    return 0;
}

int ZCNotificationRoad::NotifyMixerMessage(const ZSMixerBasicStruct* message)
{
    // The output-reassignment question is answered in the engine's own record, so this thread
    // waits for the user (bounded); every other message crosses as a copy.
    const auto* msg = static_cast<const ZSMixerMsg*>(message);
    if (msg->m_MsgKind == ZCMainWndMessages::eKindOutputReassignment)
    {
        auto* question = const_cast<ZSMixerMsg*>(msg);
        if (m_bClosing)
            question->m_MsgValue = 0;
        else
            m_Wnd.Messages().AskOutputReassignment(*question);
        return 0;
    }
    auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindEngineStruct, -1, ZCGUICustomEvent::eTypeMixerStruct);
    if (event->SetMixerBasicStruct(*message) != 0)
    {
        delete event;
        return 0;
    }
    Post(event);
    return 0;
}

int ZCNotificationRoad::NotifySurfaceControlInfo(const ZSSurfaceControlInfo* info)
{
    if (!info)
    {
        ZLOG(4, "pSurfaceCInfo NULL in NotifySurface_SurfaceControlInfo");
        return 0;
    }
    const uint16_t view = info->m_ControlID.m_ViewID.m_View;
    const uint16_t* path = info->m_ControlID.m_Path;
    if (view >= kTabSlots)
    {
        ZLOG(6, "Illegal view ID");
        return 0;
    }
    if (view == 8)
    {
        const auto* floating = RecordOfKind<ZSFloatingWindowsSurfaceControlInfo>(*info, "Floating window command");
        return floating ? NotifyFloatingWindows(floating) : 0;
    }
    if (view == 10)
    {
        // The overview's informations reach MIXER1 on this thread; the page hands them to its
        // module here and moves what touches a widget to the GUI thread itself.
        if (ZCMixerView* page = m_pOverviewPage.load())
            page->NotifyView_SurfaceCInfo(info, 0);
        return 0;
    }
    if (view != 7 && view != 9 && view != 10 && path[0] == 0 && path[1] == 4 && info->m_InfoType != kMenuInfoType &&
        !(view == 6 && info->m_ControlID.m_ViewID.m_SubView == 1))
    {
        // The engine has finished its side of a view change and waits until the GUI has too. The
        // wait blocks the calling thread, so the GUI thread itself must never ask for it.
        if (IsOnGUIThread())
        {
            ZLOG(4, "blocking connection, guaranteed deadlock if we're on main thread");
            return 0;
        }
        if (!m_bClosing)
            WaitForViewChange(view);
        return 0;
    }
    auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindSurfaceControlInfo, -1,
                                       ZCGUICustomEvent::eTypeSurfaceInfoForView);
    event->SetSurfaceControlInfo(*info);
    Post(event);
    return 0;
}

int ZCNotificationRoad::NotifyFloatingWindows(const ZSFloatingWindowsSurfaceControlInfo* info)
{
    static const int kKinds[] = {
        ZCGUICustomEvent::eKindResizeFloatingWindow,       ZCGUICustomEvent::eKindFocusFloatingWindow,
        ZCGUICustomEvent::eKindFloatingWindowBypass,       ZCGUICustomEvent::eKindFloatingWindowSlotID,
        ZCGUICustomEvent::eKindFloatingWindowChannelTitle, ZCGUICustomEvent::eKindShowFloatingWindow,
        ZCGUICustomEvent::eKindOpenFloatingWindow,         ZCGUICustomEvent::eKindCloseFloatingWindow,
        ZCGUICustomEvent::eKindFloatingWindowPluginTitle,
    };
    const uint16_t stripType = info->m_ControlID.m_Path[0];
    if (stripType >= 3)
    {
        ZLOG(6, "Unknown Floating Windows StripType");
        return -19;
    }
    if (stripType != 2)
    {
        ZLOG(6, "Floating Windows StripType not implemented yet.");
        return -25;
    }
    const uint16_t command = info->m_ControlID.m_Path[1];
    if (command >= sizeof kKinds / sizeof kKinds[0])
    {
        ZLOG(6, "Unknown Floating Windows command");
        return -19;
    }
    // Every command, the bypass state and slot id included, acts on the windows on the GUI thread.
    auto* event = new ZCGUICustomEvent(kKinds[command], -1, ZCGUICustomEvent::eTypeCommandForMainWindow);
    event->SetSurfaceControlInfo(*info);
    Post(event);
    return 0;
}

void ZCNotificationRoad::PostSurfaceControlInfo(const ZSSurfaceControlInfo& info)
{
    auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindSurfaceControlInfo, -1,
                                       ZCGUICustomEvent::eTypeCommandForMainWindow);
    event->SetSurfaceControlInfo(info);
    Post(event);
}

void ZCNotificationRoad::WaitForViewChange(uint16_t view)
{
    // Bounded: a GUI thread held by a modal dialog, or a window going away (the posted request is
    // then dropped with it), never holds the engine's thread for ever. The change finishes for a
    // page that is shown; an answer for any other view only releases the engine. The ticket is
    // posted as a request, whose hand-over is one the thread checks see, and the wait is on a lock
    // of ours rather than one inside Qt; the waits outlive the road, which may go meanwhile.
    const std::shared_ptr<ViewChangeWaits> waits = m_pViewWaits;
    std::unique_lock<std::mutex> lock(waits->m_Mutex);
    const int ticket = ++waits->m_LastTicket;
    waits->m_Open.insert(ticket);
    lock.unlock();
    PostRequest(eRequestFinishViewChange, view, ticket);
    lock.lock();
    const int waitMs = m_ViewChangeWaitMs;
    if (!waits->m_Done.wait_for(lock, std::chrono::milliseconds(waitMs),
                                [&waits, ticket] { return waits->m_Open.count(ticket) == 0; }))
    {
        waits->m_Open.erase(ticket);
        lock.unlock();
        ZLOG(6, "view change not finished on the GUI thread within " << waitMs << " ms; the engine goes on");
    }
}

void ZCNotificationRoad::FinishViewChange(uint16_t view, int ticket)
{
    // A change the engine stopped waiting for still finishes for its page.
    ViewChangeWaits& waits = *m_pViewWaits;
    if (ShownPage(view))
        emit m_Wnd.viewChangeUpdateFinished();
    {
        std::lock_guard<std::mutex> lock(waits.m_Mutex);
        waits.m_Open.erase(ticket);
    }
    waits.m_Done.notify_all();
}

// ---- Requests from the surfaces (their threads) ---------------------------------------------------------

void ZCNotificationRoad::PostRequest(int request, int first, int second, const ZSUserKeyData* data)
{
    auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindSurfaceRequest, -1,
                                       ZCGUICustomEvent::eTypeCommandForMainWindow);
    event->SetRequest(request, first, second, data ? *data : ZSUserKeyData());
    Post(event);
}

// The engine's own thread asks for a template by its path; the answer is the command's.
int ZCNotificationRoad::LoadSessionByName(const char* path)
{
    if (!path)
        return -1;
    return tqMixerAppUtils::ApplySessionTemplateFile(&m_Wnd, QString::fromUtf8(path));
}
void ZCNotificationRoad::ToggleSceneMenu() { m_Wnd.ToggleSceneMenu(); }
void ZCNotificationRoad::SelectNextScene(bool openMenu) { PostRequest(eRequestNextScene, openMenu ? 1 : 0); }
void ZCNotificationRoad::SelectPreviousScene() { PostRequest(eRequestPreviousScene); }
void ZCNotificationRoad::OpenSceneSubmenu() { PostRequest(eRequestOpenSceneSubmenu); }
int ZCNotificationRoad::CloseSceneSubmenu() { return m_Wnd.CloseSceneSubmenu(); }
void ZCNotificationRoad::RecallSelectedScene() { PostRequest(eRequestRecallSelectedScene); }
void ZCNotificationRoad::StoreNewScene() { PostRequest(eRequestStoreNewScene); }
// A surface's key runs on the GUI thread, one after the other with F1 to F8; the surface is told
// now whether the key's function has anything to do.
bool ZCNotificationRoad::NotifyUserKeyPressed(const ZTUserKey& key)
{
    PostRequest(eRequestUserKeyPressed, key.first, key.second);
    return m_Wnd.GetUserKeys().WillRun(key, false);
}
bool ZCNotificationRoad::NotifyUserKeyReleased(const ZTUserKey& key)
{
    PostRequest(eRequestUserKeyReleased, key.first, key.second);
    return m_Wnd.GetUserKeys().WillRun(key, true);
}
void ZCNotificationRoad::ToggleLockMixer() { PostRequest(eRequestToggleLock); }
int ZCNotificationRoad::AssignUserKeyFromSurface(const ZTUserKey& key, const ZSUserKeyData& data)
{
    PostRequest(eRequestAssignUserKey, key.first, key.second, &data);
    return 0;
}
void ZCNotificationRoad::ShowChannelTab() { PostRequest(eRequestShowChannelTab); }
uint16_t ZCNotificationRoad::GetCurrentViewID() { return m_CurrentView; }

// ---- GUI-thread halves ----------------------------------------------------------------------------------

void ZCNotificationRoad::customEvent(QEvent* event)
{
    if (!ZCGUICustomEvent::FromEvent(event))
    {
        QObject::customEvent(event);
        return;
    }
    auto* guiEvent = static_cast<ZCGUICustomEvent*>(event);
    if (guiEvent->GetEventKind() == ZCGUICustomEvent::eKindCoalescedSlot)
    {
        std::unique_ptr<ZCGUICustomEvent> newest;
        {
            std::lock_guard<std::mutex> lock(m_CoalesceMutex);
            newest.swap(m_Coalesced[guiEvent->GetViewIndex()]);
        }
        if (newest)
            Dispatch(*newest);
        return;
    }
    Dispatch(*guiEvent);
}

void ZCNotificationRoad::Dispatch(ZCGUICustomEvent& event)
{
    switch (event.GetEventKind())
    {
    case ZCGUICustomEvent::eKindEngineStruct:
        OnEngineStruct(event);
        return;
    case ZCGUICustomEvent::eKindSurfaceControlInfo:
    {
        const ZSSurfaceControlInfo* info = event.GetSurfaceControlInfo();
        if (!info)
            return;
        if (event.GetNotificationType() == ZCGUICustomEvent::eTypeSurfaceInfoForView)
            OnSurfaceInfo(*info);
        else if (ZCMixerView* page = m_Wnd.FindTabPage(info->m_ControlID.m_ViewID.m_View))
            page->NotifyView_SurfaceCInfo_OnMainThread(info);
        return;
    }
    case ZCGUICustomEvent::eKindSurfaceRequest:
        OnSurfaceRequest(event);
        return;
    case ZCGUICustomEvent::eKindOpenFloatingWindow:
    case ZCGUICustomEvent::eKindCloseFloatingWindow:
    case ZCGUICustomEvent::eKindResizeFloatingWindow:
    case ZCGUICustomEvent::eKindFocusFloatingWindow:
    case ZCGUICustomEvent::eKindFloatingWindowChannelTitle:
    case ZCGUICustomEvent::eKindFloatingWindowPluginTitle:
    case ZCGUICustomEvent::eKindShowFloatingWindow:
    case ZCGUICustomEvent::eKindFloatingWindowBypass:
    case ZCGUICustomEvent::eKindFloatingWindowSlotID:
        if (const ZSSurfaceControlInfo* info = event.GetSurfaceControlInfo())
            m_Wnd.HandleFloatingWindowEvent(event.GetEventKind(),
                                            static_cast<const ZSFloatingWindowsSurfaceControlInfo&>(*info));
        return;
    default:
        ZLOG(6, "ZCNotificationRoad: unknown GUI custom event " << event.GetEventKind());
        return;
    }
}

void ZCNotificationRoad::OnEngineStruct(ZCGUICustomEvent& event)
{
    const ZSMixerBasicStruct* record = event.GetMixerBasicStruct();
    if (!record)
        return;
    // Every struct that crosses is offered to every page (a hidden page only when it accepts it).
    for (const auto& entry : m_Wnd.GetTabPages())
        entry.second->NotifyChildViews(record);
    switch (record->m_Kind)
    {
    case eMixerStructKind_Control:
        OnMixerControl(event, *static_cast<const ZSMixerControl*>(record));
        return;
    case eMixerStructKind_Param:
        OnMixerParam(event, *static_cast<const ZSMixerParam*>(record));
        return;
    case eMixerStructKind_Message:
        OnMixerMessage(*record);
        return;
    default:
        return;
    }
}

ZCMixerView* ZCNotificationRoad::ShownPage(uint16_t view) const
{
    ZCMixerView* page = m_Wnd.FindTabPage(view);
    return page && page->IsShown() ? page : nullptr;
}

void ZCNotificationRoad::DeliverToShownPages(ZCGUICustomEvent& event, const std::vector<uint16_t>& views, int pageKind,
                                             bool pageViewIndex)
{
    // The page reads the road's copy during the call; the copy goes when the road's event does.
    for (uint16_t view : views)
        if (ZCMixerView* page = ShownPage(view))
        {
            event.Retarget(pageKind, pageViewIndex ? view : -1);
            QCoreApplication::sendEvent(page, &event);
        }
}

void ZCNotificationRoad::OnMixerControl(ZCGUICustomEvent& event, const ZSMixerControl& control)
{
    const ZSSectionControlRow* handler = FindSectionControlRow(KeyOf(control));
    const ZSTrackID track = control.GetTrackID();
    // Once for every shown page, as each page would be told.
    for (const auto& entry : m_Wnd.GetTabPages())
    {
        const uint16_t view = entry.first;
        if (view >= kTabSlots || !entry.second->IsShown())
            continue;
        switch (control.m_ControlRef.m_Section)
        {
        case kSectionPlugin:
            if (control.m_ControlRef.m_Param == 13)
            {
                emit m_Wnd.updatePluginStateToSnapshot(track, control.m_Value);
                return;
            }
            break;
        case kSectionChannelName:
        {
            emit m_Wnd.channelNameChanged(track);
            ZSTrackID current;
            if (m_Wnd.GetCurrentChannelTrackID(current) == 0 && current == track)
                emit m_Wnd.currentChannelNameChanged(BoundedLatin1(control.m_Text, sizeof control.m_Text));
            break;
        }
        case kSectionTalkback:
            if (track.m_TrackType == 8 && track.m_Index == 0 && control.m_ControlRef.m_Param == 0)
                emit m_Wnd.talkStatusChanged(control.m_Value != 0.0);
            break;
        case kSectionChannelSelect:
            emit m_Wnd.currentChannelChanged(static_cast<unsigned int>(-1));
            break;
        default:
            break;
        }
        if (view == kPatchView)
        {
            event.Retarget(ZCGUICustomEvent::eKindViewNotification, view);
            QCoreApplication::sendEvent(entry.second, &event);
        }
        else if (handler)
            handler->m_Act(m_Wnd, view, control);
    }
}

void ZCNotificationRoad::OnMixerParam(ZCGUICustomEvent& event, const ZSMixerParam& param)
{
    const ZSParamRoadRow* row = FindParamRoadRow(param.m_Type);
    if (!row)
        return;
    if (row->m_Target == ZSParamRoadRow::eTargetPages)
        DeliverToShownPages(event, row->m_Pages, row->m_PageKind, row->m_PageViewIndex);
    else if (row->m_Act)
        row->m_Act(*this, param);
}

void ZCNotificationRoad::OnMixerMessage(const ZSMixerBasicStruct& record)
{
    m_Wnd.Messages().ActOnProgressStatus(static_cast<const ZSMixerMsg&>(record));
}

void ZCNotificationRoad::OnSurfaceInfo(const ZSSurfaceControlInfo& info)
{
    const uint16_t view = info.m_ControlID.m_ViewID.m_View;
    const uint16_t* path = info.m_ControlID.m_Path;
    switch (view)
    {
    case 7:
        if (path[0] != 0)
        {
            if (ZCMixerView* page = m_Wnd.FindTabPage(2))
                page->NotifyView_SurfaceCInfo(&info, 0);
        }
        else if (path[1] == 3)
            emit m_Wnd.changeCurrentTab(static_cast<int>(info.m_Value));
        // id2 7, 9 and 10 address a side bar of the CHANNEL page that this program does not have.
        return;
    case 9:
        OnSessionInfo(info);
        return;
    case 10:
        if (ZCMixerView* page = m_Wnd.FindTabPage(0))
            page->NotifyView_SurfaceCInfo(&info, 0);
        return;
    default:
        break;
    }
    if (view == 6 && info.m_ControlID.m_ViewID.m_SubView == 1)
    {
        if (path[0] == 2)
            emit m_Wnd.dockUndockHPFloater(info.m_Value == 1.0);
        return;
    }
    if (info.m_InfoType == kMenuInfoType)
    {
        if (ZCMixerView* page = m_Wnd.FindTabPage(view))
            page->NotifyView_SurfaceCInfo_OnMainThread(&info);
        return;
    }
    ZCMixerView* page = ShownPage(view);
    // The user keys' informations reach the views that show the keys whether a page is shown or not.
    const bool keyInfo = ZCMainWndUserKeys::IsUserKeySurfaceInfo(info) || ZCMainWndUserKeys::IsKeyMenuInfo(info);
    if (!page && !(path[0] == 0 && path[1] == 3) && !keyInfo)
        return;
    if (path[0] != 0)
    {
        if (keyInfo)
            m_Wnd.GetUserKeys().OnKeyInformation(info);
        else if (page)
            page->NotifyView_SurfaceCInfo(&info, 0);
        return;
    }
    OnTopBarInfo(info);
    if (view == 4 && path[1] == 1)
        emit m_Wnd.currentChannelChanged(static_cast<unsigned int>(path[2]), static_cast<unsigned int>(path[3]));
}

void ZCNotificationRoad::OnTopBarInfo(const ZSSurfaceControlInfo& info)
{
    const uint16_t* path = info.m_ControlID.m_Path;
    switch (path[1])
    {
    case 1:
        if (path[2] == 0)
        {
            emit m_Wnd.currentChannelNameChanged(BoundedLatin1(info.m_Text, sizeof info.m_Text));
            emit m_Wnd.currentChannelChanged(static_cast<unsigned int>(info.m_Value));
        }
        return;
    case 2:
        if (info.m_Value != 0.0)
            emit m_Wnd.showPlugin();
        else
            emit m_Wnd.hidePlugin();
        return;
    case 3:
        emit m_Wnd.changeCurrentTab(static_cast<int>(info.m_Value));
        return;
    case 5:
        m_Wnd.NotifyUserKeyPressed(ZTUserKey(path[3], path[4]));
        return;
    case 6:
        m_Wnd.NotifyUserKeyReleased(ZTUserKey(path[3], path[4]));
        return;
    default:
        return;
    }
}

void ZCNotificationRoad::OnSessionInfo(const ZSSurfaceControlInfo& base)
{
    const uint16_t* path = base.m_ControlID.m_Path;
    switch (path[0])
    {
    case 2:
    case 3:
    {
        // The session displays of the top bar: the text (id 0) or the second text (id 1).
        const uint16_t id3 = path[2];
        const auto* info = RecordOfKind<ZSSurfaceControlInfoSession>(base, "Session display text");
        ITopBar* topBar = id3 == 1 ? m_Wnd.GetActiveTopBar() : m_Wnd.GetTopBar();
        if (!info || !topBar || id3 > 1)
            return;
        const int colour = (info->m_FlagsB[0] << 16) | (info->m_FlagsB[1] << 8) | info->m_FlagsB[2];
        const QString shown = id3 == 1 ? BoundedLatin1(info->m_TextA, sizeof info->m_TextA)
                                       : BoundedLatin1(info->m_Text, sizeof info->m_Text);
        if (path[0] == 2)
            topBar->SetSessionControlText(shown, id3, colour);
        else
            topBar->SetSessionControlTextAlt(shown, id3, colour);
        return;
    }
    case 5:
        emit m_Wnd.KnKOwnershipChanged(static_cast<unsigned int>(base.m_Value));
        return;
    case 6:
        if (const auto* settings = RecordOfKind<ZSSettingsForRemoteConsoleSurfaceControlInfo>(base, "Remote console settings"))
            emit m_Wnd.changeYJSettingsForRemoteConsole(QVariant::fromValue(*settings));
        return;
    case 7:
        if (const auto* mirror = RecordOfKind<ZSMirrorSurfaceStatusControlInfo>(base, "Mirror status"))
            emit m_Wnd.setTopBarMirrorStatus(mirror->m_Status, mirror->m_Error);
        return;
    case 8:
        if (const auto* info = RecordOfKind<ZSSurfaceControlInfoSession>(base, "Session to load"))
            emit m_Wnd.loadSessionFromSurface(QVariant::fromValue(*info));
        return;
    default:
        return;
    }
}

void ZCNotificationRoad::OnSurfaceRequest(const ZCGUICustomEvent& event)
{
    using W = ZCMixerAppMainWnd;
    using E = const ZCGUICustomEvent&;
    // By request number (ZESurfaceRequest).
    static void (*const acts[])(W&, E) = {
        [](W& w, E e) { emit w.nextSceneSelection(e.GetRequest()[1] != 0); },
        [](W& w, E) { emit w.previousSceneSelection(); },
        [](W& w, E) { emit w.openSceneSubmenu(); },
        [](W& w, E) { emit w.recallSelectedScene(); },
        [](W& w, E) { emit w.storeNewScene(); },
        [](W& w, E) { emit w.toggleLockMixer(); },
        [](W& w, E e) {
            w.AssignUserKey(ZTUserKey(e.GetRequest()[1], static_cast<uint16_t>(e.GetRequest()[2])), e.GetKeyData(), true);
        },
        [](W& w, E) { emit w.changeCurrentTab(2); },
        [](W& w, E e) { w.NotifyUserKeyPressed(ZTUserKey(e.GetRequest()[1], static_cast<uint16_t>(e.GetRequest()[2]))); },
        [](W& w, E e) { w.NotifyUserKeyReleased(ZTUserKey(e.GetRequest()[1], static_cast<uint16_t>(e.GetRequest()[2]))); },
    };
    static_assert(sizeof acts / sizeof acts[0] == eRequestCount, "one action per surface request");
    const int request = event.GetRequest()[0];
    if (request == eRequestFinishViewChange)
        FinishViewChange(static_cast<uint16_t>(event.GetRequest()[1]), event.GetRequest()[2]);
    else if (request >= 0 && request < eRequestCount)
        acts[request](m_Wnd, event);
}
