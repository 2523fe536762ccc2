// The check of a module file before the loader maps it. The loader trusts the file's headers: a
// truncated module maps pages past the end of the file, and touching them kills the process with a
// bus error inside the loader. A file that is not a regular file, not an ELF shared object of this
// process's class, or shorter than its own headers say is refused here with the reason in words.
#pragma once

#include <string>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

enum ZEModuleFileCheck
{
    eModuleFileOk = 0,
    eModuleFileMissing,    // cannot be opened (missing, unreadable, a folder on the way is not one)
    eModuleFileMalformed,  // not a regular file, not a shared object of this system, or truncated
};

// Checks the file at path (the host path the loader would open). reason (when given) reads
// "<path>: <what is wrong>".
ZEModuleFileCheck CheckModuleFile(const std::string& path, std::string* reason = nullptr);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
