// What tests see of the simulated console's top-bar notices: a remote console taking over or
// leaving the scenes and sessions, the hosts whose connections the console removed, and the
// recovery the console waits in after the program ended uncleanly. Reached through
// SimConsole_TopBarTestApi() of the engine module; safe from any thread. The fixture's script
// sends the same notices ("remote_console" and "notify" entries).
#pragma once

#include <memory>
#include <string>

class ZSSurfaceControlInfo;

class ZCSimTopBarTestApi
{
public:
    // The remote-console settings on the rack view: while a remote console is connected the
    // snapshot menu's option is 0.
    virtual void NotifyRemoteConsole(bool connected) = 0;
    // The connections-conflict notice (9008): host identities separated by commas.
    virtual void NotifyConnectionsConflicts(const std::string& hosts) = 0;
    // Whether the console still waits for the program to end its recovery (command 2011); it
    // starts waiting when the program reports an unclean end of its last run.
    virtual bool IsRecovering() = 0;

protected:
    ~ZCSimTopBarTestApi() = default;
};

// The remote-console settings record the console sends.
std::shared_ptr<ZSSurfaceControlInfo> SimTopBar_RemoteConsoleInfo(bool connected);

extern "C" {
ZCSimTopBarTestApi* SimConsole_TopBarTestApi();
}

typedef ZCSimTopBarTestApi* (*ZTSimTopBarTestApi)();
#define KQ4_SIM_TOPBAR_TEST_API_ENTRY "SimConsole_TopBarTestApi"
