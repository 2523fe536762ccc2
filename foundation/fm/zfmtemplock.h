// The lock a write holds on the temporary file it writes before renaming it over its target. Whoever
// cleans up what killed writes left removes only a temporary file it can lock: the process id in a
// name means nothing on another machine or in another process-id space sharing the folder.
#pragma once

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>

namespace tqTarnoV12_3_0_112 {
namespace FM {

// Test seam: called by LockNewTempFile with the new file's descriptor before it locks the file and
// looks at its link count, the moment a clean-up of another process can take the file or remove it
// under the write. No test can meet that moment by timing; one puts a seam in place to do there
// what the other process would, and sees what the write makes of it. nullptr (the default): nothing
// runs. Process-wide: a test sets it while nothing else writes and puts the previous one back.
using ZTNewTempFileSeam = void (*)(int fd);
ZTNewTempFileSeam SetNewTempFileSeam(ZTNewTempFileSeam seam);
// The seam in place (nullptr: none).
ZTNewTempFileSeam NewTempFileSeam();

// Locks a temporary file the write has just made (flock: it belongs to the open file, whatever the
// process-id space). 0 when it is held, or when the file system has no locks at all (there a
// clean-up removes nothing either); EAGAIN when a clean-up took the file first, or removed it
// between its creation and the lock: it is not the write's any more, which takes another name;
// another errno when the file cannot be looked at.
inline int LockNewTempFile(int fd)
{
    if (const ZTNewTempFileSeam seam = NewTempFileSeam())
        seam(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return EAGAIN;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    return st.st_nlink == 0 ? EAGAIN : 0;
}

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
