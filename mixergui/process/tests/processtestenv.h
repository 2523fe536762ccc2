// What the process layer's tests and the start-up tests of the application share: the temporary
// home every folder points into and the watchdog starts the recovery handler asked for.
#pragma once

#include <string>
#include <vector>

struct ZSWatchdogStart
{
    std::string m_Program;
    std::vector<std::string> m_Args;
    std::string m_Folder;
};

// Makes a temporary folder and points HOME, XDG_*, TMPDIR and TARNO_COMMON_APPDATA into it, and
// has the recovery handler record its watchdog starts instead of starting one. False when the
// folder cannot be made.
bool EnterTestHome();
// Removes the temporary folder with all it holds.
void LeaveTestHome();

// The temporary folder of EnterTestHome.
const std::string& TestRoot();
// Every watchdog start since the run began (none is really started).
std::vector<ZSWatchdogStart>& WatchdogStarts();
