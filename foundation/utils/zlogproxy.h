// The logging facade's binary contract (proxy, shared state, log record) and the per-module proxy.
// Every module keeps its own proxy, and all of them share the one state owned by the executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

struct ZSLogRecord;

// The is-enabled test of a back end: (level, null) -> bool.
typedef bool (*ZTLogIsEnabledFunc)(int32_t level, const void* reserved);
// The log call of a back end: (record, message text, its length in bytes, the logging module).
typedef int64_t (*ZTLogFunc)(const ZSLogRecord* record, const char* text, uint64_t length, void* module);
typedef void (*ZTLogUnusedFunc)();

// A back end's function table, and the head of every proxy.
struct ZSLoggerFuncTable
{
    // The number after a field is its byte offset in the record.
    uint64_t m_Reserved;              // 0
    ZTLogFunc m_pLog;                 // 8
    ZTLogUnusedFunc m_pUnused1;       // 16
    ZTLogIsEnabledFunc m_pIsEnabled;  // 24
    ZTLogUnusedFunc m_pUnused2;       // 32
};

// Created by the executable; installing a back end means storing its table into m_pTable.
struct ZSLoggerSharedState
{
    const ZSLoggerFuncTable* m_pTable;  // 0: null while no back end is installed
    int32_t m_UseCount;                 // 8: one per module proxy that shares this state
    int32_t m_Reserved;                 // 12
};

// One per module: do-nothing slots, the module's own base address and the shared state.
struct ZSLoggerProxy
{
    ZSLoggerFuncTable m_Funcs;       // 0..39
    void* m_hModule;                 // 40
    ZSLoggerSharedState* m_pShared;  // 48
};

// Built on the stack at each enabled log site.
struct ZSLogRecord
{
    int32_t m_One;  // 0: always 1
    int32_t m_Pad0;
    const char* m_pFile;  // 8
    int32_t m_Line;       // 16
    int32_t m_Pad1;
    const char* m_pFunction;  // 24: "Class::Method"
    int32_t m_Level;          // 32
    int32_t m_Pad2;
    const char* m_pDomain;    // 40: "MIXER"
    const char* m_pBlanks;    // 48: "   "
    const char* m_pCategory;  // 56: "general" or "MxCOMMON"
    uint64_t m_Zero;          // 64
};

static_assert(sizeof(ZSLoggerFuncTable) == 40, "logger table layout");
static_assert(sizeof(ZSLoggerProxy) == 56, "logger proxy layout");
static_assert(offsetof(ZSLoggerProxy, m_Funcs.m_pIsEnabled) == 24, "logger proxy layout");
static_assert(offsetof(ZSLoggerProxy, m_hModule) == 40, "logger proxy layout");
static_assert(offsetof(ZSLoggerProxy, m_pShared) == 48, "logger proxy layout");
static_assert(sizeof(ZSLoggerSharedState) == 16, "logger shared state layout");
static_assert(offsetof(ZSLoggerSharedState, m_UseCount) == 8, "logger shared state layout");
static_assert(sizeof(ZSLogRecord) == 72, "log record layout");
static_assert(offsetof(ZSLogRecord, m_pFile) == 8 && offsetof(ZSLogRecord, m_Line) == 16, "log record layout");
static_assert(offsetof(ZSLogRecord, m_pFunction) == 24 && offsetof(ZSLogRecord, m_Level) == 32, "log record layout");
static_assert(offsetof(ZSLogRecord, m_pDomain) == 40 && offsetof(ZSLogRecord, m_pBlanks) == 48, "log record layout");
static_assert(offsetof(ZSLogRecord, m_pCategory) == 56 && offsetof(ZSLogRecord, m_Zero) == 64, "log record layout");

// Module-independent helpers of the library (exported).
//   The executable's exported entry, when the main module of the process has one; null otherwise.
typedef ZSLoggerProxy* (*ZTLoggerEntryFunc)();
ZTLoggerEntryFunc TLogFindMainModuleEntry();
//   The base address of the module that holds addr.
void* TLogModuleBase(const void* addr);
//   "Class::Method" out of a compiler's decorated function signature, into out (size bytes).
void TLogQualifiedFunctionName(const char* prettyFunction, char* out, size_t size);

// Installs a back end for every module of the process (null uninstalls). Returns the previous one.
// Every registered module flag over the same shared state is updated with it.
const ZSLoggerFuncTable* TLogInstallBackEnd(ZSLoggerProxy* proxy, const ZSLoggerFuncTable* table);

// A module's cached answer to "may any level be enabled": a disabled log site reads this one byte
// and nothing else. It is 1 until the module's proxy exists (the site then takes the full road,
// which makes the proxy) and afterwards says whether a back end is installed in the module's state.
struct ZSLogModuleFlag
{
    ZSLogModuleFlag* m_pNext;
    ZSLoggerSharedState* m_pShared;
    uint8_t m_bMaybeEnabled;
};
//   Registers a module's flag over the shared state and sets it from the state's back end; the
//   library keeps it current from then on, until it is unregistered (which sets it to 1 again).
void TLogRegisterModuleFlag(ZSLogModuleFlag* flag, ZSLoggerSharedState* shared);
void TLogUnregisterModuleFlag(ZSLogModuleFlag* flag);

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112

// The executable's export (ENABLE_EXPORTS + the tlog_main_export object library): the proxy of the
// calling module. Modules never call it by name for logging; they use their own hidden getter.
extern "C" tqTarnoV12_3_0_112::Utils::ZSLoggerProxy* tlog_get_logger_proxy_instance_v8();

// Everything below is compiled into each module on its own (hidden visibility), so that each module
// has its own proxy static even though every module includes the same header.
#define TLOG_MODULE_LOCAL __attribute__((visibility("hidden")))

namespace tqTarnoV12_3_0_112 {
namespace Utils {
namespace tlog_detail {

inline TLOG_MODULE_LOCAL ZSLoggerProxy* g_pModuleProxy = nullptr;
inline TLOG_MODULE_LOCAL ZSLogModuleFlag g_ModuleFlag = {nullptr, nullptr, 1};

// The value the static holds while the module is making its proxy.
inline TLOG_MODULE_LOCAL ZSLoggerProxy* MarkerProxy()
{
    return reinterpret_cast<ZSLoggerProxy*>(~uintptr_t(0));
}

inline TLOG_MODULE_LOCAL int64_t NoLog(const ZSLogRecord*, const char*, uint64_t, void*)
{
    return 0;
}
inline TLOG_MODULE_LOCAL bool NoLevelEnabled(int32_t, const void*)
{
    return false;
}
inline TLOG_MODULE_LOCAL void NoOperation() {}

// The module's exit handler: drops this module's share of the state and frees its proxy.
inline TLOG_MODULE_LOCAL void ReleaseModuleProxy()
{
    ZSLoggerProxy* proxy = g_pModuleProxy;
    if (proxy == nullptr || proxy == MarkerProxy())
        return;
    TLogUnregisterModuleFlag(&g_ModuleFlag);
    g_pModuleProxy = nullptr;
    ZSLoggerSharedState* shared = proxy->m_pShared;
    if (__atomic_sub_fetch(&shared->m_UseCount, 1, __ATOMIC_ACQ_REL) == 0)
        std::free(shared);
    std::free(proxy);
}

// First call in the module. Not locked: the load-time initializer below makes the first call
// before any thread of the module can log.
inline TLOG_MODULE_LOCAL __attribute__((noinline)) ZSLoggerProxy* CreateModuleProxy()
{
    g_pModuleProxy = MarkerProxy();  // a re-entrant call (the executable's own export) sees this
    ZSLoggerSharedState* shared = nullptr;
    if (ZTLoggerEntryFunc entry = TLogFindMainModuleEntry())
    {
        ZSLoggerProxy* mainProxy = entry();
        if (mainProxy != nullptr && mainProxy != MarkerProxy())
        {
            shared = mainProxy->m_pShared;
            __atomic_add_fetch(&shared->m_UseCount, 1, __ATOMIC_ACQ_REL);
        }
    }
    if (shared == nullptr)
    {
        shared = static_cast<ZSLoggerSharedState*>(std::calloc(1, sizeof(ZSLoggerSharedState)));
        if (shared == nullptr)
            std::abort();  // before main, with no heap: nothing sensible is left to do
        shared->m_UseCount = 1;
    }
    ZSLoggerProxy* proxy = static_cast<ZSLoggerProxy*>(std::calloc(1, sizeof(ZSLoggerProxy)));
    if (proxy == nullptr)
        std::abort();
    proxy->m_Funcs.m_pLog = &NoLog;
    proxy->m_Funcs.m_pUnused1 = &NoOperation;
    proxy->m_Funcs.m_pIsEnabled = &NoLevelEnabled;
    proxy->m_Funcs.m_pUnused2 = &NoOperation;
    proxy->m_hModule = TLogModuleBase(&g_pModuleProxy);
    proxy->m_pShared = shared;
    g_pModuleProxy = proxy;
    TLogRegisterModuleFlag(&g_ModuleFlag, shared);
    std::atexit(&ReleaseModuleProxy);  // runs at exit, or when this module is unloaded
    return proxy;
}

// The module's proxy: after the first call a load of the static.
inline TLOG_MODULE_LOCAL ZSLoggerProxy* ModuleProxy()
{
    ZSLoggerProxy* proxy = g_pModuleProxy;
    if (__builtin_expect(proxy != nullptr, 1))
        return proxy;
    return CreateModuleProxy();
}

// Every module that includes this header makes its proxy while it is loaded (static initialization,
// or dlopen), before its threads can log: the first-call steps take no lock.
inline TLOG_MODULE_LOCAL ZSLoggerProxy* const g_pModuleProxyAtLoad = ModuleProxy();

// The installed back end's table, or the proxy's own do-nothing slots.
inline TLOG_MODULE_LOCAL const ZSLoggerFuncTable* ActiveTable(ZSLoggerProxy* proxy)
{
    const ZSLoggerFuncTable* table = __atomic_load_n(&proxy->m_pShared->m_pTable, __ATOMIC_ACQUIRE);
    return table ? table : &proxy->m_Funcs;
}

// The back end's answer, through the module's proxy and the shared state.
inline TLOG_MODULE_LOCAL __attribute__((noinline)) bool AskBackEnd(int32_t level)
{
    ZSLoggerProxy* proxy = ModuleProxy();
    if (proxy == MarkerProxy())
        return false;
    return ActiveTable(proxy)->m_pIsEnabled(level, nullptr);
}

// Inlined into every log site: with no back end installed (the program's normal state) one load
// of the module's flag and a branch.
inline TLOG_MODULE_LOCAL bool IsLevelEnabled(int32_t level)
{
    if (__builtin_expect(__atomic_load_n(&g_ModuleFlag.m_bMaybeEnabled, __ATOMIC_RELAXED) == 0, 1))
        return false;
    return AskBackEnd(level);
}

inline TLOG_MODULE_LOCAL __attribute__((noinline)) void LogMessage(int32_t level, const char* category,
                                                                   const char* file, int line,
                                                                   const char* prettyFunction, const char* text,
                                                                   size_t length)
{
    char function[256];
    TLogQualifiedFunctionName(prettyFunction, function, sizeof(function));
    ZSLogRecord record = {};
    record.m_One = 1;
    record.m_pFile = file;
    record.m_Line = line;
    record.m_pFunction = function;
    record.m_Level = level;
    record.m_pDomain = "MIXER";
    record.m_pBlanks = "   ";
    record.m_pCategory = category;
    record.m_Zero = 0;
    ZSLoggerProxy* proxy = ModuleProxy();
    if (proxy == MarkerProxy())
        return;
    ActiveTable(proxy)->m_pLog(&record, text, length, proxy->m_hModule);
}

}  // namespace tlog_detail
}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
