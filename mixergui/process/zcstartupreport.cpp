#include "zcstartupreport.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "utils/zcfolderchain.h"
#include "utils/zlog.h"

void ReportStartupProblem(const std::string& text)
{
    std::fprintf(stderr, "KQ4Mixer: %s\n", text.c_str());
    std::fflush(stderr);
    ZLOG(6, text.c_str());
}

std::string MakeApplicationDataFolder(std::string* error)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (data && *data)
        base = data;
    else if (home && *home)
        base = std::string(home) + "/.local/share";
    else
    {
        if (error)
            *error = "the user's data folder is unknown: neither XDG_DATA_HOME nor HOME is set";
        return std::string();
    }
    const std::string folder = base + "/Tarno Audio";
    if (tqTarnoV12_3_0_112::Utils::MakeFolderChain(folder, 0700, error) != 0)
        return std::string();
    return folder;
}

namespace {

int64_t Nanoseconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The process's start in nanoseconds since boot, rounded down to whole ticks, from the system's
// record of it; -1 when it cannot be read.
int64_t RecordedStartNanoseconds(int64_t* tick)
{
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const int fd = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ticksPerSecond <= 0)
    {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    char text[1024];
    const ssize_t n = read(fd, text, sizeof(text) - 1);
    close(fd);
    if (n <= 0)
        return -1;
    text[n] = '\0';
    // The program's name in parentheses may hold blanks: the fields are counted after its end.
    const char* p = std::strrchr(text, ')');
    if (!p)
        return -1;
    // The start time is field 22; the state after the name is field 3.
    for (int field = 2; field < 22 && p; ++field)
        p = std::strchr(p + 1, ' ');
    if (!p)
        return -1;
    const long long ticks = std::strtoll(p + 1, nullptr, 10);
    *tick = 1000000000LL / ticksPerSecond;
    return ticks * *tick;
}

// The origin in nanoseconds of the boot-time clock. Until main the process has one thread and
// mostly computes (mapping and relocating its libraries), so its processor time is the best
// measure of its age; it never exceeds the real age, and the recorded start bounds it from above.
int64_t ProcessStartOrigin()
{
    static const int64_t origin = [] {
        const int64_t cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        const int64_t now = Nanoseconds(CLOCK_BOOTTIME);
        int64_t age = cpu;
        int64_t tick = 0;
        const int64_t recorded = RecordedStartNanoseconds(&tick);
        if (recorded >= 0 && recorded <= now)
            age = std::clamp(cpu, std::max<int64_t>(0, now - recorded - tick), now - recorded);
        return now - age;
    }();
    return origin;
}

}  // namespace

double MillisecondsSinceProcessStart()
{
    const int64_t origin = ProcessStartOrigin();
    return static_cast<double>(Nanoseconds(CLOCK_BOOTTIME) - origin) / 1e6;
}

void ReportStartupMilestone(const char* what)
{
    ReportStartupMilestone(what, MillisecondsSinceProcessStart());
}

void ReportStartupMilestone(const char* what, double ms)
{
    char line[256];
    std::snprintf(line, sizeof(line), "KQ4Mixer: Since process start: %s : %.1f ms", what ? what : "", ms);
    std::cout << line << std::endl;
    ZLOG(4, line);
}
