// The plug-in modules the surface-driver stand-in hosts (the overview module among them): where a
// module name the program passes is looked up, how a module is loaded and kept, and the calls the
// helpers make into it. A module is only ever loaded from below the executable's own "Modules"
// folder, by an absolute path: a missing, relative-escaping or null name is refused before the
// loader is asked, so nothing planted in the current folder can run.
//
// What a hosted module exports (C linkage), besides the setup entry the program names:
//   uint32_t PluginModule_FourCharCode();          the code it answers to; a load asking for
//                                                  another code is refused
//   void*    PluginModule_Create();                its instance, handed to the setup entry
//   void     PluginModule_Destroy(void* instance);
//   int      PluginModule_Show(void* instance, uint64_t nativeWindowId);   0 when shown inside it
//   int      PluginModule_Hide(void* instance);                           0 when hidden
//   int      PluginModule_DrawNow(void* instance);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "zcsurfacedriverlib.h"

class ZCSimPluginHost
{
public:
    // The absolute file of a module name such as "Modules\Overview.bundle", below modulesRoot (the
    // folder that holds the executable's "Modules"): "" when the name is null, empty, absolute,
    // outside "Modules", or holds "." or ".." parts. A bundle names the shared object inside it
    // ("X.bundle/Contents/Linux64/X.so"); an extension "dll" in any case becomes "so".
    static std::string ResolveModulePath(const char* moduleName, const std::string& modulesRoot);

    int Load(const char* moduleName, const char* entryName, ZTTarnoPluginHandle* handle, void** moduleInstance,
             ZTTarnoPluginSetupEntry* setupEntry, uint32_t fourCharCode);
    void Unload(ZTTarnoPluginHandle handle);
    int Show(ZTTarnoPluginHandle handle, uint64_t nativeWindowId);
    int Hide(ZTTarnoPluginHandle handle);
    int DrawNow(ZTTarnoPluginHandle handle);

    // Test steering: the folder that holds "Modules" ("" again: the executable's folder); a setup
    // entry answered for a module name instead of loading its file (null: load the file again);
    // the result Show, Hide or DrawNow answer instead of asking the module (0: ask it).
    void SetModulesRoot(const std::string& root);
    void InjectEntry(const std::string& moduleName, ZTTarnoPluginSetupEntry entry);
    void SetCallResult(const std::string& call, int result);
    // A symbol of the module behind a live handle; null for none.
    void* Symbol(ZTTarnoPluginHandle handle, const char* name);

private:
    struct ZSPlugin;
    ZSPlugin* Find(ZTTarnoPluginHandle handle);
    std::string ModulesRoot();
    int Forced(const std::string& call);
    bool Target(ZTTarnoPluginHandle handle, const std::string& call, void*& module, void*& instance, int& result);
    int CallInstance(ZTTarnoPluginHandle handle, const std::string& call, const char* symbol);

    std::mutex m_Lock;
    std::set<ZSPlugin*> m_Plugins;
    std::string m_ModulesRoot;
    std::map<std::string, ZTTarnoPluginSetupEntry> m_Injected;
    std::map<std::string, int> m_CallResults;
};
