// The floating plug-in windows the console opens, moves and closes, and the user keys' plug-in
// operations (show a slot's plug-in, toggle its bypass, show or hide the rack layer). A user's
// action on a floating window is only reported to the console; the window changes when the console
// answers. It reaches the console through the main-window interface and the main window only
// through the narrow host interface (zipluginwindowshost.h). Everything here runs on the GUI thread.
#pragma once

#include <QObject>
#include <QWidget>

#include <cstdint>
#include <map>

#include "zssurfacecontrolinfo.h"

class ZCFloatingWindow;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCMainWndUserKeys;
class ZIPluginWindowsHost;
struct ZSUserKeyData;
namespace tqMixerNS {
struct ZSMixerControl;
}

class ZCMainWndPluginWindows : public QObject
{
    Q_OBJECT
public:
    ZCMainWndPluginWindows(ZCMainWndInterface& mainWnd, ZCMainWndEvents& events, ZIPluginWindowsHost& host,
                           ZCMainWndUserKeys& userKeys);
    ~ZCMainWndPluginWindows() override;

    // A floating window's command from the console (GUI thread).
    void HandleFloatingWindowEvent(int kind, const ZSFloatingWindowsSurfaceControlInfo& info);
    void HandleOpenFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info);
    void HandleSetFocusFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info);
    void HandleUpdateSlotIDFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info);
    // The open windows by their native handle, and a window by its handle or its plug-in area's.
    const std::map<WId, ZCFloatingWindow*>& GetFloatingWindows() const { return m_Windows; }
    ZCFloatingWindow* FindFloatingWindow(WId winID) const;
    // Deletes every open window at once (the main window's end), without telling the console.
    void DeleteWindows();

    // A user's close of a window: the console is asked, and closes it.
    void OnFloatingWindowClosed(WId winID);

    // The user keys' plug-in operations. The slot parameter names 1 EQ, 2 dynamics, 3 filter,
    // 4 to 11 the plug-in slots 1 to 8.
    void ViewPluginByChannelSlot(const ZSUserKeyData& keyActionData);
    int TogglePluginBypass(const ZSUserKeyData& keyActionData);
    // User-key function 35: shows or hides the current channel's rack layer; the write's result.
    int ToggleCalvermintLayer();

private:
    void HandleCloseFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info);
    int OnFloatingWindowBypassClicked(WId winID);
    void OnFloatingWindowCloseAllButtonClicked();
    void OnFloatingWindowMoved(WId winID);
    // A key's toggled control written to the console, to the channel's group when the product
    // scopes it so.
    int WriteKeyToggle(tqMixerNS::ZSMixerControl& control);

    ZCMainWndInterface& m_MainWnd;
    ZCMainWndEvents& m_Events;
    ZIPluginWindowsHost& m_Host;
    ZCMainWndUserKeys& m_UserKeys;
    std::map<WId, ZCFloatingWindow*> m_Windows;
};
