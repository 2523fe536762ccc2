// The recovery marker and the watchdog start. The marker lives in the user's own application-data
// folder and is created exclusively, without following links and readable by the user alone, so
// another account can neither fake nor clear the flag nor turn the creation against another file.
#include "zcrecoveryhandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "fm/zcfilesystem.h"
#include "utils/zcfolderchain.h"
#include "utils/zcosutils.h"
#include "utils/zlog.h"
#include "zcstartupreport.h"

using namespace tqTarnoV12_3_0_112;

namespace {

// The watchdog program beside the application, as the product names it.
const char* const kWatchdogProgram = "Modules/TarnoWatchdog.exe";

ZCRecoveryHandler::WatchdogLauncher& Launcher()
{
    static ZCRecoveryHandler::WatchdogLauncher launcher;
    return launcher;
}

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string LeafOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Programs carry no extension on this system: "Modules/TarnoWatchdog.exe" is "Modules/TarnoWatchdog".
std::string HostProgramPath(std::string path)
{
    static const std::string kExe = ".exe";
    if (path.size() > kExe.size())
    {
        std::string tail = path.substr(path.size() - kExe.size());
        for (char& c : tail)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (tail == kExe)
            path.resize(path.size() - kExe.size());
    }
    return path;
}

// Starts the program in a session of its own with the given working folder; its process id, or 0.
// It inherits no descriptor but 0 to 2: this runs beside threads that open pipes of their own.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& folder)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    int pid = 0;
    if (const int err = Utils::SpawnProgram(argv, folder, pid))
    {
        ZLOG(6, "the watchdog " << program.c_str() << " could not be started: " << std::strerror(err));
        return 0;
    }
    return static_cast<pid_t>(pid);
}

// The watchdog started by this process, collected at the end should it have ended first.
pid_t g_WatchdogPid = 0;

// Starts the program detached, in a session of its own. It outlives this process as a rule; should
// it end first, it is collected when the recovery handler goes.
void StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& folder)
{
    // Not started is not reported to the user, but it is logged: a missing watchdog means no
    // watch over this run.
    if (::access(program.c_str(), X_OK) != 0)
    {
        ZLOG(6, "the watchdog cannot be started: " << Utils::PathErrorText(program, errno).c_str());
        return;
    }
    g_WatchdogPid = Spawn(program, args, folder);
}

}  // namespace

void ZCRecoveryHandler::SetWatchdogLauncher(WatchdogLauncher launcher)
{
    Launcher() = std::move(launcher);
}

ZCRecoveryHandler::ZCRecoveryHandler(int argc, char** argv, const char* productCode)
{
    // 1. The flag and the argument text.
    m_bUncleanShutdown = 0;
    m_ArgumentText = "\"";
    for (int i = 1; i < argc; ++i)
    {
        if (!argv[i])
            continue;
        m_Arguments.emplace_back(argv[i]);
        m_ArgumentText += argv[i];
        m_ArgumentText += ' ';
    }
    m_ArgumentText += '"';

    // 2. The marker: the executable's file name and ".proc" in the user's application-data folder.
    ZCFixedString<2047> exePath;
    Utils::GetCurrentProcessPath(exePath);
    ZCFixedString<63> markerName(LeafOf(exePath.c_str()).c_str());
    markerName << ".proc";
    FM::ZCStPath folder(FM::eUserLocalDomain, FM::eTarnoAppDataFolder);
    if (folder.IsValid())
    {
        FM::CreateFolder(folder);
        m_MarkerPath = FM::ZCStPath(folder, markerName.c_str());
    }
    else
    {
        // The program starts anyway; without the marker the next start cannot see an unclean end.
        std::string reason;
        MakeApplicationDataFolder(&reason);
        m_MarkerFailure = reason.empty() ? std::string("no application-data folder") : reason;
        ReportStartupProblem("no recovery marker: " + m_MarkerFailure);
    }

    // 3. "--norecover" anywhere skips the detection; 4. an existing marker is an unclean end.
    const bool noRecover = m_ArgumentText.find("--norecover") != std::string::npos;
    struct stat st;
    if (!noRecover && m_MarkerPath.IsValid() && lstat(m_MarkerPath.GetPosixPathString().c_str(), &st) == 0)
    {
        m_bUncleanShutdown = 1;
        ZLOG(5, "unclean shutdown of the previous run detected");
        std::fprintf(stderr, "KQ4Mixer: the previous run did not shut down cleanly\n");
    }
    else
    {
        // 5. A fresh marker.
        CreateMarker();
    }
    // 6. The watchdog, which watches the process from here on.
    StartWatchdog(productCode);
}

ZCRecoveryHandler::~ZCRecoveryHandler()
{
    if (m_MarkerPath.IsValid())
        unlink(m_MarkerPath.GetPosixPathString().c_str());
    // A watchdog that already ended leaves no zombie behind; a running one goes on watching.
    int status = 0;
    if (g_WatchdogPid > 0 && waitpid(g_WatchdogPid, &status, WNOHANG) == g_WatchdogPid)
        g_WatchdogPid = 0;
}

void ZCRecoveryHandler::CreateMarker()
{
    if (!m_MarkerPath.IsValid())
        return;
    const std::string path = m_MarkerPath.GetPosixPathString().c_str();
    // Replace whatever stands there (a link is removed, never followed), then create anew.
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        const int err = errno;
        // No folder to make it in: why the folder could not be made (a read-only file system, no
        // room) says more than its absence.
        const std::string folder = FolderOf(path);
        if (err == ENOENT && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            m_MarkerFailure = Utils::PathErrorText(folder, errno);
        else
            m_MarkerFailure = Utils::PathErrorText(path, err);
        ReportStartupProblem("cannot create the recovery marker " + m_MarkerFailure);
        return;
    }
    close(fd);
}

std::vector<std::string> ZCRecoveryHandler::BuildWatchdogArguments(long long pid, const std::string& applicationPath,
                                                                   const char* productCode,
                                                                   const std::vector<std::string>& arguments)
{
    std::vector<std::string> args{"--pid", std::to_string(pid), "--file", applicationPath};
    if (productCode && std::string(productCode) == "VeldranetForVenue")
    {
        args.emplace_back("--timeout");
        args.emplace_back("10000");
    }
    // Everything after "--args" is the program's own arguments, one element each.
    args.emplace_back("--args");
    args.insert(args.end(), arguments.begin(), arguments.end());
    return args;
}

void ZCRecoveryHandler::StartWatchdog(const char* productCode)
{
    ZCFixedString<2047> exePath;
    Utils::GetCurrentProcessPath(exePath);
    const std::string applicationPath = exePath.c_str();
    const std::string folder = FolderOf(applicationPath);
    const std::string program = HostProgramPath(folder + "/" + kWatchdogProgram);
    const std::vector<std::string> args =
        BuildWatchdogArguments(Utils::GetCurrentProcessID(), applicationPath, productCode, m_Arguments);
    if (Launcher())
        Launcher()(program, args, folder);
    else
        StartDetached(program, args, folder);
}
