// The temporary home and the recorded watchdog starts of the process tests (processtestenv.h).
#include "processtestenv.h"

#include <sys/stat.h>

#include <QDir>
#include <QString>

#include <cstdlib>

#include "zcrecoveryhandler.h"

namespace {
std::string g_Root;
std::vector<ZSWatchdogStart> g_Starts;
}  // namespace

const std::string& TestRoot()
{
    return g_Root;
}

std::vector<ZSWatchdogStart>& WatchdogStarts()
{
    return g_Starts;
}

bool EnterTestHome()
{
    // A writable array, since mkdtemp replaces the X characters in place and returns a pointer to
    // this same buffer; the path is therefore copied before the function ends.
    char pattern[] = "/tmp/kq4-mixerapp-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root)
        return false;
    g_Root = root;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                             "PUBLIC", "TARNO_COMMON_APPDATA", "TMPDIR"})
    {
        const std::string dir = g_Root + "/" + name;
        mkdir(dir.c_str(), 0700);
        // The final 1 overwrites a value inherited from the user's environment, which would
        // otherwise lead the tests into real folders.
        setenv(name, dir.c_str(), 1);
    }
    setenv("HOME", g_Root.c_str(), 1);
    // Must be set before the first handler is constructed, as a handler asks for its watchdog
    // start then.
    ZCRecoveryHandler::SetWatchdogLauncher(
        [](const std::string& program, const std::vector<std::string>& args, const std::string& folder) {
            g_Starts.push_back({program, args, folder});
        });
    return true;
}

void LeaveTestHome()
{
    QDir(QString::fromStdString(g_Root)).removeRecursively();
}
