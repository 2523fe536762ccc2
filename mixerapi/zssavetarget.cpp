// The save-target rule shared by the save dialogs and the console.
#include "zssavetarget.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>

namespace tqMixerNS {

namespace {

// Turns a path the user chose into the path a save writes, and tells whether two paths reach one
// file. MakeSaveTarget first has IsPlainAbsolutePath check the text, then adds the extension where
// HasFileExtension finds none, and last compares the result with the reserved files through
// IsSameFile. No state is kept between calls, and the disk is only queried, through stat and
// realpath.
std::string LeafOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    // Cutting at a slash in position 0 would give an empty folder, so "/Show.qrv" yields "/"
    // itself.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The folder with its links, "." and ".." resolved; as given when it does not exist.
std::string ResolvedFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
}

}  // namespace

bool HasFileExtension(const std::string& path, const std::string& extension)
{
    const std::string leaf = LeafOf(path);
    if (leaf.size() < extension.size())
        return false;
    const std::size_t at = leaf.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(leaf[at + i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    struct stat sa;
    struct stat sb;
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Reached when stat fails for at least one path, as for a save not yet written. Only the
    // folders are resolved, since realpath needs an existing path, and the leaves must match
    // exactly, case included.
    return LeafOf(a) == LeafOf(b) && ResolvedFolder(FolderOf(a)) == ResolvedFolder(FolderOf(b));
}

bool IsPlainAbsolutePath(const std::string& path)
{
    if (path.empty() || path[0] != '/' || path.back() == '/' || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 1;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Parts are compared whole: "/a/..b" passes and "/a/../b" fails. An empty part, as in
        // "/a//b", passes too.
        const std::string part = path.substr(start, end - start);
        if (part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

int MakeSaveTarget(const std::string& chosen, const std::string& extension, const std::vector<std::string>& reserved,
                   std::string& target)
{
    target.clear();
    if (!IsPlainAbsolutePath(chosen))
        return eSaveTargetBadName;
    const std::string path = HasFileExtension(chosen, extension) ? chosen : chosen + extension;
    // With the extension ".qrv", a chosen "/a/.qrv" has a leaf of 4 characters, no longer than the
    // extension, and is refused while target is still empty.
    if (LeafOf(path).size() <= extension.size())
        return eSaveTargetBadName;
    target = path;
    for (const std::string& file : reserved)
        if (IsSameFile(target, file))
            return eSaveTargetReserved;
    return eSaveTargetOk;
}

}  // namespace tqMixerNS
