// The simulated console's files: bounded reads, atomic writes, damaged files kept aside
// (zcsimstatefile.h).
#include "zcsimstatefile.h"

#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <new>

#include "fm/zfmtemplock.h"
#include "zutf8cut.h"
#include "zutfcodec.h"

namespace {

void MakeStateFolders(const std::string& folder)
{
    for (std::size_t i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '/')
            ::mkdir(folder.substr(0, i).c_str(), 0700);
}

const char* KindOf(mode_t mode)
{
    return S_ISDIR(mode)    ? "a folder"
           : S_ISFIFO(mode) ? "a FIFO"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "not a file";
}

bool IsHex(const std::string& text)
{
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return !text.empty();
}

bool IsDigits(const std::string& text)
{
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return !text.empty();
}

bool StateEndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The temporary file of an atomic write: ".<leaf>.tmp.<pid>.<n>", n counted for each write of the
// process, so two writes never share one, even of the same file. A leaf too long for the folder's
// names to hold beside the rest is cut: the pid and the count keep the name apart.
std::string TempPathOf(const std::string& path)
{
    static std::atomic<unsigned long long> s_Writes{0};
    const std::string folder = SimFile_FolderOf(path);
    const std::string tail = ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++s_Writes);
    const std::string leaf = SimFile_LeafOf(path);
    const std::size_t most = SimFile_NameMax(folder);
    const std::size_t room = most > tail.size() + 1 ? most - tail.size() - 1 : 0;
    return folder + "/." + Utf8Cut(leaf, room) + tail;
}

// A process id as a temporary file's name writes it: decimal digits, no leading zero; -1 otherwise.
long PidOf(const std::string& text)
{
    if (!IsDigits(text) || text[0] == '0' || text.size() > 9)
        return -1;
    return std::strtol(text.c_str(), nullptr, 10);
}

// Whether a process of that id runs here (one that runs under another user answers EPERM: it runs).
bool IsRunning(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// A write holds an exclusive lock on its temporary file from its creation until it has been renamed
// (or removed), and the clean-up removes only a temporary file it can lock: that, not the process id
// in the name, tells a write under way from what a killed one left. A process id means nothing
// outside its own machine and process-id space (a container or a second machine sharing the folder
// runs other processes under the same ids); a lock is seen by every process that opens the file.
// flock, not a record lock: it belongs to the open file itself, whatever the process-id space, is
// passed on by the network file systems that lock at all, needs no write access to be taken, and
// is not lost when the process closes some other descriptor of the same file.

std::atomic<ZTSimCleanUpSeam> g_SimCleanUpSeam{nullptr};

// Removes the temporary file at leaf (relative to folderFd) when no write holds it: a regular file,
// opened without following a link, locked without waiting, and still the file of that name when it
// is removed. True when it was removed.
bool RemoveUnheldTemp(int folderFd, const std::string& leaf)
{
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::openat(folderFd, leaf.c_str(), O_RDONLY | flags);
    // A write that replaces a file the user may not read gives its temporary file that mode.
    if (fd < 0 && errno == EACCES)
        fd = ::openat(folderFd, leaf.c_str(), O_WRONLY | flags);
    if (fd < 0)
        return false;
    struct stat held;
    const bool locked = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const ZTSimCleanUpSeam seam = g_SimCleanUpSeam.load(std::memory_order_relaxed);
    if (locked && seam != nullptr)
        seam(folderFd, leaf.c_str());
    // Another clean-up may have removed the file between the open and the lock, and a write made
    // the name anew: that file is the write's.
    struct stat named;
    const bool removed = locked && ::fstatat(folderFd, leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                         named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
                         ::unlinkat(folderFd, leaf.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

// A descriptor closed when it goes out of scope.
class ZCHeldDescriptor
{
public:
    explicit ZCHeldDescriptor(int fd = -1) : m_Fd(fd) {}
    ~ZCHeldDescriptor() { Close(); }
    ZCHeldDescriptor(const ZCHeldDescriptor&) = delete;
    ZCHeldDescriptor& operator=(const ZCHeldDescriptor&) = delete;
    void Reset(int fd)
    {
        Close();
        m_Fd = fd;
    }
    int Get() const { return m_Fd; }
    void Close()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = -1;
    }

private:
    int m_Fd;
};

// How many names an atomic write tries when the ones it takes are held by others' writes.
constexpr int kTempNameTries = 16;

}  // namespace

ZESimFileRead SimFile_Read(const std::string& path, unsigned long long maxBytes, const std::string& what,
                           std::string& text, std::string& error)
{
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        const int err = errno;
        error = path + ": cannot open the " + what + ": " + std::strerror(err);
        return err == ENOENT || err == ENOTDIR ? ZESimFileRead::eMissing : ZESimFileRead::eFailed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
    {
        const int err = errno;
        ::close(fd);
        error = path + ": cannot read the " + what + ": " + std::strerror(err);
        return ZESimFileRead::eFailed;
    }
    if (!S_ISREG(st.st_mode))
    {
        ::close(fd);
        error = path + ": the " + what + " is not a regular file (" + KindOf(st.st_mode) + ")";
        return ZESimFileRead::eRefused;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    {
        ::close(fd);
        error = path + ": the " + what + " holds " + std::to_string(st.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " a " + what + " may hold";
        return ZESimFileRead::eRefused;
    }
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            const int err = errno;
            ::close(fd);
            text.clear();
            error = path + ": cannot read the " + what + ": " + std::strerror(err);
            return ZESimFileRead::eFailed;
        }
        if (n == 0)
            break;
        try
        {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        catch (const std::bad_alloc&)
        {
            ::close(fd);
            std::string().swap(text);
            error = path + ": cannot read the " + what + ": it needs more memory than the console has";
            return ZESimFileRead::eFailed;
        }
        // A file that grows while it is read is held to the same bound.
        if (text.size() > maxBytes)
        {
            ::close(fd);
            text.clear();
            error = path + ": the " + what + " holds more than the " + std::to_string(maxBytes) + " bytes a " + what +
                    " may hold";
            return ZESimFileRead::eRefused;
        }
    }
    ::close(fd);
    return ZESimFileRead::eRead;
}

bool SimState_Read(const std::string& path, std::string& text, std::string& error, unsigned long long maxBytes)
{
    error.clear();
    if (path.empty())
        return false;
    const ZESimFileRead read = SimFile_Read(path, maxBytes, "state file", text, error);
    if (read == ZESimFileRead::eMissing)
        error.clear();
    return read == ZESimFileRead::eRead;
}

std::string SimState_Write(const std::string& path, const std::string& text, unsigned long long maxBytes)
{
    const std::string over = SimFile_CheckBound(text.size(), maxBytes, "state file");
    if (!over.empty())
        return "cannot write " + path + ": " + over;
    MakeStateFolders(SimFile_FolderOf(path));
    // The console's own state (the lock's password hash among it) is the user's alone.
    return SimFile_WriteAtomic(path, text, {}, nullptr, 0600);
}

std::string SimFile_Number(double value)
{
    if (std::isnan(value))
        return ".nan";
    if (std::isinf(value))
        return value < 0 ? "-.inf" : ".inf";
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::string SimFile_CheckBound(std::size_t size, unsigned long long maxBytes, const std::string& what)
{
    if (size <= maxBytes)
        return std::string();
    return "the " + what + " would take " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           " bytes it may hold; nothing was written";
}

namespace {
ZISimFileCalls g_SystemCalls;
std::atomic<ZISimFileCalls*> g_pCalls{&g_SystemCalls};
}  // namespace

ZISimFileCalls* SimFile_SetCalls(ZISimFileCalls* calls)
{
    ZISimFileCalls* previous = g_pCalls.exchange(calls != nullptr ? calls : &g_SystemCalls);
    return previous == &g_SystemCalls ? nullptr : previous;
}

ZISimFileCalls& SimFile_Calls()
{
    return *g_pCalls.load();
}

std::string SimFile_WriteAtomic(const std::string& path, const std::string& text,
                                const std::function<void()>& beforeRename, std::string* reason, mode_t newMode)
{
    ZISimFileCalls& calls = *g_pCalls.load();
    auto failedWith = [&path, reason](const std::string& why) {
        if (reason != nullptr)
            *reason = why;
        return "cannot write " + path + ": " + why;
    };
    auto failed = [&failedWith](int err) { return failedWith(std::strerror(err)); };
    if (reason != nullptr)
        reason->clear();
    // A new file takes the mode the user's umask (or the folder's default ACL) gives newMode, as a
    // file made any other way does.
    const auto create = [newMode](const std::string& temp) {
        return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, newMode);
    };
    std::string temp;
    int fd = -1;
    // The temporary file's lock, on a descriptor of its own: it stays held while the text's
    // descriptor is closed (whose close can still fail the write), until the rename is done.
    ZCHeldDescriptor lock;
    for (int tries = 0; tries < kTempNameTries && fd < 0; ++tries)
    {
        temp = TempPathOf(path);
        fd = create(temp);
        int made = fd < 0 ? errno : 0;
        // The name is taken: a killed run with this process's id left it (a program in a container
        // has the same id at every start), or a process of that id in another process-id space is
        // writing it now. What no write holds is removed and the name made anew; a held one is
        // left to its writer, and the write takes the next name.
        if (made == EEXIST && RemoveUnheldTemp(AT_FDCWD, temp))
        {
            fd = create(temp);
            made = fd < 0 ? errno : 0;
        }
        if (made == EEXIST)
            continue;
        if (made != 0)
            return failed(made);
        int locked = tqTarnoV12_3_0_112::FM::LockNewTempFile(fd);
        if (locked == 0)
        {
            lock.Reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
            locked = lock.Get() >= 0 ? 0 : errno;
        }
        if (locked == 0)
            break;
        ::close(fd);
        fd = -1;
        // Taken by a clean-up, which removes it: not this write's any more.
        if (locked != EAGAIN)
        {
            ::unlink(temp.c_str());
            return failed(locked);
        }
    }
    if (fd < 0)
        return failed(EEXIST);
    // A file it replaces keeps its mode, before any of the text is in it: the user's shared session
    // stays readable by others, and a private one is never readable by them, not even for a moment.
    struct stat target;
    if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        ::fchmod(fd, target.st_mode & 07777);
    std::size_t written = 0;
    int err = 0;
    while (written < text.size())
    {
        // Past a file-size limit the write fails with EFBIG (the program ignores SIGXFSZ), as a
        // full disk fails with ENOSPC: either is a failed save.
        const ssize_t n = calls.Write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (err == 0 && calls.SyncFile(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && beforeRename)
        beforeRename();
    // A rename that fails (a folder of the target's name, a busy target) leaves the old file in
    // place: the save failed, however whole the temporary file was.
    if (err == 0 && calls.Rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0)
    {
        // The temporary file is gone while its folder is there: something other than this write
        // removed it (a program that cleans up the folder without heeding the lock), and the
        // system's own words would only say that some file is missing.
        struct stat held;
        const bool vanished = err == ENOENT && ::fstat(lock.Get(), &held) == 0 && held.st_nlink == 0 &&
                              ::access(SimFile_FolderOf(path).c_str(), F_OK) == 0;
        ::unlink(temp.c_str());
        return vanished ? failedWith(kSimTempFileRemoved) : failed(err);
    }
    lock.Close();
    // The rename itself must reach the disk too. When it cannot, the new file is in place but a
    // power loss could bring the previous one back: not a save to call done. (A file system that
    // cannot sync a folder at all answers EINVAL, and keeps nothing to sync.)
    const int dir = ::open(SimFile_FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        const int synced = calls.SyncFolder(dir) == 0 ? 0 : errno;
        ::close(dir);
        if (synced != 0 && synced != EINVAL)
            return failed(synced);
    }
    return std::string();
}

std::string SimState_KeepAside(const std::string& path, std::string& error)
{
    const std::string folder = SimFile_FolderOf(path);
    std::string stem = SimFile_LeafOf(path);
    std::string extension;
    const std::size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
    {
        extension = stem.substr(dot);
        stem.resize(dot);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    for (int n = 1; n < 100; ++n)
    {
        // Spaces in the name let a message box wrap it.
        const std::string aside =
            folder + "/" + stem + " (damaged " + stamp + (n > 1 ? " " + std::to_string(n) : "") + ")" + extension;
        // Never over another kept file: a second damaged file in the same second gets a number.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
        {
            error.clear();
            return aside;
        }
        if (errno != EEXIST)
        {
            error = std::strerror(errno);
            return std::string();
        }
    }
    error = "every name for it is taken";
    return std::string();
}

std::string SimState_DamagedNotice(const std::string& what, const std::string& path, const std::string& why,
                                   const std::string& aside, const std::string& asideError)
{
    std::string text = "The " + what + " could not be read whole: " + why + ".\n";
    if (!aside.empty())
        text += "The file was kept as " + aside + ".";
    else
        text += "It could not be kept under another name (" + asideError + "); " + path +
                " is left as it is and will not be written until it is moved away.";
    return text;
}

ZESimLeftover SimFile_LeftoverOf(const std::string& leaf, long& pid)
{
    pid = -1;
    // The file layer's: ".zs-<pid>-<12 hex>.part".
    const std::string part = ".part";
    if (leaf.compare(0, 4, ".zs-") == 0 && StateEndsWith(leaf, part))
    {
        const std::string middle = leaf.substr(4, leaf.size() - 4 - part.size());
        const std::size_t dash = middle.find('-');
        if (dash == std::string::npos || middle.size() - dash - 1 != 12 || !IsHex(middle.substr(dash + 1)))
            return ZESimLeftover::eNone;
        pid = PidOf(middle.substr(0, dash));
        return pid > 0 ? ZESimLeftover::eFileLayer : ZESimLeftover::eNone;
    }
    // The console's own: ".<leaf>.tmp.<pid>.<n>", or ".<leaf>.tmp.<pid>" as older runs named them.
    const std::size_t tmp = leaf.rfind(".tmp.");
    if (leaf.size() < 2 || leaf[0] != '.' || tmp == std::string::npos || tmp < 2)
        return ZESimLeftover::eNone;
    const std::string tail = leaf.substr(tmp + 5);
    const std::size_t dot = tail.find('.');
    if (dot != std::string::npos && (!IsDigits(tail.substr(dot + 1)) || tail[dot + 1] == '0'))
        return ZESimLeftover::eNone;
    pid = PidOf(tail.substr(0, dot));
    return pid > 0 ? ZESimLeftover::eConsole : ZESimLeftover::eNone;
}

int SimFile_RemoveLeftovers(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string leaf = entry->d_name;
        long pid = -1;
        const ZESimLeftover kind = SimFile_LeftoverOf(leaf, pid);
        if (kind == ZESimLeftover::eNone)
            continue;
        // Only the writers' own names, and whose process id the name holds says nothing of them: a
        // write under way holds its lock, whichever machine or process-id space runs it. The name
        // older runs gave (no count after the id), which no write takes now, is the one a file of
        // the user's may have too (".notes.tmp.1"): it goes only when no process of that id runs
        // here either, as it did before. Only a file: a folder or a link of that name is not what
        // a write left.
        const bool older =
            kind == ZESimLeftover::eConsole && leaf.find('.', leaf.rfind(".tmp.") + 5) == std::string::npos;
        if ((!older || !IsRunning(pid)) && RemoveUnheldTemp(::dirfd(dir), leaf))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

int SimState_RemoveLeftovers(const std::string& statePath)
{
    return statePath.empty() ? 0 : SimFile_RemoveLeftovers(SimFile_FolderOf(statePath));
}

ZTSimCleanUpSeam SimFile_SetCleanUpSeam(ZTSimCleanUpSeam seam)
{
    return g_SimCleanUpSeam.exchange(seam);
}

std::size_t SimFile_NameMax(const std::string& folder)
{
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
}

std::string SimFile_FolderIdentity(const std::string& folder)
{
    struct statx st;
    if (::statx(AT_FDCWD, folder.c_str(), 0, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 || !S_ISDIR(st.stx_mode))
        return std::string();
    std::string identity =
        std::to_string(::makedev(st.stx_dev_major, st.stx_dev_minor)) + ":" + std::to_string(st.stx_ino);
    if ((st.stx_mask & STATX_BTIME) != 0)
        identity += ":" + std::to_string(st.stx_btime.tv_sec) + "." + std::to_string(st.stx_btime.tv_nsec);
    return identity;
}

std::string SimFile_FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string SimFile_LeafOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SimFile_IsUtf8(const std::string& text)
{
    return Utf8IsValid(text);
}
