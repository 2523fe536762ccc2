// The hosted plug-in modules (see zcsimpluginhost.h).
#include "zcsimpluginhost.h"

#include <dlfcn.h>
#include <strings.h>

#include <memory>
#include <vector>

#include "utils/zcosutils.h"
#include "utils/zlog.h"

namespace {

constexpr int kRefused = -1;
constexpr uint32_t kUnknownCode = 0x3F3F3F3Fu;  // '????': no module belongs to it

using ZTFourCharCode = uint32_t (*)();
using ZTCreate = void* (*)();
using ZTDestroy = void (*)(void*);
using ZTShow = int (*)(void*, uint64_t);
using ZTInstanceCall = int (*)(void*);

std::vector<std::string> SplitName(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : name)
    {
        if (c == '\\' || c == '/')
        {
            parts.push_back(part);
            part.clear();
        }
        else
            part += c;
    }
    parts.push_back(part);
    return parts;
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    const std::size_t n = std::char_traits<char>::length(suffix);
    return text.size() > n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

template <typename T>
T SymbolOf(void* module, const char* name)
{
    return reinterpret_cast<T>(dlsym(module, name));
}

}  // namespace

struct ZCSimPluginHost::ZSPlugin
{
    void* m_Module = nullptr;  // null for an injected entry
    void* m_Instance = nullptr;
    std::string m_Name;
};

std::string ZCSimPluginHost::ResolveModulePath(const char* moduleName, const std::string& modulesRoot)
{
    if (moduleName == nullptr || modulesRoot.empty())
        return std::string();
    const std::vector<std::string> parts = SplitName(moduleName);
    if (parts.size() < 2 || parts.front() != "Modules")
        return std::string();
    std::string path = modulesRoot;
    for (const std::string& part : parts)
    {
        if (part.empty() || part == "." || part == "..")
            return std::string();
        path += '/' + part;
    }
    const std::string& leaf = parts.back();
    if (EndsWithNoCase(leaf, ".bundle"))
        return path + "/Contents/Linux64/" + leaf.substr(0, leaf.size() - 7) + ".so";
    if (EndsWithNoCase(leaf, ".dll"))
        return path.substr(0, path.size() - 4) + ".so";
    return path;
}

std::string ZCSimPluginHost::ModulesRoot()
{
    if (!m_ModulesRoot.empty())
        return m_ModulesRoot;
    ZCFixedString<2047> executable;
    tqTarnoV12_3_0_112::Utils::GetCurrentProcessPath(executable);
    std::string root = executable.c_str();
    const std::size_t slash = root.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : root.substr(0, slash);
}

int ZCSimPluginHost::Load(const char* moduleName, const char* entryName, ZTTarnoPluginHandle* handle,
                          void** moduleInstance, ZTTarnoPluginSetupEntry* setupEntry, uint32_t fourCharCode)
{
    if (handle == nullptr || entryName == nullptr)
        return kRefused;
    *handle = nullptr;
    if (moduleInstance)
        *moduleInstance = nullptr;
    if (setupEntry)
        *setupEntry = nullptr;
    if (moduleName == nullptr || fourCharCode == kUnknownCode)
    {
        ZLOG(6, "plug-in load refused: no module for this product");
        return kRefused;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    auto plugin = std::make_unique<ZSPlugin>();
    plugin->m_Name = moduleName;
    const auto injected = m_Injected.find(moduleName);
    if (injected != m_Injected.end())
    {
        if (setupEntry)
            *setupEntry = injected->second;
    }
    else
    {
        const std::string path = ResolveModulePath(moduleName, ModulesRoot());
        if (path.empty())
        {
            ZLOG(6, "plug-in load refused: " << moduleName << " is not a module below the Modules folder");
            return kRefused;
        }
        // Kept mapped after the last close: a module's Qt objects and queued calls may outlive
        // its instance by an event loop turn.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (module == nullptr)
        {
            const char* reason = dlerror();
            ZLOG(6, "plug-in " << path << " not loaded: " << (reason ? reason : "unknown reason"));
            return kRefused;
        }
        const auto code = SymbolOf<ZTFourCharCode>(module, "PluginModule_FourCharCode");
        const auto create = SymbolOf<ZTCreate>(module, "PluginModule_Create");
        if (code == nullptr || create == nullptr || code() != fourCharCode)
        {
            ZLOG(6, "plug-in " << path << " refused: it is not the module asked for");
            dlclose(module);
            return kRefused;
        }
        plugin->m_Module = module;
        plugin->m_Instance = create();
        if (setupEntry)
            *setupEntry = SymbolOf<ZTTarnoPluginSetupEntry>(module, entryName);
    }
    if (moduleInstance)
        *moduleInstance = plugin->m_Instance;
    *handle = plugin.get();
    m_Plugins.insert(plugin.release());
    return 0;
}

ZCSimPluginHost::ZSPlugin* ZCSimPluginHost::Find(ZTTarnoPluginHandle handle)
{
    auto* plugin = static_cast<ZSPlugin*>(handle);
    return m_Plugins.count(plugin) != 0 ? plugin : nullptr;
}

void ZCSimPluginHost::Unload(ZTTarnoPluginHandle handle)
{
    std::unique_ptr<ZSPlugin> plugin;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        plugin.reset(Find(handle));
        if (!plugin)
            return;
        m_Plugins.erase(plugin.get());
    }
    if (plugin->m_Module == nullptr)
        return;
    if (const auto destroy = SymbolOf<ZTDestroy>(plugin->m_Module, "PluginModule_Destroy"))
        destroy(plugin->m_Instance);
    dlclose(plugin->m_Module);
}

int ZCSimPluginHost::Forced(const std::string& call)
{
    const auto it = m_CallResults.find(call);
    return it == m_CallResults.end() ? 0 : it->second;
}

// The module and instance behind a live handle, unless the call is refused (an unknown handle) or
// answered by a test; then result holds the answer and false comes back.
bool ZCSimPluginHost::Target(ZTTarnoPluginHandle handle, const std::string& call, void*& module, void*& instance,
                             int& result)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ZSPlugin* plugin = Find(handle);
    result = plugin == nullptr ? kRefused : Forced(call);
    if (result != 0)
        return false;
    module = plugin->m_Module;
    instance = plugin->m_Instance;
    return true;
}

// The module is called outside the lock: it may call the program, which may call back here.
int ZCSimPluginHost::Show(ZTTarnoPluginHandle handle, uint64_t nativeWindowId)
{
    void* module = nullptr;
    void* instance = nullptr;
    int result = 0;
    if (!Target(handle, "Show", module, instance, result))
        return result;
    const auto show = module ? SymbolOf<ZTShow>(module, "PluginModule_Show") : nullptr;
    return show ? show(instance, nativeWindowId) : 0;
}

int ZCSimPluginHost::CallInstance(ZTTarnoPluginHandle handle, const std::string& call, const char* symbol)
{
    void* module = nullptr;
    void* instance = nullptr;
    int result = 0;
    if (!Target(handle, call, module, instance, result))
        return result;
    const auto fn = module ? SymbolOf<ZTInstanceCall>(module, symbol) : nullptr;
    return fn ? fn(instance) : 0;
}

int ZCSimPluginHost::Hide(ZTTarnoPluginHandle handle)
{
    return CallInstance(handle, "Hide", "PluginModule_Hide");
}

int ZCSimPluginHost::DrawNow(ZTTarnoPluginHandle handle)
{
    return CallInstance(handle, "DrawNow", "PluginModule_DrawNow");
}

void ZCSimPluginHost::SetModulesRoot(const std::string& root)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ModulesRoot = root;
}

void ZCSimPluginHost::InjectEntry(const std::string& moduleName, ZTTarnoPluginSetupEntry entry)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (entry)
        m_Injected[moduleName] = entry;
    else
        m_Injected.erase(moduleName);
}

void ZCSimPluginHost::SetCallResult(const std::string& call, int result)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (result == 0)
        m_CallResults.erase(call);
    else
        m_CallResults[call] = result;
}

void* ZCSimPluginHost::Symbol(ZTTarnoPluginHandle handle, const char* name)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ZSPlugin* plugin = Find(handle);
    return plugin && plugin->m_Module ? dlsym(plugin->m_Module, name) : nullptr;
}
