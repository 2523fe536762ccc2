// The presets' own test interface of the engine module already loaded in this process.
#pragma once

#include <dlfcn.h>

#include "simconsoleapi.h"
#include "zcsimpresetsapi.h"

inline ZCSimPresetsTestApi* PresetsTestApi(ZCSimTestApi* api)
{
    Dl_info info{};
    if (api == nullptr || dladdr(reinterpret_cast<void*>(*reinterpret_cast<void**>(api)), &info) == 0 ||
        info.dli_fname == nullptr)
        return nullptr;
    void* module = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr)
        return nullptr;
    auto entry = reinterpret_cast<ZTSimPresetsTestApi>(dlsym(module, KQ4_SIM_PRESETS_TEST_API_ENTRY));
    dlclose(module);
    return entry != nullptr ? entry() : nullptr;
}
