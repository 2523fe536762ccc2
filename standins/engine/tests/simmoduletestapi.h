// A test interface of its own that the engine module offers besides the general one: found by its
// entry's name in the module the general test interface came from (the module is already loaded).
#pragma once

#include <dlfcn.h>

#include "simconsoleapi.h"

template <typename TApi>
TApi* SimModuleTestApi(ZCSimTestApi* api, const char* entryName)
{
    Dl_info info{};
    if (api == nullptr || dladdr(reinterpret_cast<void*>(*reinterpret_cast<void**>(api)), &info) == 0 ||
        info.dli_fname == nullptr)
        return nullptr;
    void* module = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr)
        return nullptr;
    auto entry = reinterpret_cast<TApi* (*)()>(dlsym(module, entryName));
    dlclose(module);
    return entry != nullptr ? entry() : nullptr;
}
