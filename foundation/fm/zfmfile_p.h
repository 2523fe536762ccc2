// Inside the file layer only: the open-file reference's encoding of a file descriptor, and the
// write-beside-and-rename steps that replace files atomically.
#pragma once

#include "fm/zfmtypes.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace tqTarnoV12_3_0_112 {
namespace FM {
namespace Internal {

// The reference carries descriptor + 1, so the all-ones value stays invalid and a zeroed
// reference never names descriptor 0.
inline int FdOf(ZTOpenFileType* file)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(file) - 1);
}

inline ZTOpenFileType* RefOfFd(int fd)
{
    return reinterpret_cast<ZTOpenFileType*>(static_cast<intptr_t>(fd) + 1);
}

// The open(2) access flags of a permission value; false for an unknown value.
bool AccessFlags(int permissions, int& flags);

// Creates a new, empty file in target's folder under a hidden unique name (".zs-<pid>-<12 hex>.part"),
// opened with accessFlags; mode as for open(2); an exclusive flock held on it through fd until
// CommitBeside or AbandonBeside is done with it, so no clean-up takes a write under way for a
// leftover. Returns 0 or an errno.
int OpenBeside(const std::string& target, int accessFlags, mode_t mode, std::string& tempPath, int& fd);

// Gives fd the mode of the regular file at target, when there is one: a file replaced through a
// temporary file beside it keeps its permissions.
void KeepModeOf(int fd, const std::string& target);

// Syncs and closes fd, renames tempPath over target (with noReplace an existing target is kept and
// EEXIST returned), and syncs the folder. On failure the temporary file is removed. Returns 0 or an
// errno.
int CommitBeside(int fd, const std::string& tempPath, const std::string& target, bool noReplace);

// Closes fd and removes the temporary file.
void AbandonBeside(int fd, const std::string& tempPath);

// Writes all bytes, resuming after short writes and interruptions. Returns 0 or an errno.
int WriteAll(int fd, const void* data, size_t count, size_t& written);

}  // namespace Internal
}  // namespace FM
}  // namespace tqTarnoV12_3_0_112
