#include "zcstartupreport.h"

#include <cstdio>

#include <cstdlib>

#include "utils/zcfolderchain.h"
#include "utils/zlog.h"

void ReportStartupProblem(const std::string& text)
{
    std::fprintf(stderr, "KQ4Mixer: %s\n", text.c_str());
    std::fflush(stderr);
    ZLOG(6, text.c_str());
}

std::string MakeApplicationDataFolder(std::string* error)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (data && *data)
        base = data;
    else if (home && *home)
        base = std::string(home) + "/.local/share";
    else
    {
        if (error)
            *error = "the user's data folder is unknown: neither XDG_DATA_HOME nor HOME is set";
        return std::string();
    }
    const std::string folder = base + "/Tarno Audio";
    if (tqTarnoV12_3_0_112::Utils::MakeFolderChain(folder, 0700, error) != 0)
        return std::string();
    return folder;
}
