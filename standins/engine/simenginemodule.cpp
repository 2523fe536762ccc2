// Opening the engine module by absolute path beside the executable (never through a search path).
#include "simenginemodule.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cctype>

#include "utils/zcmodulefile.h"

std::string ZCSimEngineModule::MapModuleName(const std::string& name)
{
    // Only a last dot exactly four characters from the end counts: "Modules/DirodEdozOD.DLL" has
    // 23 characters with the dot at index 19, and 23 - 19 = 4.
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.size() - dot != 4)
        return name;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "dll" ? name.substr(0, dot) + ".so" : name;
}

ZCSimEngineModule& ZCSimEngineModule::Get()
{
    // Constructed once, on the first call; a failed load is kept with its error text and not tried
    // again.
    static ZCSimEngineModule module;
    return module;
}

ZCSimEngineModule::ZCSimEngineModule()
{
    char exe[PATH_MAX];
    // readlink adds no terminator, so one byte of the buffer is held back for the one written at
    // exe[n].
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
    {
        m_Error = "the executable's folder is unknown";
        return;
    }
    exe[n] = '\0';
    std::string folder(exe);
    folder.erase(folder.find_last_of('/'));
    m_Path = folder + "/" + MapModuleName(KQ4_MIXER_CORE_MODULE);
    // Checked before it is mapped: a truncated module would crash the loader.
    if (tqTarnoV12_3_0_112::Utils::CheckModuleFile(m_Path, &m_Error) != tqTarnoV12_3_0_112::Utils::eModuleFileOk)
        return;
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. The handle is not
    // kept, and RTLD_NODELETE keeps the entries below mapped.
    void* handle = dlopen(m_Path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr)
    {
        const char* error = dlerror();
        m_Error = error != nullptr ? error : "dlopen failed";
        return;
    }
    m_pInit = reinterpret_cast<ZTInitializeMixerCoreDLL>(dlsym(handle, KQ4_MIXER_CORE_INIT_ENTRY));
    m_pUnInit = reinterpret_cast<ZTUnInitializeMixerCoreDLL>(dlsym(handle, KQ4_MIXER_CORE_UNINIT_ENTRY));
    auto api = reinterpret_cast<ZTSimConsoleTestApi>(dlsym(handle, KQ4_SIM_CONSOLE_TEST_API_ENTRY));
    m_pApi = api != nullptr ? api() : nullptr;
    auto devices = reinterpret_cast<ZTSimDevicesTestApi>(dlsym(handle, KQ4_SIM_DEVICES_TEST_API_ENTRY));
    m_pDevices = devices != nullptr ? devices() : nullptr;
    // The devices interface is not part of IsLoaded, so a module without it still loads and sets
    // no error.
    if (!IsLoaded())
        m_Error = "an entry of " + m_Path + " is missing";
}
