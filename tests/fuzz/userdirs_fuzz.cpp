// Fuzz target: arbitrary bytes as the desktop session's user-dirs.dirs (where the desktop folder
// is). Finding the desktop folder must end without crashing, with an absolute path.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"
#include "systemfolders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string config = [] {
        const std::string home = FuzzScratchPath("userdirs");
        ::mkdir(home.c_str(), 0700);
        ::mkdir((home + "/config").c_str(), 0700);
        if (::setenv("HOME", home.c_str(), 1) != 0 || ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1) != 0)
            std::abort();
        ::unsetenv("XDG_DESKTOP_DIR");
        return home + "/config";
    }();
    WriteFuzzFile(config + "/user-dirs.dirs", data, size);
    std::string desktop;
    if (tqSystem::GetKnownFolder(tqSystem::EKnownFolder::eUserDesktop, false, desktop) &&
        (desktop.empty() || desktop[0] != '/'))
        std::abort();
    return 0;
}
