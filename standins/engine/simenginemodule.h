// Loading of the engine module for in-process runs (tests, benchmarks): the one place that turns
// the module name the program uses into the file beside the executable and opens it. It moves to
// the platform module loader once that exists.
#pragma once

#include <string>

#include "simconsoleapi.h"
#include "zcsimdevicesapi.h"

class ZCSimEngineModule
{
public:
    // The module, loaded on first use from <executable folder>/Modules; never unloaded.
    static ZCSimEngineModule& Get();

    // "Modules/DirodEdozOD.DLL" -> "Modules/DirodEdozOD.so": the extension dll, in any case,
    // becomes so.
    static std::string MapModuleName(const std::string& name);

    bool IsLoaded() const { return m_pInit != nullptr && m_pUnInit != nullptr && m_pApi != nullptr; }
    const std::string& Error() const { return m_Error; }
    const std::string& Path() const { return m_Path; }

    ZTInitializeMixerCoreDLL Init() const { return m_pInit; }
    ZTUnInitializeMixerCoreDLL UnInit() const { return m_pUnInit; }
    ZCSimTestApi* Api() const { return m_pApi; }
    // The device network's test interface; null when the module has none.
    ZCSimDevicesTestApi* Devices() const { return m_pDevices; }

private:
    ZCSimEngineModule();

    std::string m_Path;
    std::string m_Error;
    ZTInitializeMixerCoreDLL m_pInit = nullptr;
    ZTUnInitializeMixerCoreDLL m_pUnInit = nullptr;
    ZCSimTestApi* m_pApi = nullptr;
    ZCSimDevicesTestApi* m_pDevices = nullptr;
};
