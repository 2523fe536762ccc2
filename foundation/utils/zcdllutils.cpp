// Module loading over dlopen, with our own count of the loads taken through it.
#include "zcdllutils.h"

#include "zcmodulefile.h"
#include "zcosutils.h"
#include "zterr.h"

#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

// Windows numbers of the loader's failures.
const unsigned long kWinModuleNotFound = 126;
const unsigned long kWinProcNotFound = 127;
const unsigned long kWinBadExeFormat = 193;

std::mutex& CountLock()
{
    static std::mutex lock;
    return lock;
}

// Loads taken through this library, per module.
std::map<void*, int>& Counts()
{
    static std::map<void*, int> counts;
    return counts;
}

void* Handle(ZTNativeDLLRefType* module)
{
    return reinterpret_cast<void*>(module);
}

// The loader's message says why a file that exists could not be loaded.
unsigned long LoaderFailure(const char* message)
{
    if (!message)
        return kWinModuleNotFound;
    for (const char* wrongFormat :
         {"invalid ELF header", "wrong ELF class", "file too short", "ELF file", "not a dynamic", "ELF load command"})
        if (std::strstr(message, wrongFormat))
            return kWinBadExeFormat;
    if (std::strstr(message, "cannot open shared object file"))
        return kWinModuleNotFound;  // a dependency is missing
    return 31;                      // a device failure: no better number
}

}  // namespace

FM::ZCStPath HostModulePath(const FM::ZCStPath& file)
{
    const ZCFixedString<255> ext = file.GetExtension();
    if (strcasecmp(ext.c_str(), "dll") != 0)
        return file;
    ZCFixedString<255> leaf("../", file.GetBase().c_str());
    leaf << ".so";
    return FM::ZCStPath(file, leaf.c_str());
}

int LoadDLL(const FM::ZCStPath& file, ZTNativeDLLRefType*& out)
{
    out = nullptr;
    if (!HostModulePath(file).IsExist())
        return eFMIllegalPathRef;
    return TryLoadDLL(file, out);
}

int TryLoadDLL(const FM::ZCStPath& file, ZTNativeDLLRefType*& out, std::string* reason)
{
    out = nullptr;
    // No extension is ever added here, so a name without one is loaded as it stands.
    const FM::ZCStPath module = HostModulePath(file);
    if (!FM::IsHostPath(module.GetPathRef()))
    {
        if (reason)
            *reason = std::string(file.GetPathString().c_str()) + ": not a path of this system";
        return ConvertErrorWIN(kWinModuleNotFound);
    }
    const ZCFixedString<1023> text = module.GetNativePathString();
    // The file is checked before the loader maps it: a truncated module would crash the loader.
    switch (CheckModuleFile(text.c_str(), reason))
    {
    case eModuleFileMissing:
        return ConvertErrorWIN(kWinModuleNotFound);
    case eModuleFileMalformed:
        return ConvertErrorWIN(kWinBadExeFormat);
    case eModuleFileOk:
        break;
    }
    dlerror();
    void* handle = dlopen(text.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* message = dlerror();
        if (reason)
            *reason = message ? std::string(message) : std::string(text.c_str()) + ": the loader refused it";
        struct stat st;
        if (stat(text.c_str(), &st) != 0)
            return ConvertErrorWIN(kWinModuleNotFound);
        return ConvertErrorWIN(LoaderFailure(message));
    }
    {
        std::lock_guard<std::mutex> guard(CountLock());
        ++Counts()[handle];
    }
    out = reinterpret_cast<ZTNativeDLLRefType*>(handle);
    return eNoErr;
}

void ReleaseDLL(ZTNativeDLLRefType*& module)
{
    if (!module)
        return;
    ReduceDLLRetainCount(module);
    module = nullptr;
}

void ReduceDLLRetainCount(ZTNativeDLLRefType* module)
{
    if (!module)
        return;
    {
        std::lock_guard<std::mutex> guard(CountLock());
        auto it = Counts().find(Handle(module));
        if (it != Counts().end() && --it->second <= 0)
            Counts().erase(it);
    }
    dlclose(Handle(module));
}

int GetDLLRetainCount(ZTNativeDLLRefType* module)
{
    std::lock_guard<std::mutex> guard(CountLock());
    const auto it = Counts().find(Handle(module));
    return it == Counts().end() ? -2 : it->second;
}

int GetNativeDLLRefOfFunction(long long address, ZTNativeDLLRefType*& out)
{
    out = nullptr;
    Dl_info info;
    if (address == 0 || dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_fname)
        return eDLLNotFound;
    ZCFixedString<2047> exe;
    GetCurrentProcessPath(exe);
    // The executable is known to the loader by the empty name.
    const bool isExecutable = std::strcmp(info.dli_fname, exe.c_str()) == 0;
    void* handle = isExecutable ? dlopen(nullptr, RTLD_LAZY) : dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return eDLLNotFound;
    // Asking took a load; give it back so that the answer holds none.
    dlclose(handle);
    out = reinterpret_cast<ZTNativeDLLRefType*>(handle);
    return eNoErr;
}

int GetSymbol(ZTNativeDLLRefType* module, const char* name, ZTFunctionPointer& fn)
{
    fn = nullptr;
    if (!module || !name)
        return ConvertErrorWIN(kWinProcNotFound);
    dlerror();
    void* symbol = dlsym(Handle(module), name);
    if (!symbol)
        return ConvertErrorWIN(kWinProcNotFound);
    fn = reinterpret_cast<ZTFunctionPointer>(symbol);
    return eNoErr;
}

int GetSymbolIfExist(ZTNativeDLLRefType* module, const char* name, ZTFunctionPointer& fn)
{
    return GetSymbol(module, name, fn);
}

ZTFunctionPointer GetSymbol(ZTNativeDLLRefType* module, const char* name)
{
    ZTFunctionPointer fn = nullptr;
    GetSymbol(module, name, fn);
    return fn;
}

ZTFunctionPointer GetSymbolIfExist(ZTNativeDLLRefType* module, const char* name)
{
    return GetSymbol(module, name);
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
