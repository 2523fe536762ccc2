// Open files over POSIX descriptors, the file classes and the whole-file helpers.
#include "fm/zcstfile.h"

#include <new>

#include "fm/zcfilesystem.h"
#include "fm/zfmfile_p.h"
#include "fm/zfmpath_p.h"
#include "fm/zfmtemplock.h"
#include "zhex.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tqTarnoV12_3_0_112 {
namespace FM {

namespace Internal {

// Turns an eReadPerm, eWritePerm or eReadWritePerm value into the access mode for open(). The
// result comes back as a bool because O_RDONLY is 0 on Linux, so flags alone could not show a
// failure. For an unknown value flags is left untouched and the callers report EINVAL.
bool AccessFlags(int permissions, int& flags)
{
    switch (permissions)
    {
    case eReadPerm:
        flags = O_RDONLY;
        return true;
    case eWritePerm:
        flags = O_WRONLY;
        return true;
    case eReadWritePerm:
        flags = O_RDWR;
        return true;
    default:
        return false;
    }
}

// Creates the temporary file that CommitBeside later renames over target, or AbandonBeside
// removes. It lies in the target's own folder because rename() works only within one file system.
// Returns 0 or an errno value, not an FM error code. On success fd is open and locked and tempPath
// names it; on failure fd is -1.
int OpenBeside(const std::string& target, int accessFlags, mode_t mode, std::string& tempPath, int& fd)
{
    fd = -1;
    const size_t slash = target.find_last_of('/');
    // Keeps the slash, so "/data/a.txt" gives "/data/" and the name can be appended directly.
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        unsigned char bytes[6];
        // Without random bytes the name is built from the process id and the attempt number, so
        // each try still gets a different one. Uniqueness does not rest on this: O_EXCL below
        // makes open() fail on a name already taken.
        if (getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes)))
        {
            const unsigned long long t = static_cast<unsigned long long>(getpid()) * 2654435761ull + attempt;
            std::memcpy(bytes, &t, sizeof(bytes));
        }
        // The writer's process id in the name: what a killed write leaves can be told from a write
        // under way, and from a file of the user's, by whoever cleans up after it.
        const std::string name = ".zs-" + std::to_string(getpid()) + "-" + HexOf(bytes, sizeof bytes) + ".part";
        tempPath = folder + name;
        fd = open(tempPath.c_str(), accessFlags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Only a taken name is worth another try. Any other error, such as a missing folder or a
        // full disk, would repeat on every attempt.
        if (fd < 0 && errno != EEXIST)
            return errno;
        if (fd < 0)
            continue;
        // Held until the file is renamed or removed; one a clean-up took first is not this write's.
        if (LockNewTempFile(fd) == 0)
            return 0;
        close(fd);
        fd = -1;
    }
    return EEXIST;
}

namespace {
// The call that flushes a descriptor to disk, fsync unless SetSyncCall has put another in its
// place. Atomic, so it can be swapped while other threads are committing files.
std::atomic<ZTSyncCall> g_SyncCall{&fsync};
}  // namespace

// Gives the new file the permission bits of the regular file it will replace. fchmod is not
// subject to the umask, unlike the mode passed to open(): with umask 022 a target of 0664 stays
// 0664, where creation alone would give 0644. A missing or non-regular target leaves the mode as
// created.
void KeepModeOf(int fd, const std::string& target)
{
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        fchmod(fd, st.st_mode & 07777);
}

// Publishes a file made by OpenBeside: sync, close, rename, then sync the folder. It takes over fd
// and closes it whatever the outcome, so the caller must not use it again. Returns 0 or an errno
// value. When a step up to the rename fails, the temporary file is removed and the target keeps
// its old content.
int CommitBeside(int fd, const std::string& tempPath, const std::string& target, bool noReplace)
{
    // Loaded once, so the file and its folder go through the same call even if SetSyncCall runs in
    // between.
    const ZTSyncCall sync = g_SyncCall.load();
    // The temporary file's lock stays held through the rename on a descriptor of its own, while fd is
    // closed first (its close can still fail the write).
    const int lock = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // A failed duplicate counts as a failed commit: the sync and the rename are skipped, but fd is
    // still closed and the temporary file removed.
    int err = lock < 0 ? errno : 0;
    if (err == 0 && sync(fd) != 0)
        err = errno;
    if (close(fd) != 0 && err == 0)
        err = errno;
    // The rename waits until the data is synced and closed. In the other order a power loss could
    // leave the target's name on a file whose content never reached the disk.
    if (err == 0)
    {
        if (noReplace)
        {
            // The kernel checks for an existing target and renames in one step, so a file created
            // by someone else at the last moment gives EEXIST and is not overwritten. A separate
            // test before rename() would leave a gap.
            if (renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
                err = errno;
        }
        else if (rename(tempPath.c_str(), target.c_str()) != 0)
            err = errno;
    }
    if (err != 0)
        unlink(tempPath.c_str());
    if (lock >= 0)
        close(lock);
    if (err != 0)
        return err;
    // The rename itself must reach the disk too.
    const size_t slash = target.find_last_of('/');
    // The folder without its trailing slash, except for the root: "/data/a.txt" gives "/data",
    // while "/a.txt" gives "/" because cutting at position 0 would leave an empty name.
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash == 0 ? 1 : slash);
    // Should that fail, the new file is in place, but a power loss could bring the previous one
    // back: not a write to call done. (A file system that cannot sync a folder answers EINVAL.)
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        // errno is saved before close(), which may change it.
        const int synced = sync(dirFd) == 0 ? 0 : errno;
        close(dirFd);
        if (synced != 0 && synced != EINVAL)
            return synced;
    }
    return 0;
}

}  // namespace Internal

// Replaces the sync call used by CommitBeside and returns the previous one, so a caller can put it
// back afterwards. Null restores fsync, which keeps the stored pointer callable at any time.
ZTSyncCall SetSyncCall(ZTSyncCall call)
{
    return Internal::g_SyncCall.exchange(call != nullptr ? call : &fsync);
}

namespace {
std::atomic<ZTNewTempFileSeam> g_FmNewTempFileSeam{nullptr};
}  // namespace

// Installs a seam and returns the previous one for restoring. Unlike SetSyncCall, null is stored
// as it is and means that no seam is set, so users of NewTempFileSeam must test for it.
ZTNewTempFileSeam SetNewTempFileSeam(ZTNewTempFileSeam seam)
{
    return g_FmNewTempFileSeam.exchange(seam);
}

ZTNewTempFileSeam NewTempFileSeam()
{
    // Relaxed order covers the pointer only. Data that a seam depends on needs its own
    // synchronisation between threads.
    return g_FmNewTempFileSeam.load(std::memory_order_relaxed);
}

namespace Internal {

// The other way to end what OpenBeside began: the temporary file goes and the target is never
// touched. Like CommitBeside it consumes fd.
void AbandonBeside(int fd, const std::string& tempPath)
{
    // Removed while its lock is still held.
    unlink(tempPath.c_str());
    close(fd);
}

// Writes count bytes, going on after short writes: with count 10, a first write() of 6 is followed
// by one for the remaining 4. Returns 0 or an errno value. written holds the progress even on
// failure, and a count of 0 succeeds without touching data.
int WriteAll(int fd, const void* data, size_t count, size_t& written)
{
    written = 0;
    const char* p = static_cast<const char*>(data);
    while (written < count)
    {
        const ssize_t n = write(fd, p + written, count - written);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that makes no progress is turned into an error, since repeating it could loop
        // forever.
        if (n == 0)
            return EIO;
        written += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace Internal

using namespace Internal;

namespace {

// Windows' "file exists" of a create-new, which its error table does not name.
const unsigned long kWinErrorFileExists = 80;

int Fd(ZTOpenFileType* file)
{
    return FdOf(file);
}

}  // namespace

// The invalid reference has all bits set. Functions that hand out a reference store this value
// first, so a failed call leaves nothing that looks open.
ZTOpenFileType* GetInvalidOpenFileRef()
{
    return reinterpret_cast<ZTOpenFileType*>(~static_cast<uintptr_t>(0));
}

// Only compares with the one invalid value and does not ask the system. A copy of a reference that
// was closed through another variable still passes.
bool IsValidOpenFileRef(ZTOpenFileType* file)
{
    return file != GetInvalidOpenFileRef();
}

// Opens an existing file and never creates one. out is valid only when eNoErr is returned.
int OpenFile(ZTPathType* path, ZEPermitions permissions, ZTOpenFileType*& out)
{
    out = GetInvalidOpenFileRef();
    if (!path)
        return eMemNullPointer;
    std::string text;
    if (!HostText(path, text))
        return ConvertErrorErrno(ENOENT);
    int flags = 0;
    if (!AccessFlags(permissions, flags))
        return ConvertErrorErrno(EINVAL);
    const int fd = open(text.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return ConvertErrorErrno(errno);
    struct stat st;
    // open() accepts a folder for reading, so the type has to be checked on the open descriptor.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        // A folder is not a file to open: the system refuses it as access denied.
        close(fd);
        return ConvertErrorErrno(EACCES);
    }
    // A write-only file starts at its end, so writes append until the cursor is moved. This is not
    // O_APPEND: SetFileCursor can still go back and overwrite. Read-write files start at 0.
    if (permissions == eWritePerm)
        lseek(fd, 0, SEEK_END);
    out = RefOfFd(fd);
    return eNoErr;
}

// Opens or creates a file in place, making missing parent folders first. mode matters only when
// the file is really created, and the umask is applied to it. With eCreateAlways an existing file
// is emptied at once; ZCStFileCreate avoids that for host paths by using OpenReplacement.
int CreateAFile(ZTPathType* path, ZECreateFlags flags, ZEPermitions permissions, ZTOpenFileType*& out,
                unsigned short mode)
{
    out = GetInvalidOpenFileRef();
    if (!path)
        return eMemNullPointer;
    std::string text;
    if (!HostText(path, text))
        return ConvertErrorErrno(ENOENT);
    ZCFixedString<1023> parentText;
    GetParentDirectory(path, parentText);
    const ZCStPath parent(parentText.c_str(), true);
    // open() with O_CREAT makes only the last part of a path, so the folders above must exist by
    // then.
    int err = CreateFolder(parent);
    if (err != eNoErr)
        return err;
    int openFlags = 0;
    if (!AccessFlags(permissions, openFlags))
        return ConvertErrorErrno(EINVAL);
    switch (flags)
    {
    case eOpenOrCreate:
        openFlags |= O_CREAT;
        break;
    case eCreateNew:
        openFlags |= O_CREAT | O_EXCL;
        break;
    case eCreateAlways:
        openFlags |= O_CREAT | O_TRUNC;
        break;
    default:
        return ConvertErrorErrno(EINVAL);
    }
    const int fd = open(text.c_str(), openFlags | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
    {
        err = errno;
        // Only a refused create-new takes the Windows code; other failures go through the errno
        // table.
        if (err == EEXIST && flags == eCreateNew)
            return ConvertErrorWIN(kWinErrorFileExists);
        return ConvertErrorErrno(err);
    }
    // Matters for eOpenOrCreate on an existing file: one of 100 bytes starts with the cursor at
    // 100. A new or emptied file starts at 0 in any case.
    if (permissions == eWritePerm)
        lseek(fd, 0, SEEK_END);
    out = RefOfFd(fd);
    return eNoErr;
}

int CloseFile(ZTOpenFileType*& file)
{
    if (!IsValidOpenFileRef(file))
        return eFMIllegalOpenFileRef;
    close(Fd(file));
    // Clearing the caller's reference makes a second call return eFMIllegalOpenFileRef. Otherwise
    // it could close a descriptor number the system has meanwhile given to another file.
    file = GetInvalidOpenFileRef();
    return eNoErr;
}

// Reads until count bytes have arrived or the file ends. Reaching the end early is still eNoErr,
// so callers must compare read with count. After an error read tells how many bytes came in before
// it. The buffer is written to despite its const type.
int ReadFromFile(ZTOpenFileType* file, const void* buffer, unsigned long long count, unsigned long long& read)
{
    read = 0;
    if (!IsValidOpenFileRef(file))
        return eFMIllegalOpenFileRef;
    char* p = static_cast<char*>(const_cast<void*>(buffer));
    while (read < count)
    {
        const unsigned long long left = count - read;
        // ::read() reports its result as a signed ssize_t, so one request must not exceed
        // SSIZE_MAX.
        const size_t chunk = left > static_cast<unsigned long long>(SSIZE_MAX) ? static_cast<size_t>(SSIZE_MAX)
                                                                               : static_cast<size_t>(left);
        const ssize_t n = ::read(Fd(file), p + read, chunk);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return ConvertErrorErrno(errno);
        }
        if (n == 0)
            break;  // the end of the file
        read += static_cast<unsigned long long>(n);
    }
    return eNoErr;
}

// written is set on failure too and then holds the bytes that got through. A null buffer is
// accepted only with a count of 0.
int WriteToFile(ZTOpenFileType* file, const void* buffer, unsigned long long count, unsigned long long& written)
{
    written = 0;
    if (!IsValidOpenFileRef(file))
        return eFMIllegalOpenFileRef;
    if (count > 0 && !buffer)
        return eMemNullPointer;
    size_t done = 0;
    const int err = WriteAll(Fd(file), buffer, static_cast<size_t>(count), done);
    written = done;
    return err == 0 ? eNoErr : ConvertErrorErrno(err);
}

int GetFileCursor(ZTOpenFileType* file, long& out)
{
    if (!IsValidOpenFileRef(file))
        return eFMIllegalOpenFileRef;
    const off_t position = lseek(Fd(file), 0, SEEK_CUR);
    if (position < 0)
        return ConvertErrorErrno(errno);
    out = static_cast<long>(position);
    return eNoErr;
}

// The system allows a position past the end; the file grows only when something is written there.
// A position before the start is refused and the cursor stays where it was.
int SetFileCursor(ZTOpenFileType* file, long offset, ZEPositionMode mode)
{
    int whence = SEEK_SET;
    switch (mode)
    {
    case eFromBeginning:
        whence = SEEK_SET;
        break;
    case eFromCurrent:
        whence = SEEK_CUR;
        break;
    case eFromEnd:
        whence = SEEK_END;
        break;
    default:
        return eFMWrongParameters;
    }
    if (!IsValidOpenFileRef(file))
        return eFMIllegalOpenFileRef;
    if (lseek(Fd(file), static_cast<off_t>(offset), whence) < 0)
        return ConvertErrorErrno(errno);
    return eNoErr;
}

int GetFileSizeFromOpenFileRef(ZTOpenFileType* file, unsigned long long& out)
{
    out = 0;
    if (!IsValidOpenFileRef(file))
        return eFMIllegalOpenFileRef;
    struct stat st;
    if (fstat(Fd(file), &st) != 0)
        return ConvertErrorErrno(errno);
    out = static_cast<unsigned long long>(st.st_size);
    return eNoErr;
}

// Cuts or extends the file and leaves the cursor at the new end, so the next write continues
// there. Bytes added by extending read as zero.
int SetFileSize(ZTOpenFileType* file, unsigned long long size)
{
    if (!IsValidOpenFileRef(file))
        return eFMIllegalOpenFileRef;
    // off_t is signed, so a larger size would turn negative in the casts below.
    if (size > static_cast<unsigned long long>(LLONG_MAX))
        return ConvertErrorErrno(EINVAL);
    if (lseek(Fd(file), static_cast<off_t>(size), SEEK_SET) < 0)
        return ConvertErrorErrno(errno);
    if (ftruncate(Fd(file), static_cast<off_t>(size)) != 0)
        return ConvertErrorErrno(errno);
    return eNoErr;
}

int ReadTheWholeFile(ZTOpenFileType* file, Utils::ZCStMemObj& out)
{
    unsigned long long size = 0;
    int err = GetFileSizeFromOpenFileRef(file, size);
    if (err != eNoErr)
        return err;
    out.ResizePtr(static_cast<size_t>(size));
    if (out.Empty())
        return eMemNewFailed;
    // Rewinds first, so the content is complete wherever the cursor stood. base_ReadToZCStMemObj,
    // in contrast, reads from the current position.
    err = SetFileCursor(file, 0, eFromBeginning);
    if (err != eNoErr)
        return err;
    unsigned long long read = 0;
    err = ReadFromFile(file, out.GetPtr(), size, read);
    // A file that shrank meanwhile leaves no stale bytes at the end.
    if (read < size)
        out.ResizePtr(static_cast<size_t>(read));
    return err;
}

// --- ZCStFile ---

ZCStFile::ZCStFile() : ZUValidatable(eNoErr), m_pFile(GetInvalidOpenFileRef()), m_ReplacementFailed(false) {}

ZCStFile::ZCStFile(const ZCStPath& path, ZEPermitions permissions)
    : ZUValidatable(eNoErr),
      m_pFile(GetInvalidOpenFileRef()),
      m_ReplacementFailed(false)
{
    SetError(OpenFile(path.GetPathRef(), permissions, m_pFile));
    m_PathText = path.GetPathString();
}

// An open file is closed here, which also commits or drops a pending replacement. The result
// cannot reach anyone from a destructor, so code that needs it must call Close itself, as
// WriteFileFromZCStMemObj does.
ZCStFile::~ZCStFile()
{
    if (IsValidOpenFileRef(m_pFile))
        Close();
}

// Ends the file in one of two ways. With an empty m_ReplacementPath it just closes the descriptor.
// Otherwise the data sits in a temporary file, and this call decides whether it replaces
// m_TargetPath. A second call returns eFMIllegalOpenFileRef.
int ZCStFile::Close()
{
    if (!IsValidOpenFileRef(m_pFile))
    {
        SetError(eFMIllegalOpenFileRef);
        return eFMIllegalOpenFileRef;
    }
    if (m_ReplacementPath.empty())
    {
        SetError(CloseFile(m_pFile));
        return GetError();
    }
    const int fd = FdOf(m_pFile);
    // Given up before the commit, because CommitBeside and AbandonBeside both close the descriptor
    // even when they report an error.
    m_pFile = GetInvalidOpenFileRef();
    int err = eNoErr;
    if (m_ReplacementFailed)
    {
        // A failed write must not replace good content with a partial file.
        AbandonBeside(fd, m_ReplacementPath);
        err = eFMWriteFailed;
    }
    else
    {
        const int sysErr = CommitBeside(fd, m_ReplacementPath, m_TargetPath, false);
        err = sysErr == 0 ? eNoErr : ConvertErrorErrno(sysErr);
    }
    m_ReplacementPath.clear();
    SetError(err);
    return err;
}

// Takes over a reference opened by the caller, valid or not, and leaves the error state alone, so
// the caller sets that itself. m_ReplacementPath stays empty, so Close treats the file as a plain
// one.
void ZCStFile::AdoptOpenFile(ZTOpenFileType* file, const ZCStPath& path)
{
    m_pFile = file;
    m_PathText = path.GetPathString();
}

// Prepares an atomic overwrite: writes go to a file beside the target, and the target changes only
// when Close succeeds. Until then other readers see the old content, or no file if there was none.
// Every failure is stored with SetError and leaves m_pFile invalid.
void ZCStFile::OpenReplacement(const ZCStPath& path, ZEPermitions permissions, unsigned short mode)
{
    m_PathText = path.GetPathString();
    ZTPathType* ref = path.GetPathRef();
    if (!ref)
    {
        SetError(eMemNullPointer);
        return;
    }
    std::string target;
    if (!HostText(ref, target))
    {
        SetError(ConvertErrorErrno(ENOENT));
        return;
    }
    ZCFixedString<1023> parentText;
    GetParentDirectory(ref, parentText);
    int err = CreateFolder(ZCStPath(parentText.c_str(), true));
    if (err != eNoErr)
    {
        SetError(err);
        return;
    }
    int flags = 0;
    if (!AccessFlags(permissions, flags))
    {
        SetError(ConvertErrorErrno(EINVAL));
        return;
    }
    // What the system would refuse to empty, it may not replace either.
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    // rename() asks for rights on the folder, not on the file it replaces. Without this test a
    // read-only file would be silently replaced.
    if (exists && (S_ISDIR(st.st_mode) || access(target.c_str(), W_OK) != 0))
    {
        SetError(ConvertErrorErrno(EACCES));
        return;
    }
    int fd = -1;
    std::string temp;
    const int sysErr = OpenBeside(target, flags, static_cast<mode_t>(mode), temp, fd);
    if (sysErr != 0)
    {
        SetError(ConvertErrorErrno(sysErr));
        return;
    }
    if (exists)
        KeepModeOf(fd, target);  // the replaced file keeps its permissions
    // The members are set only once everything has succeeded, so after a failure Close and the
    // destructor find nothing to commit.
    m_pFile = RefOfFd(fd);
    m_ReplacementPath = temp;
    m_TargetPath = target;
    SetError(eNoErr);
}

bool ZCStFile::IsValidSelf() const
{
    return IsValidOpenFileRef(m_pFile);
}

// Returns 0 on failure as well as at the start of the file; GetError tells the two apart.
long ZCStFile::GetCursor() const
{
    long position = 0;
    SetError(GetFileCursor(m_pFile, position));
    return position;
}

void ZCStFile::SetCursor(long offset, ZEPositionMode mode) const
{
    SetError(SetFileCursor(m_pFile, offset, mode));
}

unsigned long long ZCStFile::GetFileSize() const
{
    unsigned long long size = 0;
    SetError(GetFileSizeFromOpenFileRef(m_pFile, size));
    return size;
}

int ZCStFile::base_Read(const void* buffer, unsigned long long count, unsigned long long& read) const
{
    SetError(ReadFromFile(m_pFile, buffer, count, read));
    return GetError();
}

int ZCStFile::base_Write(const void* buffer, unsigned long long count, unsigned long long& written) const
{
    SetError(WriteToFile(m_pFile, buffer, count, written));
    // One failed write spoils the whole replacement: a later successful write does not clear the
    // mark, and Close then discards the temporary file. For a file opened in place the mark has no
    // effect, since Close looks at it only when there is a replacement path.
    if (GetError() != eNoErr)
        m_ReplacementFailed = true;
    return GetError();
}

int ZCStFile::base_WriteFromString(const char* text, size_t length) const
{
    // Null writes nothing and returns the error the object already holds.
    if (!text)
        return GetError();
    unsigned long long written = 0;
    return base_Write(text, length, written);
}

int ZCStFile::base_WriteFromZCStMemObj(const Utils::ZCStMemObj& data) const
{
    unsigned long long written = 0;
    return base_Write(data.GetPtr(), data.GetPtrSize(), written);
}

int ZCStFile::base_ReadToZCStMemObj(Utils::ZCStMemObj& out) const
{
    unsigned long long size = 0;
    SetError(GetFileSizeFromOpenFileRef(m_pFile, size));
    if (GetError() != eNoErr)
        return GetError();
    // Resized before the test for 0, so an empty file also discards what the object held before.
    const int err = out.ResizePtr(static_cast<size_t>(size));
    if (err != eNoErr)
    {
        SetError(err);
        return err;
    }
    if (size == 0)
        return GetError();
    unsigned long long read = 0;
    base_Read(out.GetPtr(), size, read);
    // Only what was read: a read from a cursor past the start (or a shrunk file) is shorter.
    out.ResizePtr(static_cast<size_t>(read));
    return GetError();
}

int ZCStFile::base_SetFileSize(unsigned long long size) const
{
    SetError(FM::SetFileSize(m_pFile, size));
    // A replacement of the wrong length is as bad as a partial write, so it must not be committed
    // either.
    if (GetError() != eNoErr)
        m_ReplacementFailed = true;
    return GetError();
}

// --- ZCStFileCreate ---

ZCStFileCreate::ZCStFileCreate(const ZCStPath& path, ZECreateFlags flags, ZEPermitions permissions, unsigned short mode)
{
    // Only eCreateAlways on a host path goes through a replacement file, and its content appears
    // under the real name at Close. The other flags may need the existing file itself, or must
    // refuse it, and so open the path directly.
    if (flags == eCreateAlways && IsHostPath(path.GetPathRef()))
    {
        OpenReplacement(path, permissions, mode);
        return;
    }
    ZTOpenFileType* file = GetInvalidOpenFileRef();
    SetError(CreateAFile(path.GetPathRef(), flags, permissions, file, mode));
    AdoptOpenFile(file, path);
}

ZCStFileCreate::~ZCStFileCreate() = default;

int ZCStFileCreate::Read(const void* buffer, unsigned long long count, unsigned long long& read) const
{
    return base_Read(buffer, count, read);
}

int ZCStFileCreate::Write(const void* buffer, unsigned long long count, unsigned long long& written) const
{
    return base_Write(buffer, count, written);
}

int ZCStFileCreate::WriteFromString(const std::string& text) const
{
    return base_WriteFromString(text.data(), text.size());
}

int ZCStFileCreate::WriteFromString(const ZCFixedStringBase& text) const
{
    return base_WriteFromString(text.c_str(), text.size());
}

// Stops at the first NUL byte, while the std::string overload writes its full size, embedded NULs
// included. Null is passed on without calling strlen.
int ZCStFileCreate::WriteFromString(const char* text) const
{
    return base_WriteFromString(text, text ? std::strlen(text) : 0);
}

int ZCStFileCreate::WriteFromZCStMemObj(const Utils::ZCStMemObj& data) const
{
    return base_WriteFromZCStMemObj(data);
}

int ZCStFileCreate::SetFileSize(unsigned long long size) const
{
    return base_SetFileSize(size);
}

int ZCStFileCreate::ReadToZCStMemObj(Utils::ZCStMemObj& out) const
{
    return base_ReadToZCStMemObj(out);
}

// --- ZCStFileRead ---

ZCStFileRead::ZCStFileRead(const ZCStPath& path) : ZCStFile(path, eReadPerm) {}

ZCStFileRead::~ZCStFileRead() = default;

int ZCStFileRead::Read(const void* buffer, unsigned long long count, unsigned long long& read) const
{
    return base_Read(buffer, count, read);
}

// Appends to out, starting at the file's current cursor. Say out holds 3 bytes and the cursor is
// at 4 in a 10-byte file: out grows to 13, 6 bytes are read, and it is cut back to 9. An empty
// file leaves out unchanged.
int ZCStFileRead::ReadToStdString(std::string& out) const
{
    unsigned long long size = 0;
    SetError(GetFileSizeFromOpenFileRef(GetOpenFileRef(), size));
    if (GetError() != eNoErr || size == 0)
        return GetError();
    const size_t before = out.size();
    try
    {
        out.resize(before + static_cast<size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        SetError(eMemNewFailed);
        return eMemNewFailed;
    }
    unsigned long long read = 0;
    base_Read(&out[before], size, read);
    // Keep only the bytes really read: a short read must not leave NUL bytes behind.
    out.resize(before + static_cast<size_t>(read));
    return GetError();
}

int ZCStFileRead::ReadToZCStMemObj(Utils::ZCStMemObj& out) const
{
    return base_ReadToZCStMemObj(out);
}

// --- ZCStFileWrite ---

ZCStFileWrite::ZCStFileWrite(const ZCStPath& path) : ZCStFile(path, eWritePerm) {}

ZCStFileWrite::~ZCStFileWrite() = default;

int ZCStFileWrite::Write(const void* buffer, unsigned long long count, unsigned long long& written) const
{
    return base_Write(buffer, count, written);
}

int ZCStFileWrite::WriteFromString(const std::string& text) const
{
    return base_WriteFromString(text.data(), text.size());
}

int ZCStFileWrite::WriteFromString(const ZCFixedStringBase& text) const
{
    return base_WriteFromString(text.c_str(), text.size());
}

int ZCStFileWrite::WriteFromString(const char* text) const
{
    return base_WriteFromString(text, text ? std::strlen(text) : 0);
}

int ZCStFileWrite::WriteFromZCStMemObj(const Utils::ZCStMemObj& data) const
{
    return base_WriteFromZCStMemObj(data);
}

int ZCStFileWrite::SetFileSize(unsigned long long size) const
{
    return base_SetFileSize(size);
}

// --- whole files ---

int ReadFileToZCStMemObj(const ZCStPath& path, Utils::ZCStMemObj& out)
{
    // Freshly opened for reading, so the cursor is at 0 and the whole file is read. The destructor
    // closes it on every return.
    ZCStFileRead file(path);
    if (!file.IsValid())
        return file.GetError();
    return file.ReadToZCStMemObj(out);
}

// Replaces the content as a whole on a host path: after a failed write the previous file is still
// there.
int WriteFileFromZCStMemObj(const ZCStPath& path, const Utils::ZCStMemObj& data)
{
    ZCStFileCreate file(path, eCreateAlways, eWritePerm, 0644);
    if (!file.IsValid())
        return file.GetError();
    const int err = file.WriteFromZCStMemObj(data);
    const int closeErr = file.Close();
    // The write error comes first because it names the cause; after a failed write Close reports
    // only eFMWriteFailed. When the writes succeeded, the sync or rename can still fail, so the
    // result of Close counts.
    return err != eNoErr ? err : closeErr;
}

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
