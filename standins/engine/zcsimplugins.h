// The simulated console's plug-in windows: a request to show a channel's plug-in slot opens a
// floating window for it in the program, and the program's reports on that window (opened, moved,
// closed by the user, close confirmed) and the slot's bypass writes keep the console's model of
// the open windows. What the console asks of the program goes out as floating-window information
// on the notification thread. Touched only under the console's engine lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "zcsimpluginview.h"
#include "zemixercontrolids.h"

class ZCSimNotifier;
class ZSFloatingWindowsSurfaceControlInfo;
namespace tqMixerNS {
struct ZSMixerControl;
}

class ZCSimPlugins
{
public:
    // The stand-in plug-in's view, in pixels.
    static constexpr int32_t kViewWidth = 400;
    static constexpr int32_t kViewHeight = 300;
    // Where the console places a new window: this far from the program's CHANNEL page.
    static constexpr int32_t kOffsetX = 40;
    static constexpr int32_t kOffsetY = 80;
    static constexpr int32_t kPluginSection = tqMixerNS::eSection_Plugins;
    static constexpr int32_t kBypassControl = 3;
    // The floating-window commands of the information (id2).
    enum ZECommand : uint16_t
    {
        eCommandResize = 0,
        eCommandFocus = 1,
        eCommandBypass = 2,
        eCommandSlot = 3,
        eCommandChannelTitle = 4,
        eCommandShow = 5,
        eCommandOpen = 6,
        eCommandClose = 7,
        eCommandPluginTitle = 8
    };

    struct ZSWindow
    {
        uint64_t m_NativeArea = 0;  // the program's plug-in area, once it said the window is open
        int32_t m_X = 0;
        int32_t m_Y = 0;
        bool m_AlwaysOnTop = false;
        bool m_Bypassed = false;
        bool m_Closing = false;  // the console asked the program to close it
    };
    // A window by its plug-in: track type, track index, slot.
    using ZTKey = std::tuple<int32_t, int32_t, int32_t>;
    // The channel's name, for the window's title.
    using ZTChannelName = std::function<std::string(int32_t trackType, int32_t trackIndex)>;

    // A new console run: no windows.
    void Reset()
    {
        m_Windows.clear();
        m_Views.CloseAll();
    }

    // Whether the control is one of the plug-in windows' own records (the view request and the
    // floating-window control); those are answered here and stored nowhere else.
    static bool Handles(const tqMixerNS::ZSMixerControl& control);
    // Whether a write of the control changes a channel's plug-in rack (its filter, dynamics, EQ and
    // plug-in slots, their bypasses among them) or opens a slot's plug-in window, where the plug-in
    // is edited: what the plug-in lock holds. The program's reports on its windows change nothing.
    static bool ChangesPlugin(const tqMixerNS::ZSMixerControl& control);
    // Takes a control the program wrote: a view request, a floating-window report, or a plug-in
    // slot's bypass; queues what the program must be told.
    void OnControlSet(const tqMixerNS::ZSMixerControl& control, bool bypassedNow, ZCSimNotifier& notifier,
                      const ZTChannelName& channelName);

    const std::map<ZTKey, ZSWindow>& Windows() const { return m_Windows; }
    const ZCSimPluginViews& Views() const { return m_Views; }
    // The name the stand-in plug-in of a slot goes by.
    static std::string PluginName(int32_t slot);

private:
    void Open(const ZTKey& key, bool bypassed, ZCSimNotifier& notifier, const ZTChannelName& channelName);
    void RequestClose(const ZTKey& key, ZSWindow& window, ZCSimNotifier& notifier);
    static ZSFloatingWindowsSurfaceControlInfo Info(const ZTKey& key, uint16_t command);
    static void Enqueue(ZCSimNotifier& notifier, const ZSFloatingWindowsSurfaceControlInfo& info);

    std::map<ZTKey, ZSWindow> m_Windows;
    ZCSimPluginViews m_Views;
};
