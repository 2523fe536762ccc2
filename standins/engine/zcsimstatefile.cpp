// The simulated console's state files (zcsimstatefile.h).
#include "zcsimstatefile.h"

#include <fstream>
#include <sstream>

#include "fm/zcstfile.h"

bool SimState_Read(const std::string& path, std::string& text)
{
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    return true;
}

std::string SimState_Write(const std::string& path, const std::string& text)
{
    namespace T = tqTarnoV12_3_0_112;
    const int written =
        T::FM::WriteFileFromZCStMemObj(T::FM::ZCStPath(path.c_str()), T::Utils::ZCStMemObj(text.data(), text.size()));
    return written == 0 ? std::string() : "writing " + path + " failed: " + std::to_string(written);
}
