// The self-pipe that turns SIGTERM, SIGINT and SIGHUP into an event of the GUI thread.
#include "zcterminationsignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
int g_Pipe[2] = {-1, -1};
std::atomic<bool> g_bRequested{false};
std::atomic<bool> g_bInstalled{false};
std::atomic<int> g_Signal{0};
const int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnTerminationSignal(int sig)
{
    const int saved = errno;
    int none = 0;
    g_Signal.compare_exchange_strong(none, sig);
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

void ZCTerminationSignals::Install()
{
    if (g_bInstalled.exchange(true))
        return;
    if (::pipe2(g_Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_Pipe[0] = g_Pipe[1] = -1;
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kTerminationSignals)
        sigaction(sig, &action, nullptr);
    // Past a file-size limit the signal would end the program inside a write, with no word; ignored,
    // the write fails with EFBIG and the save is told as failed, the previous file kept.
    ::signal(SIGXFSZ, SIG_IGN);
}

ZCTerminationSignals::ZCTerminationSignals(QObject* parent) : QObject(parent)
{
    Install();
    if (g_Pipe[0] >= 0)
    {
        // A signal that came before this object existed left its byte in the pipe: the notifier
        // reports it as soon as an event loop runs.
        m_pNotifier = new QSocketNotifier(g_Pipe[0], QSocketNotifier::Read, this);
        connect(m_pNotifier, &QSocketNotifier::activated, this, &ZCTerminationSignals::OnSignalReadable);
    }
}

ZCTerminationSignals::~ZCTerminationSignals() = default;

bool ZCTerminationSignals::IsTerminationRequested()
{
    return g_bRequested.load();
}

bool ZCTerminationSignals::WaitForInputOrTermination(int fd)
{
    Install();
    for (;;)
    {
        if (IsTerminationRequested())
            return false;
        pollfd fds[2];
        fds[0].fd = fd;
        fds[0].events = POLLIN;
        fds[0].revents = 0;
        fds[1].fd = g_Pipe[0];
        fds[1].events = POLLIN;
        fds[1].revents = 0;
        const int ready = ::poll(fds, g_Pipe[0] >= 0 ? 2 : 1, -1);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (fds[0].revents != 0)
        {
            char c = 0;
            const ssize_t n = ::read(fd, &c, 1);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return true;
        }
        // Only the pipe: the flag is set, the loop ends at its top (the byte stays for a notifier).
    }
}

int ZCTerminationSignals::GetTerminationSignal()
{
    return g_Signal.load();
}

void ZCTerminationSignals::OnSignalReadable()
{
    char buffer[32];
    while (::read(g_Pipe[0], buffer, sizeof(buffer)) > 0)
    {}
    emit terminationRequested();
}
