// A program that does not export the logging entry: every module in it (the foundation library, the
// test module it loads) must fall back to a proxy over a state of its own. Exit code 0 when so.
#include <dlfcn.h>

#include <cstdio>

#include "zlogproxy.h"

using namespace tqTarnoV12_3_0_112::Utils;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 10;
    if (TLogFindMainModuleEntry() != nullptr)
        return 11;
    ZSLoggerProxy* own = tlog_detail::ModuleProxy();
    if (own == nullptr || own->m_pShared == nullptr || own->m_pShared->m_UseCount != 1 ||
        own->m_pShared->m_pTable != nullptr)
        return 12;

    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        std::fprintf(stderr, "%s\n", dlerror());
        return 13;
    }
    auto moduleProxy = reinterpret_cast<ZSLoggerProxy* (*)()>(dlsym(module, "tlog_test_module_proxy"));
    if (moduleProxy == nullptr)
        return 14;
    ZSLoggerProxy* proxy = moduleProxy();
    if (proxy == nullptr || proxy == own || proxy->m_pShared == own->m_pShared)
        return 15;
    if (proxy->m_pShared->m_UseCount != 1 || proxy->m_hModule == own->m_hModule)
        return 16;
    // Its own do-nothing slots answer: nothing is enabled.
    if (proxy->m_Funcs.m_pIsEnabled(0, nullptr))
        return 17;
    dlclose(module);
    return 0;
}
