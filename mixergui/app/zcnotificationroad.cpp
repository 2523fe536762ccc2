// The notification road: the engine-thread halves (check, copy, hand over), the three hand-overs,
// and the GUI-thread halves that reach the main window, its top bar and its pages. The parameter
// rows are in zcparamroadtable.cpp.
#include "zcnotificationroad.h"

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <memory>

#include "commonutils_sessions.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcguicustomevent.h"
#include "zcmainwndinventory.h"
#include "zcmainwndmessages.h"
#include "zcmainwndpluginwindows.h"
#include "zcmainwndscenes.h"
#include "zcmainwndtopbar.h"
#include "zcmainwnduserkeys.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerview.h"
#include "zcparamroadtable.h"
#include "zcutf8text.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;
using namespace tqTarnoV12_3_0_112;

namespace {
constexpr uint32_t kAny = 0xFFFFFFFFu;  // -1 in a section control id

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
    eRequestOpenSceneMenu,
    eRequestCount,
    // Answered by the road itself, not by the window's table: an ask's question and withdrawal.
    eRequestAnswer = eRequestCount,
    eRequestWithdraw,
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

// The section controls the window acts on itself, on the GUI thread, with the control's copy.
struct ZSSectionControlRow
{
    ZTSectionControlKey m_Key;
    void (*m_Act)(ZCMixerAppMainWnd& wnd, uint16_t view, const ZSMixerControl& control);
};

const ZSSectionControlRow kSectionControlRows[] = {
    // The current channel's preset name changed: the window shows the name the engine has now.
    {{eSection_ChannelName, kAny, kAny, kAny},
     [](ZCMixerAppMainWnd& wnd, uint16_t view, const ZSMixerControl& control) {
         const ZSControlID& ref = control.m_ControlRef;
         if (view > 4 || view == 3 || control.m_ControlType != 0 || (control.m_ValueSelector & 1) != 0 ||
             ref.m_TrackType != 9 || ref.m_TrackIndex != 0)
             return;
         wnd.Services().TopBarActions().ShowCurrentPresetName();
     }},
    {{eSection_Talkback, kAny, kAny, 0},
     [](ZCMixerAppMainWnd& wnd, uint16_t, const ZSMixerControl& control) {
         emit wnd.GetEvents().talkStatusChanged(control.m_Value != 0.0);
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
    : m_Wnd(wnd),
      m_GUIThread(tqThread::GetCurrentThreadRef())
{
    // The error event's text is an argument of a signal that listeners may connect by name and
    // record; its type is registered for them.
    qRegisterMetaType<char*>("char*");
}

ZCNotificationRoad::~ZCNotificationRoad()
{
    // A thread still waiting for an answer is answered "unanswered" now rather than at its bound.
    {
        std::lock_guard<std::mutex> lock(m_pAsks->m_Mutex);
        m_pAsks->m_bGone = true;
    }
    m_pAsks->m_Done.notify_all();
}

bool ZCNotificationRoad::HasSectionControlHandler(const ZTSectionControlKey& key) const
{
    return FindSectionControlRow(key) != nullptr;
}

bool ZCNotificationRoad::IsOnGUIThread() const
{
    return tqThread::GetCurrentThreadRef() == m_GUIThread;
}

// ---- The three hand-overs (any thread) -------------------------------------------------------------

void ZCNotificationRoad::Post(ZCGUICustomEvent* event)
{
    std::lock_guard<std::mutex> lock(m_HoldMutex);
    if (m_bHeld)
        m_Held.emplace_back(event);
    else
        QCoreApplication::postEvent(this, event);
}

void ZCNotificationRoad::HoldPosts()
{
    std::lock_guard<std::mutex> lock(m_HoldMutex);
    m_bHeld = true;
}

void ZCNotificationRoad::ReleasePosts()
{
    // Under the lock, so that nothing posted meanwhile overtakes what waited.
    std::lock_guard<std::mutex> lock(m_HoldMutex);
    m_bHeld = false;
    for (std::unique_ptr<ZCGUICustomEvent>& event : m_Held)
        QCoreApplication::postEvent(this, event.release());
    m_Held.clear();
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

int ZCNotificationRoad::Ask(ZSAsk ask)
{
    if (!ask.m_Question)
        return ask.m_Unanswered;
    if (IsOnGUIThread())
        return ask.m_Question();
    if (m_bClosing)
        return ask.m_Unanswered;
    // Bounded: a GUI thread held by a modal dialog, or a window going away, never holds the
    // asking thread for ever. Only the ticket travels in the posted event, in order with the
    // copies posted before it; the question waits under our lock, which the thread checks see.
    const std::shared_ptr<ZSAsks> asks = m_pAsks;
    const int waitMs = ask.m_WaitMs;
    const int unanswered = ask.m_Unanswered;
    const char* const what = ask.m_What;
    std::unique_lock<std::mutex> lock(asks->m_Mutex);
    const int ticket = ++asks->m_LastTicket;
    asks->m_Open[ticket].m_Ask = std::move(ask);
    lock.unlock();
    PostRequest(eRequestAnswer, ticket);
    lock.lock();
    const auto it = asks->m_Open.find(ticket);
    asks->m_Done.wait_for(lock, std::chrono::milliseconds(waitMs),
                          [&asks, &it] { return it->second.m_bAnswered || it->second.m_bEnded || asks->m_bGone; });
    ZSOpenAsk& open = it->second;
    if (open.m_bAnswered)
    {
        const int answer = open.m_Answer;
        asks->m_Open.erase(it);
        return answer;
    }
    const bool withdraw = open.m_bRunning && open.m_Ask.m_Withdraw;
    if (asks->m_bGone || (!open.m_bRunning && !open.m_Ask.m_bRunLate))
        asks->m_Open.erase(it);
    else
        open.m_bExpired = true;
    const bool gone = asks->m_bGone;
    lock.unlock();
    if (withdraw && !gone)
        PostRequest(eRequestWithdraw, ticket);
    ZLOG(6, what << " not answered on the GUI thread within " << waitMs << " ms; the engine goes on");
    return unanswered;
}

void ZCNotificationRoad::EndAskWaits()
{
    {
        std::lock_guard<std::mutex> lock(m_pAsks->m_Mutex);
        for (auto& entry : m_pAsks->m_Open)
            entry.second.m_bEnded = true;
    }
    m_pAsks->m_Done.notify_all();
}

void ZCNotificationRoad::Answer(int ticket)
{
    ZSAsks& asks = *m_pAsks;
    std::function<int()> question;
    {
        std::lock_guard<std::mutex> lock(asks.m_Mutex);
        const auto it = asks.m_Open.find(ticket);
        if (it == asks.m_Open.end())
            return;  // the asking thread stopped waiting and dropped it
        it->second.m_bRunning = true;
        question = it->second.m_Ask.m_Question;
    }
    // The question may hold a modal dialog: the lock is not held meanwhile.
    const int answer = question();
    {
        std::lock_guard<std::mutex> lock(asks.m_Mutex);
        const auto it = asks.m_Open.find(ticket);
        if (it == asks.m_Open.end())
            return;
        if (it->second.m_bExpired)
        {
            asks.m_Open.erase(it);  // answered too late: the answer goes nowhere
            return;
        }
        it->second.m_bAnswered = true;
        it->second.m_Answer = answer;
    }
    asks.m_Done.notify_all();
}

void ZCNotificationRoad::Withdraw(int ticket)
{
    std::function<void()> withdraw;
    {
        std::lock_guard<std::mutex> lock(m_pAsks->m_Mutex);
        const auto it = m_pAsks->m_Open.find(ticket);
        if (it == m_pAsks->m_Open.end() || !it->second.m_bRunning)
            return;
        withdraw = it->second.m_Ask.m_Withdraw;
    }
    if (withdraw)
        withdraw();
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
        // The engine's firmware status crosses as a copy; the firmware dialog hears of it on the
        // GUI thread.
        int progress = 0;
        QString text;
        if (ZCMainWndInventory::ReadFirmwareStatus(*record, progress, text) != 0)
            return 0;
        auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindEngineStruct, -1, ZCGUICustomEvent::eTypeMixerStruct);
        if (event->SetMixerBasicStruct(*record) != 0)
        {
            delete event;
            return 0;
        }
        Post(event);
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
    if (control->m_ControlRef.m_TrackType >= static_cast<int32_t>(ZSMixerConfigTrackTable::kNumTrackTypes))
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
            auto* reset =
                new ZCGUICustomEvent(ZCGUICustomEvent::eKindEngineStruct, -1, ZCGUICustomEvent::eTypeMixerStruct);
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
    // asks the user (bounded); every other message crosses as a copy.
    const auto* msg = static_cast<const ZSMixerMsg*>(message);
    if (msg->m_MsgKind == ZCMainWndMessages::eKindOutputReassignment)
    {
        AskOutputReassignment(*const_cast<ZSMixerBasicStruct*>(message));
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
    if (view != 7 && view != 9 && view != 10 && path[0] == 0 && path[1] == 4 && info->m_InfoType != eSurfaceInfo_Menu &&
        !(view == 6 && info->m_ControlID.m_ViewID.m_SubView == 1))
    {
        // The engine has finished its side of a view change and waits until the GUI has too. The
        // wait blocks the calling thread, so the GUI thread itself must never ask for it. A change
        // the engine stopped waiting for still finishes for its page.
        if (IsOnGUIThread())
        {
            ZLOG(4, "blocking connection, guaranteed deadlock if we're on main thread");
            return 0;
        }
        ZSAsk ask;
        ask.m_What = "view change";
        ask.m_Question = [this, view] {
            FinishViewChange(view);
            return 0;
        };
        ask.m_WaitMs = m_AskWaitMs;
        ask.m_bRunLate = true;
        Ask(std::move(ask));
        return 0;
    }
    auto* event =
        new ZCGUICustomEvent(ZCGUICustomEvent::eKindSurfaceControlInfo, -1, ZCGUICustomEvent::eTypeSurfaceInfoForView);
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

void ZCNotificationRoad::FinishViewChange(uint16_t view)
{
    // An answer for a view whose page is not shown only releases the engine.
    if (ShownPage(view))
        emit m_Events.viewChangeUpdateFinished();
}

void ZCNotificationRoad::AskOutputReassignment(ZSMixerBasicStruct& message)
{
    auto& question = static_cast<ZSMixerMsg&>(message);
    ZSAsk ask;
    ask.m_What = "output reassignment";
    ask.m_Question = [this, racks = std::string(question.m_MsgText.c_str())] {
        return m_Wnd.Messages().ConfirmOutputReassignment(racks) ? 1 : 0;
    };
    ask.m_Unanswered = 0;  // not accepted
    ask.m_WaitMs = m_QuestionWaitMs;
    // A dialog still up when the engine stops waiting would take a choice that changes nothing.
    ask.m_Withdraw = [this] { m_Wnd.Messages().WithdrawOutputsQuestion(); };
    question.m_MsgValue = Ask(std::move(ask));
}

// ---- Requests from the surfaces (their threads) ---------------------------------------------------------

void ZCNotificationRoad::PostRequest(int request, int first, int second, const ZSUserKeyData* data)
{
    auto* event =
        new ZCGUICustomEvent(ZCGUICustomEvent::eKindSurfaceRequest, -1, ZCGUICustomEvent::eTypeCommandForMainWindow);
    event->SetRequest(request, first, second, data ? *data : ZSUserKeyData());
    Post(event);
}

// The engine's own thread asks for a template by its path; the answer is the command's. The load
// is the window's session road, so it is asked of the GUI thread, which reads the file off itself
// as every load does; an answer that does not come within the question's bound is "not loaded".
int ZCNotificationRoad::LoadSessionByName(const char* path)
{
    if (!path)
        return -1;
    ZSAsk ask;
    ask.m_What = "template load";
    ask.m_Question = [this, file = QString::fromUtf8(path)] {
        return tqMixerAppUtils::LoadTemplateFile(&m_Wnd.Services(), &m_Wnd, file);
    };
    ask.m_Unanswered = tqMixerAppUtils::eSessionNoLink;
    ask.m_WaitMs = m_QuestionWaitMs;
    return Ask(std::move(ask));
}
// The toggle returns once an open menu has closed; a closed one is opened after the answer, as the
// menu holds the GUI thread while it is open.
void ZCNotificationRoad::ToggleSceneMenu()
{
    ZSAsk ask;
    ask.m_What = "scene menu toggle";
    ask.m_Question = [this] { return m_Wnd.GetScenes().CloseSceneMenuForSurface(); };
    ask.m_Unanswered = ZCMainWndScenes::eSceneMenuStillOpen;
    ask.m_WaitMs = m_AskWaitMs;
    if (Ask(std::move(ask)) == ZCMainWndScenes::eSceneMenuWasClosed)
        PostRequest(eRequestOpenSceneMenu);
}
void ZCNotificationRoad::SelectNextScene(bool openMenu)
{
    PostRequest(eRequestNextScene, openMenu ? 1 : 0);
}
void ZCNotificationRoad::SelectPreviousScene()
{
    PostRequest(eRequestPreviousScene);
}
void ZCNotificationRoad::OpenSceneSubmenu()
{
    PostRequest(eRequestOpenSceneSubmenu);
}
int ZCNotificationRoad::CloseSceneSubmenu()
{
    // Unanswered, no sub-menu was closed: the answer of a menu that is not open.
    ZSAsk ask;
    ask.m_What = "scene sub-menu close";
    ask.m_Question = [this] { return m_Wnd.GetScenes().CloseSceneSubmenu(); };
    ask.m_Unanswered = ZCMainWndScenes::kSceneMenuNotOpen;
    ask.m_WaitMs = m_AskWaitMs;
    return Ask(std::move(ask));
}
void ZCNotificationRoad::RecallSelectedScene()
{
    PostRequest(eRequestRecallSelectedScene);
}
void ZCNotificationRoad::StoreNewScene()
{
    PostRequest(eRequestStoreNewScene);
}
// A surface's key runs on the GUI thread, one after the other with F1 to F8; the surface is told
// now whether the key's function, as the GUI thread last told it, has anything to do (modal
// dialogs aside).
bool ZCNotificationRoad::NotifyUserKeyPressed(const ZTUserKey& key)
{
    PostRequest(eRequestUserKeyPressed, key.first, key.second);
    return WillKeyRun(key, false);
}
bool ZCNotificationRoad::NotifyUserKeyReleased(const ZTUserKey& key)
{
    PostRequest(eRequestUserKeyReleased, key.first, key.second);
    return WillKeyRun(key, true);
}
bool ZCNotificationRoad::WillKeyRun(const ZTUserKey& key, bool released) const
{
    int32_t function = 0;
    {
        std::lock_guard<std::mutex> lock(m_KeysMutex);
        const auto it = m_KeyFunctions.find(key);
        if (it != m_KeyFunctions.end())
            function = it->second;
    }
    return ZCMainWndUserKeys::HasAction(function, released);
}
void ZCNotificationRoad::SetUserKeyFunction(const ZTUserKey& key, int32_t function)
{
    std::lock_guard<std::mutex> lock(m_KeysMutex);
    m_KeyFunctions[key] = function;
}
void ZCNotificationRoad::ToggleLockMixer()
{
    PostRequest(eRequestToggleLock);
}
int ZCNotificationRoad::AssignUserKeyFromSurface(const ZTUserKey& key, const ZSUserKeyData& data)
{
    PostRequest(eRequestAssignUserKey, key.first, key.second, &data);
    return 0;
}
void ZCNotificationRoad::ShowChannelTab()
{
    PostRequest(eRequestShowChannelTab);
}
uint16_t ZCNotificationRoad::GetCurrentViewID()
{
    return m_CurrentView;
}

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
            m_Wnd.PluginWindows().HandleFloatingWindowEvent(
                event.GetEventKind(), static_cast<const ZSFloatingWindowsSurfaceControlInfo&>(*info));
        return;
    default:
        ZLOG(6, "unknown GUI custom event " << event.GetEventKind());
        return;
    }
}

void ZCNotificationRoad::OnEngineStruct(ZCGUICustomEvent& event)
{
    const ZSMixerBasicStruct* record = event.GetMixerBasicStruct();
    if (!record)
        return;
    if (record->m_Kind == eMixerStructKind_Command)
    {
        // Only the firmware status crosses as a command; it is the firmware dialog's alone.
        int progress = 0;
        QString text;
        if (ZCMainWndInventory::ReadFirmwareStatus(*record, progress, text) == 0)
            emit m_Events.FWUpgradeStatus(progress, text);
        return;
    }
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
        case eSection_Plugins:
            if (control.m_ControlRef.m_Param == 13)
            {
                emit m_Events.updatePluginStateToSnapshot(track, control.m_Value);
                return;
            }
            break;
        case eSection_ChannelName:
        {
            emit m_Events.channelNameChanged(track);
            ZSTrackID current;
            if (m_Wnd.Services().GetCurrentChannelTrackID(current) == 0 && current == track)
                emit m_Events.currentChannelNameChanged(Utf8Field(control.m_Text, sizeof control.m_Text));
            break;
        }
        case eSection_Talkback:
            if (track.m_TrackType == eTrackType_Talkback && track.m_Index == 0 && control.m_ControlRef.m_Param == 0)
                emit m_Events.talkStatusChanged(control.m_Value != 0.0);
            break;
        case eSection_Colour:
            emit m_Events.currentChannelChanged(static_cast<unsigned int>(-1));
            break;
        default:
            break;
        }
        if (view == eSurfaceView_Patch)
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
            emit m_Events.changeCurrentTab(static_cast<int>(info.m_Value));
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
            emit m_Events.dockUndockHPFloater(info.m_Value == 1.0);
        return;
    }
    if (info.m_InfoType == eSurfaceInfo_Menu)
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
        emit m_Events.currentChannelChanged(static_cast<unsigned int>(path[2]), static_cast<unsigned int>(path[3]));
}

void ZCNotificationRoad::OnTopBarInfo(const ZSSurfaceControlInfo& info)
{
    const uint16_t* path = info.m_ControlID.m_Path;
    switch (path[1])
    {
    case 1:
        if (path[2] == 0)
        {
            emit m_Events.currentChannelNameChanged(Utf8Field(info.m_Text, sizeof info.m_Text));
            emit m_Events.currentChannelChanged(static_cast<unsigned int>(info.m_Value));
        }
        return;
    case 2:
        if (info.m_Value != 0.0)
            emit m_Events.showPlugin();
        else
            emit m_Events.hidePlugin();
        return;
    case 3:
        emit m_Events.changeCurrentTab(static_cast<int>(info.m_Value));
        return;
    case 5:
        m_Wnd.Services().NotifyUserKeyPressed(ZTUserKey(path[3], path[4]));
        return;
    case 6:
        m_Wnd.Services().NotifyUserKeyReleased(ZTUserKey(path[3], path[4]));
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
        ITopBar* topBar = id3 == 1 ? m_Wnd.GetActiveTopBar() : m_Wnd.TopBar();
        if (!info || !topBar || id3 > 1)
            return;
        const int colour = (info->m_FlagsB[0] << 16) | (info->m_FlagsB[1] << 8) | info->m_FlagsB[2];
        const QString shown =
            id3 == 1 ? Utf8Field(info->m_TextA, sizeof info->m_TextA) : Utf8Field(info->m_Text, sizeof info->m_Text);
        if (path[0] == 2)
            topBar->SetSessionControlText(shown, id3, colour);
        else
            topBar->SetSessionControlTextAlt(shown, id3, colour);
        return;
    }
    case 5:
        emit m_Events.KnKOwnershipChanged(static_cast<unsigned int>(base.m_Value));
        return;
    case 6:
        if (const auto* settings =
                RecordOfKind<ZSSettingsForRemoteConsoleSurfaceControlInfo>(base, "Remote console settings"))
            emit m_Events.changeYJSettingsForRemoteConsole(QVariant::fromValue(*settings));
        return;
    case 7:
        if (const auto* mirror = RecordOfKind<ZSMirrorSurfaceStatusControlInfo>(base, "Mirror status"))
            emit m_Events.setTopBarMirrorStatus(mirror->m_Status, mirror->m_Error);
        return;
    case 8:
        if (const auto* info = RecordOfKind<ZSSurfaceControlInfoSession>(base, "Session to load"))
            emit m_Events.loadSessionFromSurface(QVariant::fromValue(*info));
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
        [](W& w, E e) { emit w.GetEvents().nextSceneSelection(e.GetRequest()[1] != 0); },
        [](W& w, E) { emit w.GetEvents().previousSceneSelection(); },
        [](W& w, E) { emit w.GetEvents().openSceneSubmenu(); },
        [](W& w, E) { emit w.GetEvents().recallSelectedScene(); },
        [](W& w, E) { emit w.GetEvents().storeNewScene(); },
        [](W& w, E) { emit w.GetEvents().toggleLockMixer(); },
        [](W& w, E e) {
            w.Services().AssignUserKey(ZTUserKey(e.GetRequest()[1], static_cast<uint16_t>(e.GetRequest()[2])),
                                       e.GetKeyData(), true);
        },
        [](W& w, E) { emit w.GetEvents().changeCurrentTab(2); },
        [](W& w, E e) {
            w.GetUserKeys().Run(ZTUserKey(e.GetRequest()[1], static_cast<uint16_t>(e.GetRequest()[2])), false);
        },
        [](W& w, E e) {
            w.GetUserKeys().Run(ZTUserKey(e.GetRequest()[1], static_cast<uint16_t>(e.GetRequest()[2])), true);
        },
        [](W& w, E) { emit w.GetEvents().openSceneMenu(); },
    };
    static_assert(sizeof acts / sizeof acts[0] == eRequestCount, "one action per surface request");
    const int request = event.GetRequest()[0];
    if (request == eRequestAnswer)
        Answer(event.GetRequest()[1]);
    else if (request == eRequestWithdraw)
        Withdraw(event.GetRequest()[1]);
    else if (request >= 0 && request < eRequestCount)
        acts[request](m_Wnd, event);
}
