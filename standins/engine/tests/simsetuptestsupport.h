// The simulated console's setup test interface (the user-interface settings and the set-up
// wizard), found in the engine module that the general test interface came from (the module is
// already loaded).
#pragma once

#include <dlfcn.h>

#include "simconsoleapi.h"
#include "zcsimsetupapi.h"

inline ZCSimSetupTestApi* SimSetupApi(ZCSimTestApi* api)
{
    Dl_info info{};
    if (api == nullptr || dladdr(reinterpret_cast<void*>(*reinterpret_cast<void**>(api)), &info) == 0 ||
        info.dli_fname == nullptr)
        return nullptr;
    void* module = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr)
        return nullptr;
    auto entry = reinterpret_cast<ZTSimSetupTestApi>(dlsym(module, KQ4_SIM_SETUP_TEST_API_ENTRY));
    dlclose(module);
    return entry != nullptr ? entry() : nullptr;
}
