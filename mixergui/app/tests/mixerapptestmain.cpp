// main() of the start-up tests: every folder of the program points into a temporary home, no
// watchdog is really started, and the application object itself is the run's QApplication.
#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>

#include "mixerapptestenv.h"
#include "zcmixerapp.h"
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

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char pattern[] = "/tmp/kq4-mixerapp-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root)
        return 2;
    g_Root = root;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                             "PUBLIC", "TARNO_COMMON_APPDATA", "TMPDIR"})
    {
        const std::string dir = g_Root + "/" + name;
        mkdir(dir.c_str(), 0700);
        setenv(name, dir.c_str(), 1);
    }
    setenv("HOME", g_Root.c_str(), 1);
    ZCRecoveryHandler::SetWatchdogLauncher(
        [](const std::string& program, const std::vector<std::string>& args, const std::string& folder) {
            g_Starts.push_back({program, args, folder});
        });

    int appArgc = 1;
    ZCMixerApp app(appArgc, argv, "KQ4");
    gpMixerApp = &app;
    const int result = RUN_ALL_TESTS();
    gpMixerApp = nullptr;
    app.UnInitialize();
    QDir(QString::fromStdString(g_Root)).removeRecursively();
    return result;
}
