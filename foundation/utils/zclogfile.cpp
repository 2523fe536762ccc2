// The file back end of the logging facade. Its state lives on the heap and is never destroyed, so a
// module logging from an exit handler or a late thread never meets a destroyed lock.
#include "zclogfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "zcfolderchain.h"
#include "zlogproxy.h"

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

// Takes log records through a function table, formats each as one line and sends it to a file, or
// to a memory buffer until a file is installed. State() holds the single state and the table
// pointing at Log and IsEnabled; Install and InstallStartupBuffer prepare it and then publish the
// table, while Uninstall withdraws the table before closing the file. One lock guards the
// descriptor, path, sizes and buffer, and an atomic flag lets IsEnabled answer without it.
struct ZSLogFileState
{
    std::mutex m_Lock;
    // -1 when no file is open, which is also the state after a rotation that could not open the
    // new file.
    int m_Fd = -1;
    std::string m_Path;
    // The file's size at Install plus each line written in full since then; Rotate sets it back to
    // 0.
    uint64_t m_Size = 0;
    uint64_t m_MaxBytes = ZCLogFile::kDefaultMaxBytes;
    int m_KeptFiles = ZCLogFile::kDefaultKeptFiles;
    bool m_bBuffering = false;
    std::string m_Buffer;
    std::size_t m_Dropped = 0;
    std::atomic<bool> m_bActive{false};  // a file or the buffer takes records
    // Its address also identifies this back end: MayInstall and Uninstall compare the shared table
    // pointer with it.
    ZSLoggerFuncTable m_Table{};
};

// Declared ahead because IsEnabled needs the state, while State needs the address of IsEnabled for
// the table.
ZSLogFileState& State();

bool IsEnabled(int32_t level, const void*)
{
    // Level 3 is refused and level 4 passes. Log does not test the level again, so callers must
    // ask here first.
    return level >= ZCLogFile::kLowestLevel && State().m_bActive.load(std::memory_order_acquire);
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        // write may take only part of the data: if 60 of 100 bytes are accepted, the next round
        // sends the other 40. On failure the part already written stays in the file.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int OpenLogFile(const std::string& path, int flags, std::string* error)
{
    // O_NOFOLLOW refuses a link as the last path component, and O_NONBLOCK keeps the open from
    // waiting on a FIFO.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600);
    if (fd < 0)
    {
        const int err = errno;
        if (error)
            *error = "cannot open the log file " + PathErrorText(path, err);
        return -err;
    }
    // Asks the open descriptor, not the path, so the answer is about the very file that was
    // opened.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        if (error)
            *error = "cannot open the log file " + path + ": not a regular file";
        return -EINVAL;
    }
    // A file made earlier with wider rights is narrowed; the blocking mode is back for writes.
    ::fchmod(fd, 0600);
    ::fcntl(fd, F_SETFL, O_APPEND);
    // F_SETFL with O_APPEND alone clears O_NONBLOCK and makes each write go to the end of the
    // file.
    return fd;
}

// Under the lock: "x.log.2" -> "x.log.3", ..., "x.log" -> "x.log.1", and a new empty "x.log".
void Rotate(ZSLogFileState& state)
{
    ::close(state.m_Fd);
    state.m_Fd = -1;
    // With no kept files the renames are skipped, and O_TRUNC below empties the same file in
    // place.
    if (state.m_KeptFiles > 0)
    {
        // Counts down so that each name is free before it is needed: with 3 kept files, ".2"
        // replaces ".3", then ".1" becomes ".2", and last the log becomes ".1". A number that does
        // not exist yet just fails to rename.
        for (int i = state.m_KeptFiles - 1; i >= 1; --i)
            ::rename((state.m_Path + "." + std::to_string(i)).c_str(),
                     (state.m_Path + "." + std::to_string(i + 1)).c_str());
        ::rename(state.m_Path.c_str(), (state.m_Path + ".1").c_str());
    }
    const int fd = OpenLogFile(state.m_Path, O_TRUNC, nullptr);
    state.m_Fd = fd >= 0 ? fd : -1;
    state.m_Size = 0;
}

void WriteLine(ZSLogFileState& state, const std::string& line)
{
    if (state.m_Fd < 0)
        return;
    // With a cap of 1000 and 900 bytes written, a line of 100 still fits and one of 101 rotates
    // first. The test for a size above 0 lets a line longer than the cap go into an empty file.
    if (state.m_Size > 0 && state.m_Size + line.size() > state.m_MaxBytes)
        Rotate(state);
    if (state.m_Fd >= 0 && WriteAll(state.m_Fd, line.data(), line.size()))
        state.m_Size += line.size();
}

int64_t Log(const ZSLogRecord* record, const char* text, uint64_t length, void*)
{
    if (record == nullptr)
        return 0;
    // Formatted before the lock is taken, so threads wait only for the write. The time is read
    // here too, so neighbouring lines can be slightly out of time order.
    const std::string line = ZCLogFile::FormatRecord(*record, text, length);
    ZSLogFileState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    if (state.m_Fd >= 0)
        WriteLine(state, line);
    else if (state.m_bBuffering)
    {
        // A shorter record may still fit after a longer one was dropped, so gaps can lie between
        // kept records.
        if (state.m_Buffer.size() + line.size() <= ZCLogFile::kStartupBufferBytes)
            state.m_Buffer += line;
        else
            ++state.m_Dropped;
    }
    return 0;
}

// Fills the table slots that have no work here, so a call through them finds a function and not
// null.
void NoOperation() {}

ZSLogFileState& State()
{
    static ZSLogFileState* state = [] {
        ZSLogFileState* s = new ZSLogFileState();
        s->m_Table.m_Reserved = 0;
        s->m_Table.m_pLog = &Log;
        s->m_Table.m_pUnused1 = &NoOperation;
        s->m_Table.m_pIsEnabled = &IsEnabled;
        s->m_Table.m_pUnused2 = &NoOperation;
        return s;
    }();
    return *state;
}

// True when the process has no back end or has this one: a back end of someone else's stays.
bool MayInstall(ZSLogFileState& state)
{
    ZSLoggerProxy* proxy = tlog_detail::ModuleProxy();
    if (proxy == tlog_detail::MarkerProxy() || proxy->m_pShared == nullptr)
        return false;
    const ZSLoggerFuncTable* current = __atomic_load_n(&proxy->m_pShared->m_pTable, __ATOMIC_ACQUIRE);
    return current == nullptr || current == &state.m_Table;
}

void MakeActive(ZSLogFileState& state)
{
    // Set before the table is published, so a caller that finds the new table does not get a false
    // from IsEnabled.
    state.m_bActive.store(true, std::memory_order_release);
    TLogInstallBackEnd(tlog_detail::ModuleProxy(), &state.m_Table);
}

}  // namespace

void ZCLogFile::InstallStartupBuffer()
{
    ZSLogFileState& state = State();
    if (!MayInstall(state))
        return;
    {
        std::lock_guard<std::mutex> guard(state.m_Lock);
        if (state.m_Fd >= 0)
            return;
        state.m_bBuffering = true;
    }
    MakeActive(state);
}

int ZCLogFile::Install(const std::string& path, std::string* error, uint64_t maxBytes, int keptFiles)
{
    ZSLogFileState& state = State();
    // This 0 does not mean that a file was opened; IsFileInstalled tells.
    if (!MayInstall(state))
        return 0;
    const std::string::size_type slash = path.find_last_of('/');
    // "logs/" has its slash at 4, equal to 5 - 1, and is refused. "x.log" has no slash, so npos
    // differs from 4 and it passes.
    if (path.empty() || slash == path.size() - 1)
    {
        if (error)
            *error = "cannot open the log file \"" + path + "\": not a file name";
        return EINVAL;
    }
    // Neither "x.log" nor "/x.log" names a folder to make, so both skip this step.
    if (slash != std::string::npos && slash > 0)
    {
        const std::string folder = path.substr(0, slash);
        if (const int err = MakeFolderChain(folder, 0700, error))
            return err;
        // The log's own folder is private to its user, also when something made it earlier.
        struct stat st;
        // Narrowed only when the effective user owns it and others have rights: 0755 & 0077 leaves
        // 0055, so it becomes 0700.
        if (::stat(folder.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0077) != 0)
            ::chmod(folder.c_str(), 0700);
    }
    // Opened before the state is touched, so a failure leaves an earlier log file in use.
    const int fd = OpenLogFile(path, 0, error);
    if (fd < 0)
        return -fd;
    struct stat st;
    const uint64_t size = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    {
        std::lock_guard<std::mutex> guard(state.m_Lock);
        if (state.m_Fd >= 0)
            ::close(state.m_Fd);
        state.m_Fd = fd;
        state.m_Path = path;
        state.m_Size = size;
        state.m_MaxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
        state.m_KeptFiles = keptFiles >= 0 ? keptFiles : 0;
        // The whole buffer is written as one piece, so no rotation splits it; old content that
        // leaves too little room is rotated away first.
        if (!state.m_Buffer.empty())
            WriteLine(state, state.m_Buffer);
        if (state.m_Dropped > 0)
            WriteLine(state, "(" + std::to_string(state.m_Dropped) +
                                 " records of the start-up were dropped: more than the start-up buffer holds)\n");
        state.m_Buffer.clear();
        state.m_Buffer.shrink_to_fit();
        state.m_Dropped = 0;
        state.m_bBuffering = false;
    }
    MakeActive(state);
    return 0;
}

void ZCLogFile::Uninstall()
{
    ZSLogFileState& state = State();
    ZSLoggerProxy* proxy = tlog_detail::ModuleProxy();
    if (proxy != tlog_detail::MarkerProxy() && proxy->m_pShared != nullptr &&
        __atomic_load_n(&proxy->m_pShared->m_pTable, __ATOMIC_ACQUIRE) == &state.m_Table)
        TLogInstallBackEnd(proxy, nullptr);
    // A thread already inside Log may still arrive after this; once the lock is free it finds no
    // file and no buffering, and its record is discarded.
    state.m_bActive.store(false, std::memory_order_release);
    std::lock_guard<std::mutex> guard(state.m_Lock);
    if (state.m_Fd >= 0)
        ::close(state.m_Fd);
    state.m_Fd = -1;
    state.m_Path.clear();
    state.m_Size = 0;
    state.m_bBuffering = false;
    state.m_Buffer.clear();
    state.m_Buffer.shrink_to_fit();
    state.m_Dropped = 0;
}

bool ZCLogFile::IsFileInstalled()
{
    ZSLogFileState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    return state.m_Fd >= 0;
}

std::string ZCLogFile::GetPath()
{
    ZSLogFileState& state = State();
    std::lock_guard<std::mutex> guard(state.m_Lock);
    // The descriptor decides, because m_Path stays set after a rotation that could not reopen the
    // file.
    return state.m_Fd >= 0 ? state.m_Path : std::string();
}

std::string ZCLogFile::FormatRecord(const ZSLogRecord& record, const char* text, uint64_t length)
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct tm local;
    ::localtime_r(&now.tv_sec, &local);
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0. Nanoseconds divided by 1000000 give
    // milliseconds, so 45600000 prints as ".045".
    std::snprintf(stamp, sizeof(stamp), "%04d-%02d-%02d %02d:%02d:%02d.%03ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, now.tv_nsec / 1000000);
    const char* file = record.m_pFile ? record.m_pFile : "";
    if (const char* slash = std::strrchr(file, '/'))
        file = slash + 1;
    std::string line = stamp;
    line += " [";
    line += std::to_string(record.m_Level);
    line += "] ";
    line += record.m_pCategory ? record.m_pCategory : "";
    line += ' ';
    line += file;
    line += ':';
    line += std::to_string(record.m_Line);
    line += ' ';
    line += record.m_pFunction ? record.m_pFunction : "";
    line += ": ";
    // One record, one line: a line feed or another control character inside the text (a name
    // from a file, say) cannot start a line that looks like a record of its own.
    const std::size_t begin = line.size();
    if (text)
        line.append(text, static_cast<std::size_t>(length));
    // Starts at begin, so only the caller's text is blanked. The cast keeps bytes from 0x80 up, as
    // in UTF-8, from comparing as negative and being blanked.
    for (std::size_t i = begin; i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) < 0x20 || line[i] == 0x7f)
            line[i] = ' ';
    line += '\n';
    return line;
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
