// The crash-report signal handler. Everything it needs (folder, product code, the local-time
// offset) is prepared at installation; the handler itself uses only async-signal-safe calls.
#include "zccrashdump.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "fm/zcfilesystem.h"
#include "fm/zcstpath.h"

using namespace tqTarnoV12_3_0_112;

namespace {

// Turns a fatal signal into a small text report on disk and then lets the process die of that same
// signal. InstallCrashDumpHandler must run first: it fills the fixed buffers below, which
// OnFatalSignal and WriteCrashDump later only read. From these and the current time WriteCrashDump
// builds the file name, then writes a header and the raw backtrace. The Append helpers work on
// caller-owned char arrays, so text is assembled without touching the heap, whose state may be
// broken at a crash.
char g_Folder[1024];  // with a trailing slash
char g_ProductCode[64];
char g_Version[64];
long g_UtcOffsetSeconds = 0;
char g_AltStack[64 * 1024];
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Appends text to buf (capacity cap, always terminated).
void Append(char* buf, size_t cap, const char* text)
{
    // The buffer must already hold a terminated string, so callers zero it first. Text beyond the
    // capacity is cut off silently.
    size_t len = std::strlen(buf);
    while (*text && len + 1 < cap)
        buf[len++] = *text++;
    buf[len] = 0;
}

// Collects the digits backwards, pads with zeros to the width, then reverses: 7 with width 2 is
// gathered as "7", "0" and comes out as "07". The sign is not counted in the width, so -5 gives
// "-05".
void AppendNumber(char* buf, size_t cap, long long value, int width)
{
    char digits[32];
    int n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative value defined.
    unsigned long long v =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do
    {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < 30);
    while (n < width && n < 30)
        digits[n++] = '0';
    if (negative)
        digits[n++] = '-';
    char out[32];
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = 0;
    Append(buf, cap, out);
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d)
{
    // Counts from 1 March of year 0, so the leap day ends its year. Day 0 becomes 719468: era 4,
    // day 135080 of the era, year 369 of it, day 306 of that year, which is 1 January 1970.
    z += 719468;
    // Division truncates toward zero; the shift makes it round down for negative days.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year that began the March before, hence the extra one.
    y = static_cast<int>(yy + (m <= 2));
}

const char* SignalName(int sig)
{
    switch (sig)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void WriteText(int fd, const char* text)
{
    size_t size = std::strlen(text);
    // A write may take only part of the text, so the loop goes on from where it stopped.
    while (size > 0)
    {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0)
            return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

void OnFatalSignal(int sig, siginfo_t*, void*)
{
    WriteCrashDump(sig);
    // The default handling follows (termination, a core file where the system keeps them).
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof(dfl));
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // The signal is blocked while its handler runs, so this one stays pending and takes effect
    // once the handler returns.
    raise(sig);
}

}  // namespace

std::string GetCrashDumpFolder()
{
    return g_Folder;
}

void InstallCrashDumpHandler(const char* productCode, const char* programVersion)
{
    // The user's roaming application data; never a folder that other users can read.
    FM::ZCStPath base(FM::eUserDomain, FM::eTarnoAppDataFolder);
    // Stays empty without a valid base folder, which makes WriteCrashDump return at once.
    g_Folder[0] = 0;
    if (base.IsValid())
    {
        FM::CreateFolder(base);
        Append(g_Folder, sizeof(g_Folder), base.GetPosixPathString().c_str());
        Append(g_Folder, sizeof(g_Folder), "/DumpFiles/");
    }
    g_ProductCode[0] = 0;
    Append(g_ProductCode, sizeof(g_ProductCode), productCode ? productCode : "");
    g_Version[0] = 0;
    Append(g_Version, sizeof(g_Version), programVersion && *programVersion ? programVersion : "unknown");

    tzset();
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local))
        g_UtcOffsetSeconds = local.tm_gmtoff;

    // backtrace() loads its unwinder on first use; do that now, not inside the handler.
    void* frames[4];
    backtrace(frames, 4);

    // A stack overflow leaves no room for the handler on the normal stack. The setting applies to
    // the calling thread.
    stack_t stack;
    std::memset(&stack, 0, sizeof(stack));
    stack.ss_sp = g_AltStack;
    stack.ss_size = sizeof(g_AltStack);
    sigaltstack(&stack, nullptr);

    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        sigaction(sig, &action, nullptr);
}

void WriteCrashDump(int signalNumber)
{
    if (!g_Folder[0])
        return;
    // The folder itself (the last level only), private to the user.
    char folder[1024] = {0};
    Append(folder, sizeof(folder), g_Folder);
    const size_t folderLen = std::strlen(folder);
    if (folderLen > 1)
        folder[folderLen - 1] = 0;
    if (::mkdir(folder, 0700) != 0 && errno != EEXIST)
        return;

    // "%s%s_%4d%02d%02d_%02d%02d%02d.dmp" with the local time.
    const long long t = static_cast<long long>(time(nullptr)) + g_UtcOffsetSeconds;
    // A time before 1970 gives a negative remainder: -1 becomes second 86399 of day -1.
    long long days = t / 86400;
    long long secs = t % 86400;
    if (secs < 0)
    {
        secs += 86400;
        --days;
    }
    int year;
    unsigned month, day;
    CivilFromDays(days, year, month, day);
    char path[1200] = {0};
    Append(path, sizeof(path), g_Folder);
    Append(path, sizeof(path), g_ProductCode);
    Append(path, sizeof(path), "_");
    AppendNumber(path, sizeof(path), year, 4);
    AppendNumber(path, sizeof(path), month, 2);
    AppendNumber(path, sizeof(path), day, 2);
    Append(path, sizeof(path), "_");
    AppendNumber(path, sizeof(path), secs / 3600, 2);
    AppendNumber(path, sizeof(path), (secs / 60) % 60, 2);
    AppendNumber(path, sizeof(path), secs % 60, 2);
    Append(path, sizeof(path), ".dmp");

    // Two reports within one second share a name, and the later replaces the earlier.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    char line[256] = {0};
    Append(line, sizeof(line), "Product: ");
    Append(line, sizeof(line), g_ProductCode);
    Append(line, sizeof(line), "\nVersion: ");
    Append(line, sizeof(line), g_Version);
    Append(line, sizeof(line), "\nSignal: ");
    AppendNumber(line, sizeof(line), signalNumber, 1);
    Append(line, sizeof(line), " (");
    Append(line, sizeof(line), SignalName(signalNumber));
    Append(line, sizeof(line), ")\nProcess: ");
    AppendNumber(line, sizeof(line), static_cast<long long>(getpid()), 1);
    Append(line, sizeof(line), "\nThread: ");
    AppendNumber(line, sizeof(line), static_cast<long long>(syscall(SYS_gettid)), 1);
    Append(line, sizeof(line), "\nBacktrace:\n");
    // Written before unwinding, so the header is kept even if the backtrace itself faults.
    WriteText(fd, line);
    void* frames[128];
    const int count = backtrace(frames, 128);
    // Writes straight to the descriptor, whereas backtrace_symbols would allocate memory.
    backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}
