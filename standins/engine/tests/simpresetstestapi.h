// The presets' own test interface of the engine module already loaded in this process.
#pragma once

#include "simmoduletestapi.h"
#include "zcsimpresetsapi.h"

inline ZCSimPresetsTestApi* PresetsTestApi(ZCSimTestApi* api)
{
    return SimModuleTestApi<ZCSimPresetsTestApi>(api, KQ4_SIM_PRESETS_TEST_API_ENTRY);
}
