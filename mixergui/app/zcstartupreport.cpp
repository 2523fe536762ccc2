#include "zcstartupreport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "utils/zcfolderchain.h"
#include "zcthreadhandover.h"
#include "zcstartupprocess.h"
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

namespace
{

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

// How deep the events being dispatched are nested (ZCStartupEventScope); GUI thread only.
int g_EventDepth = 0;

// Watches every paint of the application until the window's own, shown and not minimised; reports
// the milestone once that paint has been handed on: when the event that painted it returns, or at
// the latest at the next turn of the event loop.
class ZCFirstPaintWatch : public QObject
{
public:
    explicit ZCFirstPaintWatch(QWidget* window) : QObject(window), m_pWindow(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
        s_pWatch = this;
    }

    ~ZCFirstPaintWatch() override
    {
        if (s_pWatch == this)
            s_pWatch = nullptr;
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Events posted from other threads pass here too, before their receivers take them over.
        ZCHandOverAcquire(event);
        if (event->type() != QEvent::Paint || m_bPainted || !object->isWidgetType())
            return false;
        if (static_cast<QWidget*>(object)->window() != m_pWindow || !m_pWindow->isVisible() || m_pWindow->isMinimized())
            return false;
        m_bPainted = true;
        // The paints of one frame are sent from within the event that asked for it (an expose or
        // an update request), one level up.
        m_ReportDepth = g_EventDepth - 1;
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { Report(); });
        return false;
    }

    // The event at the given depth returns.
    static void OnEventDone(int depth)
    {
        if (s_pWatch && s_pWatch->m_bPainted && depth == s_pWatch->m_ReportDepth)
            s_pWatch->Report();
    }

private:
    void Report()
    {
        if (m_bReported)
            return;
        m_bReported = true;
        if (s_pWatch == this)
            s_pWatch = nullptr;
        ReportStartupMilestone("first paint of the main window");
        EndStartupProcess();
        deleteLater();
    }

    static ZCFirstPaintWatch* s_pWatch;
    QWidget* m_pWindow;
    bool m_bPainted = false;
    bool m_bReported = false;
    int m_ReportDepth = -1;
};

ZCFirstPaintWatch* ZCFirstPaintWatch::s_pWatch = nullptr;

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

ZCStartupEventScope::ZCStartupEventScope()
{
    ++g_EventDepth;
}

ZCStartupEventScope::~ZCStartupEventScope()
{
    ZCFirstPaintWatch::OnEventDone(g_EventDepth);
    --g_EventDepth;
}

void ReportFirstPaintOf(QWidget* window)
{
    if (window && QCoreApplication::instance())
        new ZCFirstPaintWatch(window);
}
