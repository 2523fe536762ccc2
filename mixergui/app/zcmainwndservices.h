// The main window's engine-facing work, kept apart from the widget: the helpers for the scenes,
// the sessions, the inventory and firmware, the user keys and the engine's messages. Each helper is
// built with the main-window interface (what goes to the engine) and the window's narrow operations
// (zimainwndoperations.h: the events object, a dialog parent, a tab to show), never with the window.
#pragma once

#include <memory>

class ZCMainWndInterface;
class ZCMainWndInventory;
class ZCMainWndMessages;
class ZCMainWndScenes;
class ZCMainWndSessions;
class ZCMainWndUserKeys;
class ZCMixerAllGetter;
class ZIMainWndOperations;

class ZCMainWndServices
{
public:
    ZCMainWndServices(ZCMainWndInterface& mainWnd, ZIMainWndOperations& window, ZCMixerAllGetter& getter);
    ~ZCMainWndServices();
    ZCMainWndServices(const ZCMainWndServices&) = delete;
    ZCMainWndServices& operator=(const ZCMainWndServices&) = delete;

    ZCMainWndScenes& Scenes() const { return *m_pScenes; }
    ZCMainWndSessions& Sessions() const { return *m_pSessions; }
    ZCMainWndInventory& Inventory() const { return *m_pInventory; }
    ZCMainWndUserKeys& UserKeys() const { return *m_pUserKeys; }
    ZCMainWndMessages& Messages() const { return *m_pMessages; }

private:
    std::unique_ptr<ZCMainWndScenes> m_pScenes;
    std::unique_ptr<ZCMainWndSessions> m_pSessions;
    std::unique_ptr<ZCMainWndInventory> m_pInventory;
    std::unique_ptr<ZCMainWndUserKeys> m_pUserKeys;
    std::unique_ptr<ZCMainWndMessages> m_pMessages;
};
