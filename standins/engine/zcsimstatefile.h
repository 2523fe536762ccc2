// The files the simulated console reads and the state files it keeps between runs (the scenes, the
// lock, the user keys, the set-up view, the user presets): every read bounded, every write atomic
// with the system's reason on a failure, a damaged file kept aside before anything replaces it, and
// what a killed write left behind removed at the next start (and only that: never a write under way).
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <streambuf>
#include <string>

#include <sys/types.h>
#include <unistd.h>

// What a bounded read found.
enum class ZESimFileRead
{
    eRead,
    eMissing,  // no such file (or no folder on its way)
    eRefused,  // not a regular file, or larger than the bound
    eFailed,   // there, but it could not be opened or read
};

// What a read answers when its stop ended the parse: the text was cut short, which says nothing
// of the file.
constexpr int kSimReadStopped = -7;

// The longest file name the folder's file system takes, in bytes (NAME_MAX when it does not say).
std::size_t SimFile_NameMax(const std::string& folder);

// What tells one folder from another made later at the same path: its device, inode and, where the
// file system keeps it, its birth time (an inode may be used again at once). "" when there is none.
std::string SimFile_FolderIdentity(const std::string& folder);

// The folder of a path ("." for a bare name, "/" for a file at the root) and its last part.
std::string SimFile_FolderOf(const std::string& path);
std::string SimFile_LeafOf(const std::string& path);

// Whether the text is well-formed UTF-8 (no stray continuation byte, no truncated, overlong or
// surrogate sequence, nothing past U+10FFFF). The YAML writer replaces the bytes of a malformed
// sequence, so a text read from a file that is not UTF-8 would not survive the next save unchanged.
bool SimFile_IsUtf8(const std::string& text);

// A control by its ids, as the readers' refusals name it: "control [a, b, ...]".
template <std::size_t N>
std::string SimFile_ControlText(const std::array<int32_t, N>& ids)
{
    std::string text = "control [";
    for (std::size_t i = 0; i < N; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    return text + "]";
}

// Reads a file whole: a regular file of at most maxBytes, opened without blocking (a FIFO would wait
// for a writer for ever) and checked before it is read, so a device or a huge file cannot grow
// memory. `what` names the file in the error ("fixture", "scene state"), which says the path and
// the cause.
ZESimFileRead SimFile_Read(const std::string& path, unsigned long long maxBytes, const std::string& what,
                           std::string& text, std::string& error);

// The bound of the small state files (the lock, the user keys, the set-up view). The largest of
// them, the set-up view's values, holds a few dozen lines of at most about 40 bytes.
constexpr unsigned long long kSimStateMaxBytes = 64 * 1024;

// A number as the console writes it into its files: the shortest text that reads back as the same
// double ("0.1", not "0.10000000000000001"; "-0", "5e-324"), so that a file is no larger than its
// values need; infinities and NaN in YAML's words (".inf", "-.inf", ".nan").
std::string SimFile_Number(double value);

// Whether size bytes may be written to a file whose reader refuses more than maxBytes: "" when they
// may, else why not ("the <what> would take ... bytes, ..."), naming both sizes. Every writer asks
// before it writes anything, so what the console writes it can always read back.
std::string SimFile_CheckBound(std::size_t size, unsigned long long maxBytes, const std::string& what);

// A state file's text. False when no file is named or none is there yet (a first run: error empty),
// and when it was refused or could not be read (error says which file and why).
bool SimState_Read(const std::string& path, std::string& text, std::string& error,
                   unsigned long long maxBytes = kSimStateMaxBytes);

// The system calls an atomic write makes to put its text on the disk, in the order it makes them.
// A test puts its own in place to watch that order (a file renamed before its text reached the disk
// can be empty after a power loss) or to make one of them fail as a full disk or a busy target does.
// Defined here, so that a test of the program, which reaches the console's module only through
// its interface, can put its own in place.
class ZISimFileCalls
{
public:
    virtual ~ZISimFileCalls() = default;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
    // The temporary file's text to the disk, before the rename.
    virtual int SyncFile(int fd) { return ::fsync(fd); }
    virtual int Rename(const char* from, const char* to) { return ::rename(from, to); }
    // The folder's entry to the disk, after the rename.
    virtual int SyncFolder(int fd) { return ::fsync(fd); }
    // A note's removal once it was told, and its emptying in place where the folder keeps its files
    // (one the user cannot write); each answers -1 with errno set when it fails.
    virtual int Remove(const char* path) { return ::remove(path); }
    virtual int Truncate(const char* path, off_t size) { return ::truncate(path, size); }
};

// Puts calls in place for every atomic write of the process (nullptr: the system's own) and
// answers the ones they replace. Process-wide: a test sets it while nothing else writes and puts the
// previous ones back.
ZISimFileCalls* SimFile_SetCalls(ZISimFileCalls* calls);
// The calls in place (the system's own unless a test put its own).
ZISimFileCalls& SimFile_Calls();

// What a write answers when its temporary file was removed under it by something else (a program
// cleaning up the folder that does not heed the write's lock): what happened, that nothing of the
// file on disk changed, and what the user can do.
constexpr const char kSimTempFileRemoved[] =
    "The temporary file of this save was removed by another program while the save was being written; "
    "the file is unchanged. Save again to keep the changes";

// Writes text to path atomically: a temporary ".<name>.tmp.<pid>.<n>" beside it (its own for each
// write, the name cut to fit the folder's names), locked for the whole write (see
// SimFile_RemoveLeftovers), written whole, synced, renamed over it, the folder synced; a file it
// replaces keeps its mode, a new file takes newMode less the umask (0666: the mode any program gives
// a new file of the user's). A name taken by a file no write holds (a killed run of the same id left
// it) is made anew; one another write holds is left to it for the next name. "" after a good write,
// else what failed and the system's reason ("No space left on device", "Read-only file system", or
// kSimTempFileRemoved); the file is then as it was and the temporary file is gone. reason, when
// given, gets the reason alone ("" after a good write). beforeRename runs between the sync and the
// rename (tests stop the process there).
std::string SimFile_WriteAtomic(const std::string& path, const std::string& text,
                                const std::function<void()>& beforeRename = {}, std::string* reason = nullptr,
                                mode_t newMode = 0666);
// The same for the console's own state files, which no one but the user reads (a new one is 0600),
// with the file's folders made when missing; a text over maxBytes (the bound its reader holds it
// to) is refused before anything is written.
std::string SimState_Write(const std::string& path, const std::string& text,
                           unsigned long long maxBytes = kSimStateMaxBytes);

// Keeps a state file that cannot be used under a name of its own beside it before anything replaces
// it: "<name> (damaged <YYYY-MM-DD HH-MM-SS>)<extension>" (a number added when that is taken). The new
// path, or "" with the reason in error when it could not be moved (the file is then left where it is).
std::string SimState_KeepAside(const std::string& path, std::string& error);

// The message that tells the user once about a damaged or refused state file: which file, why it
// could not be read whole, and where it was kept (or that it stays where it is, untouched, when it
// could not be moved). The caller adds what the console does instead.
std::string SimState_DamagedNotice(const std::string& what, const std::string& path, const std::string& why,
                                   const std::string& aside, const std::string& asideError);

// What a temporary file's name says it is: left by an atomic write of the console's own
// (".<name>.tmp.<pid>.<n>", or ".<name>.tmp.<pid>" as older runs named them) or of the file layer
// (".zs-<pid>-<12 hex>.part"), or neither (a file of the user's: ".setlist.tmp.txt").
enum class ZESimLeftover
{
    eNone,
    eConsole,
    eFileLayer,
};
// The kind of a leaf, and the pid its name holds (-1 for none): only what the name says, which tells
// nothing of whether that write still runs.
ZESimLeftover SimFile_LeftoverOf(const std::string& leaf, long& pid);

// Removes, in the folder, what killed atomic writes left there: the regular files whose names are
// exactly those temporary names and that no write holds. Every writer of those names (the console's
// atomic writes and the file layer's) keeps an exclusive flock on its temporary file from its
// creation until after its rename, and a file is removed only when a lock on it can be had at once:
// a write under way is never taken for a leftover, whichever machine or process-id space runs it,
// and whatever process id its name holds. Any other file, of whatever name, stays. Answers how many
// were removed.
int SimFile_RemoveLeftovers(const std::string& folder);
// The same in the folder of a state file.
int SimState_RemoveLeftovers(const std::string& statePath);

// Test seam: called by the clean-up (of the start, and of a write whose name a killed run took) once
// it holds the lock on a temporary file it opened at leaf (relative to folderFd), before it looks
// whether that name still leads to the same file and removes it: the moment another process can
// remove the file and a write make the name anew. No test can meet that moment by timing; one puts
// a seam in place to do there what the other process would, and sees what the clean-up makes of it.
// nullptr (the default): nothing runs. Process-wide: a test sets it while nothing else cleans up and
// puts the previous one back, which this answers.
using ZTSimCleanUpSeam = void (*)(int folderFd, const char* leaf);
ZTSimCleanUpSeam SimFile_SetCleanUpSeam(ZTSimCleanUpSeam seam);
