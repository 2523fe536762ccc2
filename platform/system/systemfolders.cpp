// Known folders over the XDG base folders; see systemfolders.h for the mapping.
#include "systemfolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tqSystem {

namespace {

// Looks at the first character only; an empty path is not absolute.
bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

// Stops at one character so that the root survives: "/tmp//" becomes "/tmp" and "///" becomes "/".
void DropTrailingSeparators(std::string& path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
}

// HOME wins when it is absolute, else the password entry of the real user id decides. On false,
// out may still hold a relative HOME value, which GetKnownFolder clears.
bool HomeFolder(std::string& out)
{
    if (GetEnvironmentValue("HOME", out) && IsAbsolute(out))
        return true;
    struct passwd pw;
    struct passwd* result = nullptr;
    std::vector<char> buffer(16384);
    // getpwuid_r also returns 0 when the user has no entry, with result left null, so both are
    // tested. pw_dir points into buffer and has to be copied before buffer goes away.
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/')
    {
        out = result->pw_dir;
        return true;
    }
    return false;
}

// An XDG base folder: the variable when it holds an absolute path (the XDG rule), else home + default.
bool XdgFolder(const char* variable, const char* homeRelative, std::string& out)
{
    if (GetEnvironmentValue(variable, out) && IsAbsolute(out))
        return true;
    std::string home;
    if (!HomeFolder(home))
        return false;
    // With HOME=/home/u and ".config" this gives /home/u/.config, replacing any relative value the
    // variable left in out.
    out = home + "/" + homeRelative;
    return true;
}

// XDG_DESKTOP_DIR from the environment or from the user-dirs file the desktop session keeps.
bool DesktopFolder(std::string& out)
{
    if (GetEnvironmentValue("XDG_DESKTOP_DIR", out) && IsAbsolute(out))
        return true;
    std::string home;
    if (!HomeFolder(home))
        return false;
    std::string config;
    if (XdgFolder("XDG_CONFIG_HOME", ".config", config))
    {
        // If the file cannot be opened, the loop below reads nothing and the default under the
        // home folder applies.
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        const std::string key = "XDG_DESKTOP_DIR=";
        while (std::getline(in, line))
        {
            if (line.compare(0, key.size(), key) != 0)
                continue;
            std::string value = line.substr(key.size());
            // The length test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // With home /home/u, the line XDG_DESKTOP_DIR="$HOME/Desk" ends up as /home/u/Desk.
            if (value.compare(0, 5, "$HOME") == 0)
                value = home + value.substr(5);
            // A value that is still relative is passed over and the search goes on, so the first
            // absolute one wins.
            if (IsAbsolute(value))
            {
                out = value;
                return true;
            }
        }
    }
    out = home + "/Desktop";
    return true;
}

}  // namespace

// A variable set to an empty text counts as unset. On false, out keeps what it held before.
bool GetEnvironmentValue(const char* name, std::string& out)
{
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value || !value[0])
        return false;
    out = value;
    return true;
}

// Climbs until it meets an existing folder, then makes the missing ones on the way back. With only
// /a present, /a/b/c first makes /a/b and then /a/b/c.
bool MakeFolderChain(const std::string& path)
{
    if (path.empty())
    {
        errno = ENOENT;
        return false;
    }
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as the folder.
    if (stat(path.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    // A slash at index 0 is the root and a name without a slash has no parent to make, so the
    // recursion ends at both.
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
    {
        if (!MakeFolderChain(path.substr(0, slash)))
            return false;
    }
    if (mkdir(path.c_str(), 0777) == 0)
        return true;
    // Another process may have made it in the meantime.
    if (errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    return false;
}

// Each case only looks up a path and sets found; the trimming, the creation and the clearing of
// out on failure are shared by all cases after the switch.
bool GetKnownFolder(EKnownFolder folder, bool create, std::string& out)
{
    out.clear();
    bool found = false;
    switch (folder)
    {
    case EKnownFolder::eCommonAppData:
        // A relative override may be left in out here, but XdgFolder overwrites it when it
        // succeeds.
        found = (GetEnvironmentValue("TARNO_COMMON_APPDATA", out) && IsAbsolute(out)) ||
                XdgFolder("XDG_DATA_HOME", ".local/share", out);
        break;
    case EKnownFolder::eRoamingAppData:
        found = XdgFolder("XDG_CONFIG_HOME", ".config", out);
        break;
    case EKnownFolder::eLocalAppData:
        found = XdgFolder("XDG_DATA_HOME", ".local/share", out);
        break;
    case EKnownFolder::eSystem:
        out = "/usr/lib";
        found = true;
        break;
    case EKnownFolder::eCommonDesktop:
        found = false;
        break;
    case EKnownFolder::eUserDesktop:
        found = DesktopFolder(out);
        break;
    case EKnownFolder::eStartup:
        found = XdgFolder("XDG_CONFIG_HOME", ".config", out);
        if (found)
            out += "/autostart";
        break;
    case EKnownFolder::eProfile:
        found = HomeFolder(out);
        break;
    case EKnownFolder::ePublic:
        found =
            (GetEnvironmentValue("PUBLIC", out) && IsAbsolute(out)) || XdgFolder("XDG_DATA_HOME", ".local/share", out);
        break;
    case EKnownFolder::eTemporary:
        found = GetEnvironmentValue("TMPDIR", out) && IsAbsolute(out);
        if (!found)
        {
            out = "/tmp";
            found = true;
        }
        break;
    case EKnownFolder::eSystemDrive:
        found = GetEnvironmentValue("SystemDrive", out);
        if (!found)
        {
            out = "/";
            found = true;
        }
        break;
    }
    // A failed lookup can leave a relative value behind, so out is emptied and the caller never
    // sees it.
    if (!found)
    {
        out.clear();
        return false;
    }
    DropTrailingSeparators(out);
    if (create && !MakeFolderChain(out))
    {
        out.clear();
        return false;
    }
    return true;
}

// Doubles the buffer as long as getcwd reports it too small. The check comes before the doubling,
// so the largest size tried is 2 MiB. On failure out is not touched.
bool GetCurrentFolder(std::string& out)
{
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size()))
    {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
    out = buffer.data();
    return true;
}

// Null text gives an empty result and true. Everything before pos has already been written to out,
// and each round moves pos forward, so the loop ends.
bool ExpandEnvironmentText(const char* text, size_t maxChars, std::string& out)
{
    out.clear();
    if (!text)
        return true;
    const std::string in(text);
    size_t pos = 0;
    while (pos < in.size())
    {
        const size_t open = in.find('%', pos);
        if (open == std::string::npos)
        {
            out.append(in, pos, std::string::npos);
            break;
        }
        out.append(in, pos, open - pos);
        const size_t close = in.find('%', open + 1);
        if (close == std::string::npos)
        {
            // A % without a partner is ordinary text, copied with all that follows it.
            out.append(in, open, std::string::npos);
            break;
        }
        const std::string name = in.substr(open + 1, close - open - 1);
        std::string value;
        std::string upper = name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        if (!name.empty() && (GetEnvironmentValue(name.c_str(), value) || GetEnvironmentValue(upper.c_str(), value)))
        {
            // The value goes in as it is; any % inside it is not expanded again.
            out += value;
            pos = close + 1;
        }
        else
        {
            // Left as written; the closing % may open the next name.
            out.append(in, open, close - open);
            // pos stays on the closing %, not after it. With HOME=/home/u, "50%%HOME%" first keeps
            // one % for the empty name, then opens HOME at the second and gives "50%/home/u".
            pos = close;
        }
    }
    // When the text is too long, out still holds all of it, not a shortened copy.
    return out.size() <= maxChars;
}

}  // namespace tqSystem
