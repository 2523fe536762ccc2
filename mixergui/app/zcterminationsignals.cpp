// The self-pipe that turns SIGTERM and SIGINT into an event of the GUI thread.
#include "zcterminationsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

namespace
{
// Carries a termination signal out of its handler and into Qt's event loop through a non-blocking
// pipe. The handler sets a flag and writes one byte; a notifier on the read end then runs the slot
// that drains the pipe and emits the Qt signal. Pipe and flag belong to the process, since a
// signal handler has no object to reach.
int g_Pipe[2] = {-1, -1};
std::atomic<bool> g_bRequested{false};

void OnTerminationSignal(int)
{
    // A failing write changes errno, which the interrupted code may be about to read.
    const int saved = errno;
    // Set before the write, so the flag is already true when the byte wakes the loop.
    g_bRequested.store(true);
    const char byte = 1;
    if (g_Pipe[1] >= 0)
    {
        ssize_t ignored = ::write(g_Pipe[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}
}  // namespace

ZCTerminationSignals::ZCTerminationSignals(QObject* parent) : QObject(parent)
{
    if (g_Pipe[0] < 0 && ::pipe2(g_Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_Pipe[0] = g_Pipe[1] = -1;
    if (g_Pipe[0] >= 0)
    {
        m_pNotifier = new QSocketNotifier(g_Pipe[0], QSocketNotifier::Read, this);
        connect(m_pNotifier, &QSocketNotifier::activated, this, &ZCTerminationSignals::OnSignalReadable);
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

ZCTerminationSignals::~ZCTerminationSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool ZCTerminationSignals::IsTerminationRequested()
{
    return g_bRequested.load();
}

void ZCTerminationSignals::OnSignalReadable()
{
    // Bytes of several signals are drained together and give one emit.
    char buffer[32];
    while (::read(g_Pipe[0], buffer, sizeof(buffer)) > 0)
    {
    }
    emit terminationRequested();
}
