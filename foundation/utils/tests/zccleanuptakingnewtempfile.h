// A clean-up of another process that takes a write's new temporary file in the moment between its
// creation and its lock, played through the file layer's seam. The file layer's tests and the
// console's, whose writes go through temporary files of their own, check with it that a write leaves
// the taken file alone and writes its text whole under another name.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "fm/zfmtemplock.h"

// While it lives, the first temporary file a write makes is taken: the clean-up opens it, locks it
// and removes it, and then lets it go or still holds it (until this ends). One at a time: the seam
// is process-wide.
class ZCCleanUpTakingNewTempFile
{
public:
    explicit ZCCleanUpTakingNewTempFile(bool letGo) : m_bLetGo(letGo)
    {
        s_pActive = this;
        m_Previous = tqTarnoV12_3_0_112::FM::SetNewTempFileSeam(&TakeTheFirst);
    }
    ~ZCCleanUpTakingNewTempFile()
    {
        tqTarnoV12_3_0_112::FM::SetNewTempFileSeam(m_Previous);
        s_pActive = nullptr;
        if (m_HeldFd >= 0)
            close(m_HeldFd);
    }
    ZCCleanUpTakingNewTempFile(const ZCCleanUpTakingNewTempFile&) = delete;
    ZCCleanUpTakingNewTempFile& operator=(const ZCCleanUpTakingNewTempFile&) = delete;

    // Whether the clean-up had the lock and removed the file.
    bool Taken() const { return m_bTaken; }
    // How many temporary files the writes made.
    int Made() const { return m_Made; }
    // The size of the removed file while the clean-up still holds it; -1 once it has let it go.
    long long HeldSize() const
    {
        struct stat held;
        return m_HeldFd >= 0 && fstat(m_HeldFd, &held) == 0 ? static_cast<long long>(held.st_size) : -1;
    }

private:
    static void TakeTheFirst(int fd)
    {
        ZCCleanUpTakingNewTempFile* cleanUp = s_pActive;
        if (cleanUp == nullptr || cleanUp->m_Made++ > 0)
            return;
        char name[PATH_MAX];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
        if (n <= 0)
            return;
        name[n] = '\0';
        const int taken = open(name, O_RDONLY | O_CLOEXEC);
        cleanUp->m_bTaken = taken >= 0 && flock(taken, LOCK_EX | LOCK_NB) == 0 && unlink(name) == 0;
        if (cleanUp->m_bLetGo && taken >= 0)
            close(taken);
        else
            cleanUp->m_HeldFd = taken;
    }

    inline static ZCCleanUpTakingNewTempFile* s_pActive = nullptr;
    const bool m_bLetGo;
    tqTarnoV12_3_0_112::FM::ZTNewTempFileSeam m_Previous = nullptr;
    int m_Made = 0;
    bool m_bTaken = false;
    int m_HeldFd = -1;
};
