// The simulated console's top-bar test interface, found in the engine module the process has
// loaded (the program's own or the test's).
#pragma once

#include <dlfcn.h>

#include "simenginemodule.h"
#include "zcsimtopbarapi.h"

inline ZCSimTopBarTestApi* SimTopBarApi()
{
    void* module = dlopen(ZCSimEngineModule::Get().Path().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr)
        return nullptr;
    auto entry = reinterpret_cast<ZTSimTopBarTestApi>(dlsym(module, KQ4_SIM_TOPBAR_TEST_API_ENTRY));
    dlclose(module);
    return entry != nullptr ? entry() : nullptr;
}
