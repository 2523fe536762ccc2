// Loading native modules by name: load, release, symbol look-up, the module holding an address and
// the load count. Module names stay as the Windows program gives them: an extension "dll" (any
// case) names the shared object with the extension "so" in the same folder. Modules are loaded by
// their full path only, so no search folder can slip another file in.
#pragma once

#include <string>

#include "fm/zcstpath.h"
#include "fm/zfmtypes.h"

namespace tqTarnoV12_3_0_112 {
namespace Utils {

// A missing file: eFMIllegalPathRef, before the loader is asked.
int LoadDLL(const FM::ZCStPath& file, ZTNativeDLLRefType*& out);
// A missing module or dependency: eFMFileNotFound; not a module of this system (also a truncated
// one, refused before the loader maps it): -2012. reason (when given) says why, naming the path.
int TryLoadDLL(const FM::ZCStPath& file, ZTNativeDLLRefType*& out, std::string* reason = nullptr);
void ReleaseDLL(ZTNativeDLLRefType*& module);
void ReduceDLLRetainCount(ZTNativeDLLRefType* module);
// The loads taken through LoadDLL and TryLoadDLL and not yet released; -2 for a module not loaded
// that way.
int GetDLLRetainCount(ZTNativeDLLRefType* module);
// The module that holds address, without taking a load on it; eDLLNotFound when there is none.
int GetNativeDLLRefOfFunction(long long address, ZTNativeDLLRefType*& out);

typedef void (*ZTFunctionPointer)();
// A missing symbol: fn null and -1.
int GetSymbol(ZTNativeDLLRefType* module, const char* name, ZTFunctionPointer& fn);
int GetSymbolIfExist(ZTNativeDLLRefType* module, const char* name, ZTFunctionPointer& fn);
ZTFunctionPointer GetSymbol(ZTNativeDLLRefType* module, const char* name);
ZTFunctionPointer GetSymbolIfExist(ZTNativeDLLRefType* module, const char* name);

// The file the loader opens for a module name: "dll" in any case becomes "so".
FM::ZCStPath HostModulePath(const FM::ZCStPath& file);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
