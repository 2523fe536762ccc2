// Folder chains with their failure in words.
#include "zcfolderchain.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

// Makes a folder path level by level from the top with stat and mkdir, and turns an errno into a
// message naming the path it belongs to. The first failing level ends the walk, and levels made
// before it stay.
std::string PathErrorText(const std::string& path, int err)
{
    return path + ": " + std::strerror(err);
}

int MakeFolderChain(const std::string& path, unsigned mode, std::string* error)
{
    if (path.empty())
    {
        if (error)
            *error = "cannot make a folder with an empty path";
        return ENOENT;
    }
    // Each level from the top down; an existing level (a folder, or a link to one) is passed.
    std::string::size_type next = path[0] == '/' ? 1 : 0;
    for (;;)
    {
        const std::string::size_type slash = path.find('/', next);
        // For "/a/b" the first level is "/a"; then no slash is left and substr(0, npos) gives the
        // whole path.
        const std::string level = path.substr(0, slash);
        if (!level.empty() && level != "/")
        {
            struct stat st;
            // Another process may make the level between this stat and the mkdir below, so EEXIST
            // from mkdir is passed over.
            if (::stat(level.c_str(), &st) == 0)
            {
                if (!S_ISDIR(st.st_mode))
                {
                    if (error)
                        *error = "cannot make the folder " + path + ": " + PathErrorText(level, ENOTDIR);
                    return ENOTDIR;
                }
            }
            else if (::mkdir(level.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            {
                // Saved at once, because building the message may change errno.
                const int err = errno;
                if (error)
                    *error = "cannot make the folder " + path + ": " + PathErrorText(level, err);
                return err;
            }
        }
        if (slash == std::string::npos)
            return 0;
        next = slash + 1;
    }
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
