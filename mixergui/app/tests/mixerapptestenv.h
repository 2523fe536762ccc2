// What the start-up tests share: the temporary home every folder points into, the watchdog starts
// the recovery handler asked for, and the application object of the test run.
#pragma once

#include <string>
#include <vector>

struct ZSWatchdogStart
{
    std::string m_Program;
    std::vector<std::string> m_Args;
    std::string m_Folder;
};

// The temporary folder that HOME, XDG_*, TMPDIR and TARNO_COMMON_APPDATA point into.
const std::string& TestRoot();
// Every watchdog start since the run began (none is really started).
std::vector<ZSWatchdogStart>& WatchdogStarts();
