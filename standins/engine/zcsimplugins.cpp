// The simulated console's plug-in windows (see zcsimplugins.h).
#include "zcsimplugins.h"

#include <cstring>

#include "zcsimnotifier.h"
#include "zctx_app_interface.h"
#include "zsfloatingwindowscontrol.h"
#include "zssurfacecontrolinfo.h"

using tqMixerNS::ZSFloatingWindowsControl;
using tqMixerNS::ZSMixerControl;

namespace {
constexpr uint16_t kFloatingWindowsView = 8;
constexpr uint16_t kPluginStrip = 2;
constexpr int32_t kNoPosition = ZSFloatingWindowsControl::kNoPosition;
// The plug-in name of an opening window starts at this byte of the information.
constexpr std::size_t kPluginNameOffset = 63;

// Copies at most `room` - 1 bytes and always ends the text with a zero, so a room of 8 keeps 7
// bytes of a longer name. `room` must be at least 1, since `room` - 1 is unsigned and would wrap
// at 0.
void CopyPluginText(char* to, std::size_t room, const std::string& text)
{
    const std::size_t n = std::min(room - 1, text.size());
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}
}  // namespace

bool ZCSimPlugins::Handles(const ZSMixerControl& control)
{
    // The kind alone is not enough: the size shows that the record is really as long as its
    // derived type, which the static_cast in OnControlSet relies on.
    return (control.m_ControlType == tqMixerNS::ZSPluginViewControl::kControlKind &&
            control.m_Size >= static_cast<int32_t>(sizeof(tqMixerNS::ZSPluginViewControl))) ||
           (control.m_ControlType == ZSFloatingWindowsControl::kControlKind &&
            control.m_Size >= static_cast<int32_t>(sizeof(ZSFloatingWindowsControl)));
}

bool ZCSimPlugins::ChangesPlugin(const ZSMixerControl& control)
{
    const auto& ref = control.m_ControlRef;
    if (control.m_ControlType == tqMixerNS::ZSPluginViewControl::kControlKind)
        return Handles(control) && ref.m_Section == kPluginSection && control.m_Value == 1.0;
    // A range test, so it depends on the filter, dynamics, EQ and plug-in sections lying next to
    // each other in the enumeration, with Filter lowest and Plugins highest.
    return control.m_ControlType == 0 && ref.m_TrackType != tqMixerNS::eTrackType_App &&
           ref.m_Section >= tqMixerNS::eSection_Filter && ref.m_Section <= tqMixerNS::eSection_Plugins;
}

std::string ZCSimPlugins::PluginName(int32_t slot)
{
    return "Stand-in Plug-in " + std::to_string(slot + 1);
}

void ZCSimPlugins::OnControlSet(const ZSMixerControl& control, bool bypassedNow, ZCSimNotifier& notifier,
                                const ZTChannelName& channelName)
{
    const auto& ref = control.m_ControlRef;
    if (control.m_ControlType == tqMixerNS::ZSPluginViewControl::kControlKind && Handles(control))
    {
        // Only the plug-in slots have windows of their own here.
        if (ref.m_Section != kPluginSection || ref.m_Element < 0 || control.m_Value != 1.0)
            return;
        const ZTKey key{ref.m_TrackType, ref.m_TrackIndex, ref.m_Element};
        // The first request opens the window. A repeat brings it to the front, but only once the
        // program has reported its area; between the two, a repeat sends nothing.
        const auto it = m_Windows.find(key);
        if (it == m_Windows.end())
        {
            Open(key, bypassedNow, notifier, channelName);
        }
        else if (it->second.m_NativeArea != 0)
        {
            ZSFloatingWindowsSurfaceControlInfo focus = Info(key, eCommandFocus);
            focus.m_Reference = it->second.m_NativeArea;
            Enqueue(notifier, focus);
        }
        return;
    }
    if (control.m_ControlType == ZSFloatingWindowsControl::kControlKind && Handles(control))
    {
        const auto& report = static_cast<const ZSFloatingWindowsControl&>(control);
        const ZTKey key{ref.m_TrackType, ref.m_TrackIndex, ref.m_Element};
        switch (ref.m_Param)
        {
        case tqMixerNS::eControlID_FloatWnd_Opened:
        {
            // Creates the entry if there is none, so a window the program reports without a
            // request from here is tracked too.
            ZSWindow& window = m_Windows[key];
            // From here on the window can be focused and asked to close; both need this area as
            // their reference.
            window.m_NativeArea = report.m_NativeWindow;
            window.m_X = report.m_X;
            window.m_Y = report.m_Y;
            window.m_AlwaysOnTop = report.m_AlwaysOnTop != 0;
            // The plug-in draws its view into the area the program made for it.
            m_Views.Open(report.m_NativeWindow, report.m_Width, report.m_Height, PluginName(ref.m_Element));
            break;
        }
        case tqMixerNS::eControlID_FloatWnd_State:
        {
            // Looked up with find, since operator[] would bring back a window whose close is
            // already confirmed.
            const auto it = m_Windows.find(key);
            if (it == m_Windows.end())
                break;
            it->second.m_X = report.m_X;
            it->second.m_Y = report.m_Y;
            it->second.m_AlwaysOnTop = report.m_AlwaysOnTop != 0;
            break;
        }
        case tqMixerNS::eControlID_FloatWnd_ClosedByUser:
            // Here the value is a mark and not a setting: with it only the track type of the
            // reference counts, and index and slot are ignored.
            if (control.m_Value == ZSFloatingWindowsControl::kCloseAllOfTrackType)
            {
                // RequestClose leaves the map as it is, so the loop may run over it; the entries
                // go one by one as the program confirms each close.
                for (auto& entry : m_Windows)
                    if (std::get<0>(entry.first) == ref.m_TrackType)
                        RequestClose(entry.first, entry.second, notifier);
            }
            else if (const auto it = m_Windows.find(key); it != m_Windows.end())
            {
                RequestClose(key, it->second, notifier);
            }
            break;
        case tqMixerNS::eControlID_FloatWnd_CloseConfirmed:
            if (const auto it = m_Windows.find(key); it != m_Windows.end())
            {
                // The view goes first, because its key is the area kept in the entry that is
                // erased next. An area of 0 has no view, and Close then does nothing.
                m_Views.Close(it->second.m_NativeArea);
                m_Windows.erase(it);
            }
            break;
        default:
            break;
        }
        return;
    }
    // A plug-in slot's bypass: an open window's button follows it.
    if (control.m_ControlType != 0 || ref.m_Section != kPluginSection || ref.m_Param != kBypassControl)
        return;
    const ZTKey key{ref.m_TrackType, ref.m_TrackIndex, ref.m_Element};
    const auto it = m_Windows.find(key);
    // With no window there is no button to update; a window opened later gets its state from
    // `bypassedNow`.
    if (it == m_Windows.end())
        return;
    it->second.m_Bypassed = control.m_Value == 1.0;
    ZSFloatingWindowsSurfaceControlInfo bypass = Info(key, eCommandBypass);
    bypass.m_Pressed = it->second.m_Bypassed ? 1 : 0;
    Enqueue(notifier, bypass);
}

void ZCSimPlugins::Open(const ZTKey& key, bool bypassed, ZCSimNotifier& notifier, const ZTChannelName& channelName)
{
    // The entry exists before the program answers, with an area of 0, so a second request finds it
    // and does not open the window twice.
    ZSWindow& window = m_Windows[key];
    window.m_Bypassed = bypassed;
    ZSFloatingWindowsSurfaceControlInfo open = Info(key, eCommandOpen);
    open.m_FieldA = kViewWidth;
    open.m_FieldB = kViewHeight;
    // The first two values say that no position is given; the next two carry the distance from the
    // CHANNEL page.
    open.m_FieldC[0] = kNoPosition;
    open.m_FieldC[1] = kNoPosition;
    open.m_FieldC[2] = kOffsetX;
    open.m_FieldC[3] = kOffsetY;
    open.m_Pressed = bypassed ? 1 : 0;
    char* base = reinterpret_cast<char*>(&open);
    // The room runs from the name's first byte to the end of m_Text, wherever m_Text begins. If
    // m_Text began at byte 60 and held 100 bytes, the room would be 60 + 100 - 63 = 97.
    const std::size_t textStart = static_cast<std::size_t>(open.m_Text - base);
    CopyPluginText(base + kPluginNameOffset, textStart + sizeof open.m_Text - kPluginNameOffset,
                   PluginName(std::get<2>(key)));
    Enqueue(notifier, open);
    // The channel's name for the title, as a console tells it after the window is up.
    if (channelName)
    {
        ZSFloatingWindowsSurfaceControlInfo title = Info(key, eCommandChannelTitle);
        CopyPluginText(title.m_Text, sizeof title.m_Text, channelName(std::get<0>(key), std::get<1>(key)));
        Enqueue(notifier, title);
    }
}

void ZCSimPlugins::RequestClose(const ZTKey& key, ZSWindow& window, ZCSimNotifier& notifier)
{
    // A close needs the area as its reference and is asked once: a window the user has closed is
    // not asked again when a close of its whole track type follows before the confirmation.
    if (window.m_NativeArea == 0 || window.m_Closing)
        return;
    window.m_Closing = true;
    ZSFloatingWindowsSurfaceControlInfo close = Info(key, eCommandClose);
    close.m_Reference = window.m_NativeArea;
    Enqueue(notifier, close);
}

ZSFloatingWindowsSurfaceControlInfo ZCSimPlugins::Info(const ZTKey& key, uint16_t command)
{
    // Fills what the commands share: the view, the strip, the command as second path element, and
    // the window's key. The caller adds the fields of its own command.
    ZSFloatingWindowsSurfaceControlInfo info;
    info.m_ControlID.m_ViewID.m_View = kFloatingWindowsView;
    info.m_ControlID.m_Path[0] = kPluginStrip;
    info.m_ControlID.m_Path[1] = command;
    info.m_WindowA = std::get<0>(key);
    info.m_WindowB = std::get<1>(key);
    info.m_WindowKind = static_cast<uint16_t>(std::get<2>(key));
    return info;
}

void ZCSimPlugins::Enqueue(ZCSimNotifier& notifier, const ZSFloatingWindowsSurfaceControlInfo& info)
{
    // Captured by value, because the caller's information is a local that is gone by the time the
    // notification thread runs this.
    notifier.Enqueue([info](ZCTx_App_Interface* client) {
        // The captured object is const in here, so the client gets a copy it may write to. Copy
        // and wrapper last only until NotifySurface returns.
        ZSFloatingWindowsSurfaceControlInfo copy(info);
        ZSNotificationWrapper wrapper{&copy, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
        client->NotifySurface(&wrapper);
    });
}
