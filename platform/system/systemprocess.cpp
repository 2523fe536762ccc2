// Process facts, the millisecond counter, memory status and detached programs over POSIX and /proc.
#include "systemprocess.h"

#include "systemfolders.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fstream>
#include <link.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tqSystem {

int CurrentProcessId()
{
    return static_cast<int>(getpid());
}

bool ExecutablePath(std::string& out)
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return false;
    out.assign(buffer, static_cast<size_t>(n));
    return true;
}

bool ModulePathFromHandle(void* dlHandle, std::string& out)
{
    if (!dlHandle)
        return ExecutablePath(out);
    struct link_map* map = nullptr;
    if (dlinfo(dlHandle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return false;
    // The main program's entry carries an empty name.
    if (!map->l_name || !map->l_name[0])
        return ExecutablePath(out);
    out = map->l_name;
    return true;
}

uint32_t MillisecondsSinceStart()
{
    struct timespec ts;
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        clock_gettime(CLOCK_MONOTONIC, &ts);
    const unsigned long long ms =
        static_cast<unsigned long long>(ts.tv_sec) * 1000ull + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ull;
    return static_cast<uint32_t>(ms);
}

namespace {

// A "Key: value kB" field of a /proc file, in bytes.
bool ReadKilobyteField(const char* file, const char* key, unsigned long long& bytes)
{
    std::ifstream in(file);
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(in, line))
    {
        if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength && line[keyLength] == ':')
        {
            std::istringstream fields(line.substr(keyLength + 1));
            unsigned long long kb = 0;
            if (!(fields >> kb))
                return false;
            bytes = kb * 1024ull;
            return true;
        }
    }
    return false;
}

}  // namespace

bool GetMemoryStatus(SMemoryStatus& out)
{
    unsigned long long available = 0, swapFree = 0, vmSize = 0;
    if (!ReadKilobyteField("/proc/meminfo", "MemAvailable", available))
        return false;
    ReadKilobyteField("/proc/meminfo", "SwapFree", swapFree);
    ReadKilobyteField("/proc/self/status", "VmSize", vmSize);
    // x86-64 user space spans 47 bits.
    const unsigned long long userSpace = 1ull << 47;
    out.availablePhysical = available;
    out.availablePaging = available + swapFree;
    out.availableVirtual = vmSize < userSpace ? userSpace - vmSize : 0;
    return true;
}

int SpawnProcess(const std::vector<std::string>& argv, const std::string& folder, int& pid)
{
    pid = 0;
    if (argv.empty() || argv[0].empty())
        return EINVAL;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return ENOMEM;
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
    {
        posix_spawn_file_actions_destroy(&actions);
        return ENOMEM;
    }
    // Closed in the child before the exec, whoever opened them and however: close-on-exec alone
    // leaves every descriptor opened without it, by any thread or library, to the child.
    int err = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (err == 0 && !folder.empty())
        err = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    // glibc reports a program that cannot be executed as the result, not only a failed fork.
    if (err == 0)
        err = posix_spawnp(&child, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return err;
    pid = static_cast<int>(child);
    return 0;
}

int SpawnDetached(const std::vector<std::string>& argv)
{
    int pid = 0;
    const int err = SpawnProcess(argv, std::string(), pid);
    if (err != 0)
        return err;
    // Detached: nobody waits for the program, so a small thread collects its exit status.
    try
    {
        std::thread([pid] {
            int status = 0;
            while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR)
            {}
        }).detach();
    }
    catch (...)
    {
        // No thread: the exited child stays a zombie until the process ends; it still ran.
    }
    return 0;
}

std::string DesktopOpener()
{
    std::string opener;
    if (GetEnvironmentValue("TARNO_DESKTOP_OPENER", opener))
        return opener;
    return "xdg-open";
}

}  // namespace tqSystem
