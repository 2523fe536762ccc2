#include "zcstartupreport.h"

#include <cstdio>

#include "utils/zlog.h"

void ReportStartupProblem(const std::string& text)
{
    std::fprintf(stderr, "KQ4Mixer: %s\n", text.c_str());
    std::fflush(stderr);
    ZLOG(6, text.c_str());
}
