// The engine notification road from the typed notifications on: mixer controls per shown page,
// the parameter dispatch table, surface information by view, and the GUI-thread half in
// customEvent with the section-control handlers. A call on an engine thread only copies, emits and
// posts; whatever touches a widget, a dialog or the floating-window map runs on the GUI thread.
#include "zcmixerappmainwnd.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "itopbar.h"
#include "utils/zlog.h"
#include "zcgeneraltabpage.h"
#include "zcguicustomevent.h"
#include "zcmixerview.h"
#include "zemixerparamtype.h"
#include "zsmixercontrol.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamsurfacestatus.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecontrolinfo.h"

using namespace tqMixerNS;

namespace
{
// Turns engine records into signals, queued calls and custom events, and takes those events up
// again on the GUI thread. Controls, parameters and surface information each have an entry
// function that picks a route by section, parameter id or view id. What needs a widget is copied
// into a ZCGUICustomEvent and comes back through customEvent, which sends it to a page, a section
// handler or the floating-window code. The handler map is shared by both halves, so it must be
// filled before the first notification. The waiting display updates are shared too, under their
// own mutex.
constexpr uint32_t kAny = 0xFFFFFFFFu;  // -1 in a section control id
// Track types 0 to 23 are accepted; 24 is the first that NotifySurface_MixerControl refuses.
constexpr int32_t kTrackTypeLimit = 24;
constexpr int kSectionPlugin = 4;
constexpr int kSectionChannelName = 8;
constexpr int kSectionTalkback = 14;
constexpr int kSectionChannelSelect = 18;
constexpr int kPatchView = 4;
constexpr uint16_t kMenuInfoType = 12;

// The casts turn a -1 from the engine into 0xFFFFFFFF, the value of kAny. A control with section
// 14, element -1, sub-element -1 and parameter 0 therefore gives the key {14, kAny, kAny, 0}, the
// one registered for talkback. The track is not part of the key, so a handler that cares about the
// track has to test it itself.
ZTSectionControlKey KeyOf(const ZSMixerControl& control)
{
    return {static_cast<uint32_t>(control.m_ControlRef.m_Section), static_cast<uint32_t>(control.m_ControlRef.m_Element),
            static_cast<uint32_t>(control.m_ControlRef.m_SubElement), static_cast<uint32_t>(control.m_ControlRef.m_Param)};
}

// A text field of a record that came from outside: never read past its own bytes.
QString BoundedLatin1(const char* text, std::size_t capacity)
{
    // strnlen stops at the first zero byte or at the capacity, so a field filled to its last byte
    // without a terminator still gives its whole text. The capacity has to be the size of the
    // array itself, not of a pointer to it.
    return QString::fromLatin1(text, static_cast<int>(strnlen(text, capacity)));
}

// Latin1 and Utf8 differ only in the decoding. Plain ASCII reads the same through both, but any
// other character comes out wrong through the wrong one, so a row has to use the encoding its
// field was written in.
QString Latin1(const ZCFixedStringBase& text)
{
    return QString::fromLatin1(text.c_str(), static_cast<int>(text.size()));
}

QString Utf8(const ZCFixedStringBase& text)
{
    return QString::fromUtf8(text.c_str(), static_cast<int>(text.size()));
}

// The texts of the error events the engine reports; events without a row show nothing.
const char* ErrorEventText(int event)
{
    // The values are string literals and live as long as the program. That matters because the
    // caller puts the bare pointer into a signal that may be delivered after NotifyMixerParam has
    // returned. Numbers without a row, such as 4 and 18, give null and the caller then emits
    // nothing.
    static const std::unordered_map<int, const char*> table = {
        {0, "Veldranet I/O is disconnected."},
        {1, "Veldranet I/O is connected."},
        {2, "Veldranet Server is disconnected."},
        {3, "Veldranet server is connected."},
        {5, "Server is overloaded."},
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
    const auto it = table.find(event);
    return it == table.end() ? nullptr : it->second;
}

bool IsReleasedOwnership(int32_t state)
{
    return state == 2 || state == 5;
}
}  // namespace

// ---- Section-control handlers (GUI thread) ------------------------------------------------------

void ZCMixerAppMainWnd::RegisterSectionControlHandlers()
{
    // The error-event text travels in a queued signal to the GUI thread.
    qRegisterMetaType<char*>("char*");
    // NotifySurface_MixerControl looks into this map on the calling thread without a lock, so the
    // entries have to be complete before notifications start. An entry does two jobs: it makes the
    // notification side post an event for a control with that key, and it names the function that
    // HandleViewNotificationEvent then calls.
    m_SectionControlIDToFunctionMap[{kSectionChannelName, kAny, kAny, kAny}] = &ZCMixerAppMainWnd::HandlePresetNameControl;
    m_SectionControlIDToFunctionMap[{kSectionTalkback, kAny, kAny, 0}] = &ZCMixerAppMainWnd::HandleTalkbackControl;
}

// The control is only the trigger. The name is fetched from the engine here, so the label shows
// the state at delivery and not at posting. As an event is posted for each shown page other than
// the patch page, one change may run this several times and set the same text again.
int ZCMixerAppMainWnd::HandlePresetNameControl(ZCMixerAppMainWnd& wnd, const ZCGUICustomEvent& event,
                                               const ZTSectionControlKey&)
{
    const int view = event.GetViewIndex();
    if (view != 0 && view != 1 && view != 2 && view != 4)
        return 0;
    // The page was shown when the event was posted but may have been hidden before delivery, so it
    // is asked again here.
    ZCMixerView* page = wnd.FindTabPage(static_cast<uint16_t>(view));
    const ZSMixerBasicStruct* record = event.GetMixerBasicStruct();
    if (!page || !page->IsShown() || !record || record->m_Kind != eMixerStructKind_Control)
        return 0;
    const auto* control = static_cast<const ZSMixerControl*>(record);
    // The registered key leaves element, sub-element and parameter open and says nothing about the
    // track. These tests narrow it down to a control of type 0 on track type 9, index 0, whose
    // value selector has its lowest bit clear.
    if (control->m_ControlType != 0 || (control->m_ValueSelector & 1) != 0 || control->m_ControlRef.m_TrackType != 9 ||
        control->m_ControlRef.m_TrackIndex != 0 || control->m_ControlRef.m_Section != kSectionChannelName)
        return 0;
    // The record is made on the heap and given back through DeleteMixerParam below, whether or not
    // the read succeeds. A return added between the two would leak it.
    ZSMixerParamPresetName* name = new ZSMixerParamPresetName(eMixerParamType_PresetsCurrentChannelName);
    if (wnd.GetMixerParam(name) == 0)
    {
        // The dirty flag travels in the header's value.
        const bool dirty = name->m_Value != 0 && name->m_Value != -1;
        // With the name "Lead", a header value of 1 gives "Lead*", while 0 and -1 both leave it as
        // "Lead".
        QString text = Utf8(name->m_Name);
        if (dirty)
            text += QStringLiteral("*");
        if (wnd.m_pTopBar)
            wnd.m_pTopBar->UpdatePresetLabel(text);
        ZSTopBarUpdate update;
        update.m_Kind = 5;
        update.m_Text = text;
        emit wnd.sendDataToTopbar(update);
        if (dirty && wnd.m_pTopBar)
            wnd.m_pTopBar->RefreshPresetLabel();
    }
    DeleteMixerParam(name);
    return 0;
}

// Any value other than 0.0 counts as talkback on. NotifySurface_MixerControl emits the same signal
// directly for track type 8, index 0, so receivers must accept the same state twice. The -1 for a
// wrong key goes no further than the log, because HandleViewNotificationEvent does not look at a
// handler's result.
int ZCMixerAppMainWnd::HandleTalkbackControl(ZCMixerAppMainWnd& wnd, const ZCGUICustomEvent& event,
                                             const ZTSectionControlKey&)
{
    const ZSMixerBasicStruct* record = event.GetMixerBasicStruct();
    if (!record || record->m_Kind != 0)
        return 0;
    const auto* control = static_cast<const ZSMixerControl*>(record);
    const ZSControlID& ref = control->m_ControlRef;
    if (ref.m_Section != kSectionTalkback || ref.m_Element != -1 || ref.m_SubElement != -1 || ref.m_Param != 0)
    {
        ZLOG(6, "invalid sectionControlID");
        return -1;
    }
    emit wnd.talkStatusChanged(control->m_Value != 0.0);
    return 0;
}

// ---- Posting -------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::PostToGUIThread(QObject* receiver, ZCGUICustomEvent* event)
{
    // The event owns its copies from here on; the receiver's thread deletes it after delivery.
    QCoreApplication::postEvent(receiver, event);
}

void ZCMixerAppMainWnd::PostSurfaceControlInfoEvent(const ZSSurfaceControlInfo& info)
{
    // The view index of -1 names no page. customEvent takes the page from the view id inside the
    // copied information instead, so that id has to be set by the caller.
    auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindSurfaceControlInfo, -1,
                                       ZCGUICustomEvent::eTypeCommandForMainWindow);
    event->SetSurfaceControlInfo(info);
    PostToGUIThread(this, event);
}

// A display value that the engine may send faster than anyone can read it (time code, tempo): only
// the newest one waiting is delivered, on the GUI thread.
void ZCMixerAppMainWnd::CoalesceOnGUIThread(int slot, std::function<void()> update)
{
    {
        std::lock_guard<std::mutex> lock(m_CoalesceMutex);
        std::function<void()>& pending = m_CoalescedUpdates[slot];
        // A filled slot means that a queued call is already on its way and will pick up whatever
        // is there when it runs. If tempos 120, 121 and 122 arrive before the GUI thread gets to
        // it, the first queues the call, the next two only replace the function, and 122 alone is
        // emitted. An empty function must not be passed in, because its slot would look
        // unscheduled.
        const bool scheduled = static_cast<bool>(pending);
        pending = std::move(update);
        if (scheduled)
            return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, slot] {
            std::function<void()> latest;
            {
                // The swap takes the newest function and empties the slot in one step under the
                // lock, so an update that arrives afterwards queues a call of its own. The
                // function runs after the lock is released: a receiver connected directly could
                // come back into CoalesceOnGUIThread, and a std::mutex locked twice by one thread
                // would hang it.
                std::lock_guard<std::mutex> lock(m_CoalesceMutex);
                latest.swap(m_CoalescedUpdates[slot]);
            }
            if (latest)
                latest();
        },
        Qt::QueuedConnection);
}

// ---- Mixer controls -------------------------------------------------------------------------------

int ZCMixerAppMainWnd::NotifySurface_MixerControl(const ZSMixerControl* control)
{
    if (!control)
    {
        ZLOG(6, "Bad input: pMixerControl == 0");
        return -1;
    }
    // Types 14 and 15 stop here, before any signal or event. NotifySurface has already offered
    // them to the pages through NotifyChildViews.
    if (control->m_ControlType == 14 || control->m_ControlType == 15)
        return 0;
    const ZTSectionControlKey key = KeyOf(*control);
    const bool hasHandler = m_SectionControlIDToFunctionMap.count(key) != 0;
    const ZSTrackID track = control->GetTrackID();
    const int32_t section = control->m_ControlRef.m_Section;
    int result = 0;
    // The tab slots are filled before the engine starts and not changed afterwards.
    for (const auto& entry : m_TabPages)
    {
        const uint16_t view = entry.first;
        ZCMixerView* page = entry.second;
        // The signals below are inside the page loop, so they go out once for each shown page:
        // with three pages shown, one name change emits channelNameChanged three times. With no
        // page shown, nothing is emitted or posted at all. Receivers therefore have to cope with
        // repeats.
        if (view >= kTabSlots || !page || !page->IsShown())
            continue;
        // The track is the same for every pass, so a type of 24 or more skips all shown pages and
        // logs once for each. The result becomes -1 only if at least one page is shown; otherwise
        // it stays 0.
        if (track.m_TrackType >= kTrackTypeLimit)
        {
            ZLOG(6, "Illegal trackID");
            result = -1;
            continue;
        }
        switch (section)
        {
        case kSectionPlugin:
            if (control->m_ControlRef.m_Param == 13)
            {
                // The return leaves the page loop at the first shown page, so this signal goes out
                // a single time and parameter 13 is never posted to a page or a handler. A break
                // here would repeat it for each further shown page.
                emit updatePluginStateToSnapshot(track, control->m_Value);
                return result;
            }
            break;
        case kSectionChannelName:
        {
            emit channelNameChanged(track);
            ZSTrackID current;
            // The text is taken from the control only if its track is the current channel. If the
            // current channel cannot be read, just the general signal above goes out.
            if (GetCurrentChannelTrackID(current) == 0 && current == track)
                emit currentChannelNameChanged(BoundedLatin1(control->m_Text, sizeof control->m_Text));
            break;
        }
        case kSectionTalkback:
            if (track.m_TrackType == 8 && track.m_Index == 0 && control->m_ControlRef.m_Param == 0)
                emit talkStatusChanged(control->m_Value != 0.0);
            break;
        case kSectionChannelSelect:
            // The cast makes 0xFFFFFFFF of -1, so this signal tells that the selection changed
            // without giving a usable channel number. The top-bar route emits the same signal with
            // a real value.
            emit currentChannelChanged(static_cast<unsigned int>(-1));
            break;
        default:
            break;
        }
        // The patch page is sent each control that gets this far and sorts them itself. For the
        // other shown pages the receiver is the main window, and only if the key has a handler,
        // which keeps the GUI queue free of controls nobody would take.
        if (view == kPatchView)
        {
            auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindViewNotification, view,
                                               ZCGUICustomEvent::eTypeMixerStruct);
            // Until it is posted the event belongs to this function, so it is deleted when it
            // cannot take the record. Once posted it belongs to Qt and must not be touched again,
            // since the GUI thread may already have delivered and deleted it.
            if (event->SetMixerBasicStruct(*control) == 0)
                PostToGUIThread(page, event);
            else
                delete event;
        }
        else if (hasHandler)
        {
            auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindViewNotification, view,
                                               ZCGUICustomEvent::eTypeMixerStruct);
            if (event->SetMixerBasicStruct(*control) == 0)
                PostToGUIThread(this, event);
            else
                delete event;
        }
    }
    return result;
}

// ---- Parameters -----------------------------------------------------------------------------------

int ZCMixerAppMainWnd::NotifyMixerParam(const ZSMixerParam* param)
{
    if (!param)
    {
        ZLOG(6, "Param is 0");
        return 0;
    }
    using ZTRow = void (*)(ZCMixerAppMainWnd&, const ZSMixerParam&);
    // One row per parameter the road reacts to; every other id does nothing.
    static const std::unordered_map<int, ZTRow> rows = [] {
        // Built once, on the first call; the language makes that first build wait for other
        // threads that arrive meanwhile. The lambdas capture nothing, so they fit a plain function
        // pointer, and whatever they need has to come in through w and p. An id added twice keeps
        // the later row.
        std::unordered_map<int, ZTRow> t;
        auto add = [&t](std::initializer_list<int> ids, ZTRow row) {
            for (int id : ids)
                t[id] = row;
        };
        add({eMixerParamType_ScenesList}, [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.sceneListChanged(); });
        add({eMixerParamType_SceneRecalledIndex},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.currentSceneChanged(p.m_Value); });
        add({eMixerParamType_SceneName}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            // As in the rows below, the parameter id is the only evidence for the derived type
            // behind p. A row added under an id with a different record would read fields that are
            // not there.
            emit w.sceneNameChanged(p.m_Value, Latin1(static_cast<const ZSMixerParamSceneName&>(p).m_Name));
        });
        add({eMixerParamType_SceneScopeCIDs, eMixerParamType_SceneScopeAsgs},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.sceneScopeUpdate(); });
        add({eMixerParamType_SceneScopePars, eMixerParamType_RecallSafeControlIDs, eMixerParamType_RecallSafeMixerParams},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.recallSafeChainerControlsUpdate(); });
        add({eMixerParamType_SceneDirty},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.sceneDirtyChanged(p.m_Value != 0); });
        add({eMixerParamType_SceneHot}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            emit w.SceneHotChanged(static_cast<const ZSMixerParamHotScene&>(p).m_HotScenes);
        });
        add({eMixerParamType_SceneOpUndoNum},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.sceneUndoCount(p.m_Value); });
        add({eMixerParamType_SceneRID}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            emit w.sceneExternalIdChanged(p.m_Value, static_cast<const ZSMixerParamSceneRemoteID&>(p).m_RemoteID);
        });
        add({eMixerParamType_RecallSafeRoutings},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.recallSafeRoutingsUpdate(); });
        add({eMixerParamType_SessionChanged}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            QString text = Utf8(static_cast<const ZSMixerParamStr&>(p).m_Str);
            // An empty name in the record makes the row ask for the session name itself. The dirty
            // flag that comes back with it is not used: the signal carries false, and the dirty
            // state is reported by the next row.
            if (text.isEmpty())
            {
                bool dirty = false;
                w.GetCurrentSessionName(-1, text, dirty);
            }
            emit w.currentSessionChanged(text, false);
        });
        add({eMixerParamType_SessionDirty},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.sessionDirtyStatus(p.m_Value != 0); });
        add({eMixerParamType_PresetsName, eMixerParamType_PresetsCurrentChannelName},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
                // Each shown page gets an event with its own copy, because Qt deletes an event
                // after its one delivery. A hidden page gets nothing, so it has to read the name
                // itself when it is shown.
                for (uint16_t view : {uint16_t(2), uint16_t(4), uint16_t(0)})
                {
                    ZCMixerView* page = w.FindTabPage(view);
                    if (!page || !page->IsShown())
                        continue;
                    auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindPresetName, -1,
                                                       ZCGUICustomEvent::eTypeMixerStruct);
                    if (event->SetMixerBasicStruct(p) == 0)
                        w.PostToGUIThread(page, event);
                    else
                        delete event;
                }
            });
        add({eMixerParamType_PresetsDirty}, [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.presetDirty(); });
        add({eMixerParamType_MixerSettingLockOptions},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.mixerSettingsLockOptionChanged(); });
        add({eMixerParamType_MixerSettingMaxCalvermints}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            // The rack-count text belongs to the top bar: read and written on the GUI thread.
            const int value = p.m_Value;
            // The number is copied out first because the record belongs to the caller and may be
            // gone when the lambda runs. Holding the window by reference works because the window
            // is also the context object: Qt drops the queued call if it is destroyed before.
            QMetaObject::invokeMethod(
                &w,
                [&w, value] {
                    if (!w.m_pTopBar)
                        return;
                    // Only the part after the slash is replaced: "12/64" with a new maximum of 128
                    // becomes "12/128". An empty text splits into one empty part and gives "/128".
                    const QString used = w.m_pTopBar->GetRackCountText().split(QLatin1Char('/')).value(0);
                    w.m_pTopBar->SetRackCountText(QStringLiteral("%1/%2").arg(used).arg(value));
                },
                Qt::QueuedConnection);
        });
        add({eMixerParamType_MixerSettingTempo}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            const double tempo = static_cast<const ZSMixerParamDouble&>(p).m_DoubleValue;
            // The parameter id serves as the slot number, so a waiting tempo and a waiting time
            // code cannot push each other out.
            w.CoalesceOnGUIThread(eMixerParamType_MixerSettingTempo, [&w, tempo] { emit w.tempoChanged(tempo); });
        });
        add({eMixerParamType_MixerSettingSyncTempo},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.syncTempoChanged(); });
        add({eMixerParamType_SysInvNetworkInterfaces}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            const auto& list = static_cast<const ZSMixerParamNetworkInterfaces&>(p);
            QString name;
            // The index comes from the record, so it is checked against the array first. An index
            // at or past kMaxInterfaces leaves the name empty, and the signal still goes out with
            // that empty name.
            if (list.m_Selected < ZSMixerParamNetworkInterfaces::kMaxInterfaces)
                name = BoundedLatin1(list.m_Interfaces[list.m_Selected], ZSMixerParamNetworkInterfaces::kNameSize);
            emit w.networkInterfaceChanged(name);
        });
        add({eMixerParamType_SysInvUserSelectedSampleRate},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.userSRChanged(static_cast<uint32_t>(p.m_Value)); });
        add({eMixerParamType_SysInvVNDeviceName}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            for (uint16_t view : {uint16_t(4), uint16_t(5)})
            {
                ZCMixerView* page = w.FindTabPage(view);
                if (!page || !page->IsShown())
                    continue;
                auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindDeviceName, view,
                                                   ZCGUICustomEvent::eTypeMixerStruct);
                if (event->SetMixerBasicStruct(p) == 0)
                    w.PostToGUIThread(page, event);
                else
                    delete event;
            }
        });
        add({eMixerParamType_SysInvAudioParams}, [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.AudioParamsChanged(); });
        add({eMixerParamType_SysInvSRMode}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.srModeChanged(p.m_Value); });
        add({eMixerParamType_SysInvAssignToProxy}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            emit w.deviceHDAssignmentChanged(Latin1(static_cast<const ZSMixerParamAssignToCalvermint&>(p).m_DeviceID));
        });
        add({eMixerParamType_SysInvIOModeChanged}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            emit w.IOBoxIOModeChanged(Latin1(static_cast<const ZSMixerParamStr&>(p).m_Str), p.m_Value != 0);
        });
        add({eMixerParamType_SysInvIOMIncompatible}, [](ZCMixerAppMainWnd& w, const ZSMixerParam&) {
            // Whether the firmware dialog is showing is a widget question: asked on the GUI thread.
            QMetaObject::invokeMethod(
                &w,
                [&w] {
                    // While the dialog is visible the notice is dropped and not kept for later.
                    if (!(w.m_pFWUpdateDlg && w.m_pFWUpdateDlg->isVisible()))
                        emit w.iomIncompatible();
                },
                Qt::QueuedConnection);
        });
        add({eMixerParamType_SysInvVNSDropCount}, [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.audioDropCount(); });
        add({eMixerParamType_CuesOnOff},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.cueStatusChanged(p.m_Value != 0); });
        add({eMixerParamType_VeldranetStatus}, [](ZCMixerAppMainWnd& w, const ZSMixerParam&) {
            if (w.m_bMixerTabFollowsVNStatus)
                emit w.enableMixerTab();
        });
        add({eMixerParamType_MIDITimeCode}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            // The flag is tested here to save the work and again in the queued function, because
            // the display may be switched off between arrival and delivery. Without the second
            // test a late time code would overwrite the system clock text, which goes out through
            // the same signal.
            if (!w.m_bMTCDisplay)
                return;
            const auto& tc = static_cast<const ZSMixerParamMIDITimeCode&>(p);
            const QString text =
                QString::asprintf("%02d:%02d:%02d:%02d", tc.m_Hours, tc.m_Minutes, tc.m_Seconds, tc.m_Frames);
            w.CoalesceOnGUIThread(eMixerParamType_MIDITimeCode, [&w, text] {
                if (w.m_bMTCDisplay)
                    emit w.midiTimeCodeChanged(text);
            });
        });
        add({eMixerParamType_MIDITimeCodeSetting}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            const bool on = p.m_Value != 0;
            // The flag has to be set before the reset is queued, as the queued function tests it
            // and would otherwise emit nothing. A waiting 01:02:03:04 is replaced by 00:00:00:00
            // in the shared slot, and a newer time code may in turn replace the reset. Switching
            // off queues nothing; a waiting time code then finds the flag false.
            w.m_bMTCDisplay = on;
            emit w.displayMTCModeChanged();
            // Through the time code's own slot, so that no older time code can follow the reset.
            if (on)
                w.CoalesceOnGUIThread(eMixerParamType_MIDITimeCode, [&w] {
                    if (w.m_bMTCDisplay)
                        emit w.midiTimeCodeChanged(QStringLiteral("00:00:00:00"));
                });
        });
        add({eMixerParamType_MIDIFollowProgramChange},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.midiFollowProgramChangeStatus(p.m_Value != 0); });
        add({eMixerParamType_IdentifyDevice}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            const auto& identify = static_cast<const ZSMixerParamIdentifyDevice&>(p);
            emit w.deviceIdentifyStateChanged(Latin1(identify.m_DeviceID), static_cast<uint>(identify.m_DeviceKind),
                                              p.m_Value != 0);
        });
        add({eMixerParamType_CalvermintVoices}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            const auto& voices = static_cast<const ZSMixerParamVoices&>(p);
            // The used/total form is shared with the maximum row above, which splits this text at
            // the slash and keeps the first part. Changing the separator here means changing it
            // there too. Both rows queue to the same window, so their updates are applied in the
            // order in which they were queued.
            const QString text = QStringLiteral("%1/%2").arg(voices.m_UsedVoices).arg(voices.m_TotalVoices);
            QMetaObject::invokeMethod(
                &w,
                [&w, text] {
                    if (w.m_pTopBar)
                        w.m_pTopBar->SetRackCountText(text);
                },
                Qt::QueuedConnection);
        });
        add({eMixerParamType_AppView}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            emit w.changeCurrentTab(p.m_Value);
            if (p.m_Value == 5)
                emit w.showInventoryTab();
        });
        add({eMixerParamType_ErrorEvents}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            // The signal takes a char*, hence the const_cast. The text is a literal from the
            // table, so a receiver must neither write to it nor free it.
            if (const char* text = ErrorEventText(p.m_Value))
                emit w.setErrorEvent(static_cast<const ZSMixerParamMessageEvent&>(p).m_Severity, p.m_Value,
                                     const_cast<char*>(text));
        });
        add({eMixerParamType_BroadcastMessage}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            const auto& message = static_cast<const ZSMixerParamMessageEvent&>(p);
            emit w.updateDisplayMessage(p.m_Value, static_cast<uint32_t>(message.m_Severity), Latin1(message.m_Message));
        });
        add({eMixerParamType_MixerLockStatus},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { emit w.mixerLockStatus(p.m_Value); });
        add({eMixerParamType_SurfaceStatus}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            const auto& status = static_cast<const ZSMixerParamSurfaceStatus&>(p);
            // An empty name selects the overload without arguments, and the state and message of
            // such a record are not passed on.
            if (status.m_Name.empty())
                emit w.surfaceDriverStatusChanged();
            else
                emit w.surfaceDriverStatusChanged(Latin1(status.m_Name), Latin1(status.m_Status), status.m_State,
                                                  Latin1(status.m_Message));
        });
        add({eMixerParamType_FullInventory}, [](ZCMixerAppMainWnd& w, const ZSMixerParam&) { emit w.inventoryChanged(); });
        add({eMixerParamType_DeviceChannelInfoChanged}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            emit w.deviceChannelConfigurationChanged(Latin1(static_cast<const ZSMixerParamStr&>(p).m_Str));
        });
        add({eMixerParamType_ConnConflictsMsg}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            emit w.connectionsConflictsErrorMsg(Utf8(static_cast<const ZSMixerParamStr&>(p).m_Str));
        });
        add({eMixerParamType_OwnershipInfo}, [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) {
            const auto& info = static_cast<const ZSMixerParamOwnershipInfo&>(p);
            // Both states have to be something other than 2 and 5. A primary state of 1 with a
            // secondary state of 2 gives false, and 1 with 1 gives true.
            const bool exclusive = !IsReleasedOwnership(info.m_Ownership.m_PrimaryState) &&
                                   !IsReleasedOwnership(info.m_Ownership.m_SecondaryState);
            emit w.exclusivenessNotification(Utf8(info.m_DeviceID), exclusive);
        });
        add({eMixerParamType_NetworkCongenstion},
            [](ZCMixerAppMainWnd& w, const ZSMixerParam& p) { w.m_NetworkCongestion = p.m_Value; });
        return t;
    }();
    // The answer is 0 for a null parameter, an id without a row and a handled one alike, so a
    // caller cannot learn from it whether anything was done.
    const auto it = rows.find(param->m_Type);
    if (it != rows.end())
        it->second(*this, *param);
    return 0;
}

// ---- Surface information --------------------------------------------------------------------------

int ZCMixerAppMainWnd::NotifySurface_SurfaceControlInfo(const ZSSurfaceControlInfo* info, int)
{
    if (!info)
    {
        ZLOG(4, "pSurfaceCInfo NULL in NotifySurface_SurfaceControlInfo");
        return 0;
    }
    const uint16_t view = info->m_ControlID.m_ViewID.m_View;
    const uint16_t subView = info->m_ControlID.m_ViewID.m_SubView;
    const uint16_t* path = info->m_ControlID.m_Path;
    if (view >= kTabSlots)
    {
        ZLOG(6, "Illegal view ID");
        return 0;
    }
    // Views 7 to 10 carry commands and do not name the page they act on, so they are sorted out
    // before the page lookup further down. The view id is also what decides the derived record
    // type in these casts, so a sender must pair the two correctly.
    switch (view)
    {
    case 8:
        return NotifySurface_SurfaceControlInfo_FloatingWindows(static_cast<const ZSFloatingWindowsSurfaceControlInfo*>(info));
    case 7:
        if (path[0] != 0)
        {
            // This goes to page 2 whether or not it is shown, unlike the general route below,
            // which drops information for a hidden page. The call runs on the calling thread.
            if (ZCMixerView* page = FindTabPage(2))
                page->NotifyView_SurfaceCInfo(info, 0);
        }
        else if (path[1] == 3)
            emit changeCurrentTab(static_cast<int>(info->m_Value));
        // id2 7, 9 and 10 address a side bar of the CHANNEL page that this program does not have.
        return 0;
    case 9:
        NotifySurface_SurfaceControlInfo_Session(static_cast<const ZSSurfaceControlInfoSession*>(info));
        return 0;
    case 10:
        if (ZCMixerView* page = FindTabPage(0))
            page->NotifyView_SurfaceCInfo(info, 0);
        return 0;
    default:
        break;
    }
    // Everything for view 6 with sub-view 1 ends in this branch, including paths that match
    // nothing; the page of view 6 does not see it.
    if (view == 6 && subView == 1)
    {
        if (path[0] == 2)
            emit dockUndockHPFloater(info->m_Value == 1.0);
        return 0;
    }
    if (info->m_InfoType == kMenuInfoType)
    {
        // The menu record is copied and delivered later by customEvent, which looks up the page
        // from the view id at that time. This branch comes before the test for a shown page, so
        // menu information also reaches a hidden one.
        auto* event = new ZCGUICustomEvent(ZCGUICustomEvent::eKindSurfaceControlInfo, -1,
                                           ZCGUICustomEvent::eTypeCommandForMainWindow);
        event->SetSurfaceControlInfo(*static_cast<const ZSSurfaceControlInfoMenu*>(info));
        PostToGUIThread(this, event);
        return 0;
    }
    ZCMixerView* page = FindTabPage(view);
    const bool pageShown = page && page->IsShown();
    // Information for a hidden page is dropped, except for path 0, 3, the tab change. Without that
    // exception a request sent under the id of a hidden page could not switch tabs: view 4 hidden,
    // path 0, 3 and value 2 still ends in changeCurrentTab(2).
    if (!pageShown && !(path[0] == 0 && path[1] == 3))
        return 0;
    if (path[0] != 0)
    {
        if (pageShown)
            page->NotifyView_SurfaceCInfo(info, 0);
        return 0;
    }
    if (NotifySurface_SurfaceControlInfo_TopBar(info) != 0)
        ZLOG(6, "Error on NotifySurface_SurfaceControlInfo_TopBar");
    // For view 4 the third and fourth path elements go out as a pair in the two-argument signal.
    // If the third is 0, the top-bar call above has already sent the one-argument form with the
    // value, so both reach the receivers, in that order.
    if (view == 4 && path[1] == 1)
        emit currentChannelChanged(static_cast<unsigned int>(path[2]), static_cast<unsigned int>(path[3]));
    return 0;
}

int ZCMixerAppMainWnd::NotifySurface_SurfaceControlInfo_TopBar(const ZSSurfaceControlInfo* info)
{
    const uint16_t* path = info->m_ControlID.m_Path;
    // The caller has made sure that the first path element is 0, so the second one selects the
    // command. Commands without a case are ignored and also return 0.
    switch (path[1])
    {
    case 1:
        if (path[2] == 0)
        {
            emit currentChannelNameChanged(BoundedLatin1(info->m_Text, sizeof info->m_Text));
            emit currentChannelChanged(static_cast<unsigned int>(info->m_Value));
        }
        break;
    case 2:
        if (info->m_Value != 0.0)
            emit showPlugin();
        else
            emit hidePlugin();
        break;
    case 3:
        emit changeCurrentTab(static_cast<int>(info->m_Value));
        break;
    case 4:
        // The engine has finished its side of a view change and waits until the GUI has too. The
        // wait blocks the calling thread, so the GUI thread itself must never ask for it.
        if (IsOnGUIThread())
        {
            ZLOG(4, "blocking connection, guaranteed deadlock if we're on main thread");
            return 0;
        }
        // A closing window may no longer deliver queued calls, and the engine's thread would then
        // sit out the whole wait limit for nothing.
        if (m_bClosing)
            return 0;
        WaitForViewChangeOnGUIThread();
        break;
    case 5:
        NotifyUserKeyPressed(ZTUserKey(path[3], path[4]));
        break;
    case 6:
        NotifyUserKeyReleased(ZTUserKey(path[3], path[4]));
        break;
    default:
        break;
    }
    return 0;
}

void ZCMixerAppMainWnd::NotifySurface_SurfaceControlInfo_Session(const ZSSurfaceControlInfoSession* info)
{
    const uint16_t* path = info->m_ControlID.m_Path;
    switch (path[0])
    {
    case 2:
    case 3:
    {
        // The three bytes are packed with the first one highest: 0x12, 0x34 and 0x56 give
        // 0x123456.
        const int colour = (info->m_FlagsB[0] << 16) | (info->m_FlagsB[1] << 8) | info->m_FlagsB[2];
        const uint16_t id3 = path[2];
        const bool first = path[0] == 2;
        // Both texts are copied out now because the record belongs to the caller and the queued
        // lambda below runs after this function has returned.
        const QString text = BoundedLatin1(info->m_Text, sizeof info->m_Text);
        const QString second = BoundedLatin1(info->m_TextA, sizeof info->m_TextA);
        // Number 0 goes two ways, as an update signal here and as widget text below. In the
        // signal, path 2 becomes kind 0 and path 3 becomes kind 1.
        if (id3 == 0)
        {
            ZSTopBarUpdate update;
            update.m_Kind = first ? 0 : 1;
            update.m_Value = colour;
            update.m_Text = text;
            update.m_Extra = id3;
            emit sendDataToTopbar(update);
        }
        // The session displays are widgets of the top bar: set on the GUI thread.
        QMetaObject::invokeMethod(
            this,
            [this, first, id3, colour, text, second] {
                // Number 0 puts the first text on the main window's own top bar, number 1 puts the
                // second text on the active one, and higher numbers do nothing. The choice is made
                // inside the queued call, so it falls on the top bar that is active when the text
                // is set.
                ITopBar* topBar = id3 == 1 ? GetActiveTopBar() : m_pTopBar;
                if (!topBar || id3 > 1)
                    return;
                const QString& shown = id3 == 1 ? second : text;
                if (first)
                    topBar->SetSessionControlText(shown, id3, colour);
                else
                    topBar->SetSessionControlTextAlt(shown, id3, colour);
            },
            Qt::QueuedConnection);
        break;
    }
    case 5:
        emit KnKOwnershipChanged(static_cast<unsigned int>(info->m_Value));
        break;
    case 6:
        // The cast goes up to the common base and down again, because the first path element, not
        // the declared parameter type, tells which record was sent. QVariant::fromValue stores a
        // copy, so the signal may outlive the record.
        emit changeYJSettingsForRemoteConsole(QVariant::fromValue(
            *static_cast<const ZSSettingsForRemoteConsoleSurfaceControlInfo*>(static_cast<const ZSSurfaceControlInfo*>(info))));
        break;
    case 7:
    {
        const auto* mirror =
            static_cast<const ZSMirrorSurfaceStatusControlInfo*>(static_cast<const ZSSurfaceControlInfo*>(info));
        emit setTopBarMirrorStatus(mirror->m_Status, mirror->m_Error);
        break;
    }
    case 8:
        emit loadSessionFromSurface(QVariant::fromValue(*info));
        break;
    default:
        break;
    }
}

int ZCMixerAppMainWnd::NotifySurface_SurfaceControlInfo_FloatingWindows(const ZSFloatingWindowsSurfaceControlInfo* info)
{
    const uint16_t stripType = info->m_ControlID.m_Path[0];
    // Strip types of 3 and above are unknown and give -19. Types 0 and 1 are known but not served
    // and give -25, so only type 2 gets past both tests.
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
    int kind = 0;
    // The command numbers have their own order and are mapped one by one, so they do not depend on
    // the order of the event kinds. Nothing has been allocated yet when an unknown command
    // returns.
    switch (info->m_ControlID.m_Path[1])
    {
    case 0: kind = ZCGUICustomEvent::eKindResizeFloatingWindow; break;
    case 1: kind = ZCGUICustomEvent::eKindFocusFloatingWindow; break;
    case 2: kind = ZCGUICustomEvent::eKindFloatingWindowBypass; break;
    case 3: kind = ZCGUICustomEvent::eKindFloatingWindowSlotID; break;
    case 4: kind = ZCGUICustomEvent::eKindFloatingWindowChannelTitle; break;
    case 5: kind = ZCGUICustomEvent::eKindShowFloatingWindow; break;
    case 6: kind = ZCGUICustomEvent::eKindOpenFloatingWindow; break;
    case 7: kind = ZCGUICustomEvent::eKindCloseFloatingWindow; break;
    case 8: kind = ZCGUICustomEvent::eKindFloatingWindowPluginTitle; break;
    default:
        ZLOG(6, "Unknown Floating Windows command");
        return -19;
    }
    // Every command, the bypass state and slot id included, acts on the windows on the GUI thread.
    auto* event = new ZCGUICustomEvent(kind, -1, ZCGUICustomEvent::eTypeCommandForMainWindow);
    event->SetSurfaceControlInfo(*info);
    // The 0 returned after this means that the command was queued, not that it was carried out: a
    // window that no longer exists is noticed later, in HandleFloatingWindowEvent.
    PostToGUIThread(this, event);
    return 0;
}

// ---- GUI thread -------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::customEvent(QEvent* event)
{
    // Custom events of other origin go to the base class. The cast below relies on this test.
    if (!ZCGUICustomEvent::FromEvent(event))
    {
        QMainWindow::customEvent(event);
        return;
    }
    auto* guiEvent = static_cast<ZCGUICustomEvent*>(event);
    switch (guiEvent->GetEventKind())
    {
    case ZCGUICustomEvent::eKindSurfaceControlInfo:
        // The page is looked up at delivery, and information for a view without a page is silently
        // dropped.
        if (const ZSSurfaceControlInfo* info = guiEvent->GetSurfaceControlInfo())
            if (ZCMixerView* page = FindTabPage(info->m_ControlID.m_ViewID.m_View))
                page->NotifyView_SurfaceCInfo_OnMainThread(info);
        break;
    case ZCGUICustomEvent::eKindOpenFloatingWindow:
    case ZCGUICustomEvent::eKindCloseFloatingWindow:
    case ZCGUICustomEvent::eKindResizeFloatingWindow:
    case ZCGUICustomEvent::eKindFocusFloatingWindow:
    case ZCGUICustomEvent::eKindFloatingWindowChannelTitle:
    case ZCGUICustomEvent::eKindFloatingWindowPluginTitle:
    case ZCGUICustomEvent::eKindShowFloatingWindow:
    case ZCGUICustomEvent::eKindFloatingWindowBypass:
    case ZCGUICustomEvent::eKindFloatingWindowSlotID:
        HandleFloatingWindowEvent(*guiEvent);
        break;
    case ZCGUICustomEvent::eKindWizardStep:
    case ZCGUICustomEvent::eKindDismissWizard:
    case ZCGUICustomEvent::eKindToggleWizardButton:
    case ZCGUICustomEvent::eKindPoseToast:
    case ZCGUICustomEvent::eKindDismissToast:
        // The wizard and the toasts join with the progress-status messages that post these.
        ZLOG(5, "ZCMixerAppMainWnd::customEvent: no wizard or toast centre for kind " << guiEvent->GetEventKind());
        break;
    case ZCGUICustomEvent::eKindViewNotification:
        HandleViewNotificationEvent(*guiEvent);
        break;
    default:
        ZLOG(6, "ZCMixerAppMainWnd::customEvent: Unknown GUI custom event");
        break;
    }
    // The handlers above return to this function even when they stop early, so the copies are
    // released for every kind. A handler must not keep a pointer to the record or the information,
    // as both end here.
    guiEvent->ReleaseSurfaceControlInfo();
    guiEvent->ReleaseMixerBasicStruct();
}

void ZCMixerAppMainWnd::HandleViewNotificationEvent(const ZCGUICustomEvent& event)
{
    switch (event.GetNotificationType())
    {
    case ZCGUICustomEvent::eTypeMixerStruct:
    {
        const ZSMixerBasicStruct* record = event.GetMixerBasicStruct();
        if (!record)
            return;
        if (record->m_Kind == eMixerStructKind_Control)
        {
            const ZTSectionControlKey key = KeyOf(*static_cast<const ZSMixerControl*>(record));
            // The key is built by the same KeyOf as on the posting side, so a control posted by
            // NotifySurface_MixerControl finds its entry again. A miss means that the event was
            // posted some other way.
            const auto it = m_SectionControlIDToFunctionMap.find(key);
            if (it == m_SectionControlIDToFunctionMap.end())
            {
                ZLOG(6, "sectionControlID must be defined at m_SectionControlIDToFunctionMap");
                return;
            }
            it->second(*this, event, key);
        }
        else if (record->m_Kind == eMixerStructKind_Param)
            ZLOG(6, "ZCMixerAppMainWnd::NotifyView_MixerParam: Not implemented");
        return;
    }
    case ZCGUICustomEvent::eTypeSurfaceInfoForView:
        ZLOG(6, "ZCMixerAppMainWnd::NotifyView_SurfaceCInfo: Not implemented");
        return;
    default:
        ZLOG(6, "ZCMixerAppMainWnd::customEvent: invalid pGUICustomEvent->GetNotificationType() "
                    << event.GetNotificationType());
        return;
    }
}

void ZCMixerAppMainWnd::HandleFloatingWindowEvent(const ZCGUICustomEvent& event)
{
    // This cast holds because events of the floating-window kinds are filled from a
    // ZSFloatingWindowsSurfaceControlInfo. Code that posts one of these kinds has to supply the
    // same record type.
    const auto* info = static_cast<const ZSFloatingWindowsSurfaceControlInfo*>(event.GetSurfaceControlInfo());
    if (!info)
        return;
    const WId winId = static_cast<WId>(info->m_Reference);
    switch (event.GetEventKind())
    {
    case ZCGUICustomEvent::eKindCloseFloatingWindow:
        HandleCloseFloatingWindowEvent(*info);
        return;
    case ZCGUICustomEvent::eKindResizeFloatingWindow:
    {
        const auto it = m_FloatingWindows.find(winId);
        // A missing entry and an entry with a null window are treated alike. A resize may well
        // arrive after its window was closed, because both commands wait in the same queue.
        if (it == m_FloatingWindows.end() || !it->second)
        {
            ZLOG(6, "ZCMixerAppMainWnd::HandleResizeFloatingWindowEvent: Invalid WinID - resizing an already destroyed window?");
            return;
        }
        it->second->resize(info->m_WindowA, info->m_WindowB);
        return;
    }
    case ZCGUICustomEvent::eKindFocusFloatingWindow:
    {
        const auto it = m_FloatingWindows.find(winId);
        if (it != m_FloatingWindows.end() && it->second)
        {
            // raise() puts the window on top of its siblings and activateWindow() asks for the
            // keyboard focus; neither does the other's work.
            it->second->raise();
            it->second->activateWindow();
        }
        return;
    }
    default:
        // Opening, titles, placement, bypass and slot ids need the floating plug-in window itself.
        ZLOG(5, "ZCMixerAppMainWnd: floating-window event " << event.GetEventKind() << " has no window kind to act on");
        return;
    }
}

void ZCMixerAppMainWnd::HandleCloseFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const WId winId = static_cast<WId>(info.m_Reference);
    if (winId == 0)
        return;
    QWidget* window = nullptr;
    // The entry is removed before anything else happens to the window, so a later resize or focus
    // event for this id finds nothing. erase() returns the next position, which is why the
    // iterator moves on only in the other branch.
    for (auto it = m_FloatingWindows.begin(); it != m_FloatingWindows.end();)
    {
        if (it->first == winId)
        {
            window = it->second;
            it = m_FloatingWindows.erase(it);
        }
        else
            ++it;
    }
    // A second close for the same id finds no window and returns here, so the engine gets one
    // confirmation and not two.
    if (!window)
        return;
    window->hide();
    // The engine's own close confirmation: control 8 of the window's track and slot, value 0.
    ZSMixerControl confirm;
    // The first two path elements were the strip type and the command; the next three name the
    // plug-in. A path of 2, 7, 1, 5, 3 closes the window of track type 1, track index 5, slot 3.
    confirm.m_ControlRef.m_TrackType = info.m_ControlID.m_Path[2];
    confirm.m_ControlRef.m_TrackIndex = info.m_ControlID.m_Path[3];
    confirm.m_ControlRef.m_SubElement = info.m_ControlID.m_Path[4];
    confirm.m_ControlRef.m_Param = 8;
    confirm.m_Value = 0.0;
    SetMixerControl(&confirm);
    // The result of the confirmation is not looked at, so the window goes away even if it fails.
    // deleteLater() leaves the deletion to the event loop, after the calls now running have
    // returned; until then the window stays hidden.
    window->deleteLater();
}

void ZCMixerAppMainWnd::WaitForViewChangeOnGUIThread()
{
    // Bounded: a GUI thread held by a modal dialog, or a window going away (the queued call is then
    // dropped with it), never holds the engine's thread for ever.
    auto finished = std::make_shared<QSemaphore>(0);
    // The lambda shares ownership of the semaphore because it may run after the wait below has
    // timed out and this function has returned. A semaphore on the stack would be gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, finished] {
            // The signal comes before the release, so receivers connected directly have finished
            // when the engine's thread goes on. Work that a receiver queues for later is not
            // waited for.
            emit viewChangeUpdateFinished();
            finished->release();
        },
        Qt::QueuedConnection);
    // A timeout ends the wait but does not cancel the queued call, so viewChangeUpdateFinished may
    // still be emitted afterwards. The limit must not be negative, since QSemaphore would then
    // wait without end.
    if (!finished->tryAcquire(1, m_ViewChangeWaitMs))
        ZLOG(6, "view change not finished on the GUI thread within " << m_ViewChangeWaitMs
                                                                     << " ms; the engine goes on");
}
