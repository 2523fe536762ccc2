// The watchdog: watches the application's process by id and ends when it is gone. With
// "--restart" it starts the application again with its own arguments (an argument vector, no
// shell) once the process has disappeared; the application itself never asks for that.
//
//   TarnoWatchdog --pid <id> --file <program> [--timeout <ms>] [--restart] --args [argument ...]
//
// Everything after "--args" is the program's arguments, one element each. "--timeout" bounds how
// long the watch lasts (0 or absent: as long as the process lives).
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The same process as at the start: alive, and still running the same executable (ids get reused).
bool IsWatchedProcessAlive(pid_t pid, const struct stat& exeAtStart)
{
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    struct stat now;
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    if (stat(exe.c_str(), &now) != 0)
        return false;
    return now.st_dev == exeAtStart.st_dev && now.st_ino == exeAtStart.st_ino;
}

int Usage()
{
    std::fprintf(stderr, "usage: TarnoWatchdog --pid <id> --file <program> [--timeout <ms>] [--restart] --args ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    long pid = 0;
    std::string file;
    long timeoutMs = 0;
    bool restart = false;
    std::vector<std::string> programArgs;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--pid" && i + 1 < argc)
            pid = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--file" && i + 1 < argc)
            file = argv[++i];
        else if (a == "--timeout" && i + 1 < argc)
            timeoutMs = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--restart")
            restart = true;
        else if (a == "--args")
        {
            for (++i; i < argc; ++i)
                programArgs.emplace_back(argv[i]);
        }
        else
            return Usage();
    }
    if (pid <= 0 || file.empty())
        return Usage();

    struct stat exeAtStart;
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    if (stat(exe.c_str(), &exeAtStart) != 0)
        return 0;  // nothing to watch

    const auto start = std::chrono::steady_clock::now();
    while (IsWatchedProcessAlive(static_cast<pid_t>(pid), exeAtStart))
    {
        if (timeoutMs > 0 && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs))
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!restart)
        return 0;

    std::vector<char*> args;
    args.push_back(&file[0]);
    for (std::string& a : programArgs)
        args.push_back(&a[0]);
    args.push_back(nullptr);
    // The program starts as the application itself starts its own children: with no descriptor
    // but 0 to 2 of whatever this watchdog was handed.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const int err = posix_spawn(&child, file.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? 0 : 1;
}
