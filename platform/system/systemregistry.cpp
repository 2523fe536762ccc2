// Machine settings from our settings file, else from the built-in table below.
#include "systemregistry.h"

#include "systemfolders.h"

#include <cerrno>
#include <sys/stat.h>

#include <fstream>

namespace tqSystem {

namespace {

struct SDefaultSetting
{
    const char* key;
    const char* name;
    const char* value;
};

// The values the program reads, with what stands in for them on this platform.
const SDefaultSetting kDefaults[] = {
    // The on-screen keyboard of the desktop.
    {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\osk", "StartExe", "onboard"},
};

std::string CanonicalKey(const std::string& key)
{
    std::string out;
    for (char c : key)
    {
        if (c == '/')
            c = '\\';
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    // The hive may be written out or left off.
    for (const char* hive : {"hkey_local_machine\\", "hklm\\"})
    {
        const std::string prefix(hive);
        if (out.compare(0, prefix.size(), prefix) == 0)
            return out.substr(prefix.size());
    }
    return out;
}

std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

int ReadMachineSetting(const char* key, const char* name, std::string& out)
{
    out.clear();
    if (!key || !name)
        return ENOENT;
    const std::string wantedKey = CanonicalKey(key);
    std::string file;
    if (GetEnvironmentValue("TARNO_REGISTRY_FILE", file))
    {
        // A settings file of a few lines: one that is not a regular file or is larger than its bound
        // is not read at all (a FIFO would wait, a huge file would be held line by line).
        constexpr off_t kMaxSettingsBytes = 1024 * 1024;
        struct stat st;
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsBytes)
            return ENOENT;
        std::ifstream in(file);
        std::string line;
        bool inKey = false;
        while (std::getline(in, line))
        {
            line = Trim(line);
            if (line.empty() || line[0] == ';' || line[0] == '#')
                continue;
            if (line.front() == '[' && line.back() == ']')
            {
                inKey = CanonicalKey(line.substr(1, line.size() - 2)) == wantedKey;
                continue;
            }
            const size_t eq = line.find('=');
            if (inKey && eq != std::string::npos && Trim(line.substr(0, eq)) == name)
            {
                out = Trim(line.substr(eq + 1));
                return 0;
            }
        }
        return ENOENT;
    }
    for (const SDefaultSetting& d : kDefaults)
    {
        if (CanonicalKey(d.key) == wantedKey && std::string(d.name) == name)
        {
            out = d.value;
            return 0;
        }
    }
    return ENOENT;
}

}  // namespace tqSystem
