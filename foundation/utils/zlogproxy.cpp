// The module-independent half of the logging facade: finding the executable's exported entry,
// module base addresses, and the "Class::Method" name of a log site. (The library's own proxy is
// made while it loads, by the header's load-time initializer.)
#include "zlogproxy.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

// Looks an address up in the loaded objects' program headers. dladdr would answer the same, but
// it also searches the object's whole symbol table for the nearest symbol, and every module asks
// while it loads: with a program that exports thousands of symbols that search is most of the
// cost of making the modules' proxies.
struct ZSModuleQuery
{
    uintptr_t m_Address;
    bool m_bMainOnly;  // the main program is the first object the iteration visits
    bool m_bFound;
    uintptr_t m_Base;
};

int FindModuleOfAddress(dl_phdr_info* info, size_t, void* data)
{
    auto* query = static_cast<ZSModuleQuery*>(data);
    uintptr_t lowest = UINTPTR_MAX;
    bool holds = false;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        if (query->m_Address >= begin && query->m_Address - begin < segment.p_memsz)
            holds = true;
        if (segment.p_vaddr < lowest)
            lowest = segment.p_vaddr;
    }
    if (holds)
    {
        // Where the object's first segment is mapped: the loader's (and dladdr's) base address.
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        query->m_bFound = true;
        query->m_Base = info->dlpi_addr + (lowest & ~(page - 1));
        return 1;
    }
    return query->m_bMainOnly ? 1 : 0;
}

}  // namespace

ZTLoggerEntryFunc TLogFindMainModuleEntry()
{
    void* mainHandle = dlopen(nullptr, RTLD_NOW);
    if (mainHandle == nullptr)
        return nullptr;
    // A global look-up also searches the libraries loaded with the program: the hit must lie in
    // the main module itself.
    void* symbol = dlsym(mainHandle, "tlog_get_logger_proxy_instance_v8");
    dlclose(mainHandle);
    if (symbol == nullptr)
        return nullptr;
    ZSModuleQuery query{reinterpret_cast<uintptr_t>(symbol), true, false, 0};
    dl_iterate_phdr(&FindModuleOfAddress, &query);
    return query.m_bFound ? reinterpret_cast<ZTLoggerEntryFunc>(symbol) : nullptr;
}

void* TLogModuleBase(const void* addr)
{
    ZSModuleQuery query{reinterpret_cast<uintptr_t>(addr), false, false, 0};
    dl_iterate_phdr(&FindModuleOfAddress, &query);
    return query.m_bFound ? reinterpret_cast<void*>(query.m_Base) : nullptr;
}

namespace {

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '~';
}

// Copies the name component [first, last) without template arguments.
void AppendComponent(const char* first, const char* last, char* out, size_t size, size_t& used)
{
    int depth = 0;
    const bool isOperator =
        (last - first) > 8 && std::strncmp(first, "operator", 8) == 0 && !IsIdentifierChar(first[8]);
    for (const char* p = first; p < last; ++p)
    {
        if (!isOperator)
        {
            if (*p == '<')
            {
                ++depth;
                continue;
            }
            if (*p == '>')
            {
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
        }
        if (used + 1 < size)
            out[used++] = *p;
    }
    out[used] = '\0';
}

}  // namespace

// The compiler's text looks like "static int ns::Class<T>::Method(args) const [with T = int]".
// The name ends at the parameter list's '('; it begins after the last blank outside template
// brackets. Its last two components, without template arguments, are kept.
void TLogQualifiedFunctionName(const char* pretty, char* out, size_t size)
{
    if (out == nullptr || size == 0)
        return;
    out[0] = '\0';
    if (pretty == nullptr)
        return;

    // Find the end of the name: the first '(' outside template brackets, where an operator's own
    // symbols ("operator()", "operator<") belong to the name.
    const char* nameEnd = nullptr;
    const char* nameBegin = pretty;
    int depth = 0;
    for (const char* p = pretty; *p != '\0'; ++p)
    {
        if (std::strncmp(p, "operator", 8) == 0 && (p == pretty || !IsIdentifierChar(p[-1])) && !IsIdentifierChar(p[8]))
        {
            const char* q = p + 8;
            while (*q == ' ')
                ++q;
            if (q[0] == '(' && q[1] == ')')
                q += 2;
            else
                while (*q != '\0' && *q != '(')
                    ++q;
            // Conversion operators name a type ("operator bool"); only symbols are skipped above.
            p = q - 1;
            continue;
        }
        const char c = *p;
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == ' ' && depth == 0)
        {
            // "operator new", "unsigned int": a blank before the name is part of the return type.
            nameBegin = p + 1;
        }
        else if (c == '(' && depth == 0)
        {
            // clang names an unnamed namespace "(anonymous namespace)": part of the name, not the
            // parameter list.
            const char* close = std::strncmp(p, "(anonymous ", 11) == 0 ? std::strchr(p, ')') : nullptr;
            if (close != nullptr)
            {
                p = close;
                continue;
            }
            nameEnd = p;
            break;
        }
    }
    if (nameEnd == nullptr)
        nameEnd = pretty + std::strlen(pretty);
    if (nameBegin > nameEnd)
        nameBegin = pretty;
    while (nameBegin < nameEnd && (*nameBegin == '*' || *nameBegin == '&'))
        ++nameBegin;  // "const char* ns::f": the pointer belongs to the return type

    // Split into "::" components outside template brackets; keep the last two.
    const char* starts[2] = {nameBegin, nameBegin};
    int found = 0;
    depth = 0;
    for (const char* p = nameBegin; p + 1 < nameEnd; ++p)
    {
        if (*p == '<')
            ++depth;
        else if (*p == '>' && depth > 0)
            --depth;
        else if (depth == 0 && p[0] == ':' && p[1] == ':')
        {
            starts[0] = starts[1];
            starts[1] = p + 2;
            ++found;
            ++p;
        }
    }
    size_t used = 0;
    if (found == 0)
    {
        AppendComponent(nameBegin, nameEnd, out, size, used);
        return;
    }
    const char* classBegin = found >= 2 ? starts[0] : nameBegin;
    const char* classEnd = starts[1] - 2;
    AppendComponent(classBegin, classEnd, out, size, used);
    static const char kSeparator[] = "::";
    AppendComponent(kSeparator, kSeparator + 2, out, size, used);
    AppendComponent(starts[1], nameEnd, out, size, used);
}

namespace {

// Every module's flag, in one list per process. Plain data that needs no constructor or
// destructor: modules register while they load and unregister from their exit handlers, before
// and after this library's own static objects live.
pthread_mutex_t g_FlagLock = PTHREAD_MUTEX_INITIALIZER;
ZSLogModuleFlag* g_pFlags = nullptr;

void SetFlag(ZSLogModuleFlag* flag, const ZSLoggerFuncTable* table)
{
    __atomic_store_n(&flag->m_bMaybeEnabled, static_cast<uint8_t>(table != nullptr), __ATOMIC_RELAXED);
}

}  // namespace

void TLogRegisterModuleFlag(ZSLogModuleFlag* flag, ZSLoggerSharedState* shared)
{
    if (flag == nullptr || shared == nullptr)
        return;
    pthread_mutex_lock(&g_FlagLock);
    flag->m_pShared = shared;
    flag->m_pNext = g_pFlags;
    g_pFlags = flag;
    SetFlag(flag, __atomic_load_n(&shared->m_pTable, __ATOMIC_ACQUIRE));
    pthread_mutex_unlock(&g_FlagLock);
}

void TLogUnregisterModuleFlag(ZSLogModuleFlag* flag)
{
    if (flag == nullptr)
        return;
    pthread_mutex_lock(&g_FlagLock);
    for (ZSLogModuleFlag** link = &g_pFlags; *link != nullptr; link = &(*link)->m_pNext)
    {
        if (*link == flag)
        {
            *link = flag->m_pNext;
            break;
        }
    }
    flag->m_pNext = nullptr;
    flag->m_pShared = nullptr;
    __atomic_store_n(&flag->m_bMaybeEnabled, static_cast<uint8_t>(1), __ATOMIC_RELAXED);
    pthread_mutex_unlock(&g_FlagLock);
}

const ZSLoggerFuncTable* TLogInstallBackEnd(ZSLoggerProxy* proxy, const ZSLoggerFuncTable* table)
{
    if (proxy == nullptr || proxy->m_pShared == nullptr)
        return nullptr;
    pthread_mutex_lock(&g_FlagLock);
    const ZSLoggerFuncTable* previous = __atomic_exchange_n(&proxy->m_pShared->m_pTable, table, __ATOMIC_ACQ_REL);
    for (ZSLogModuleFlag* flag = g_pFlags; flag != nullptr; flag = flag->m_pNext)
        if (flag->m_pShared == proxy->m_pShared)
            SetFlag(flag, table);
    pthread_mutex_unlock(&g_FlagLock);
    return previous;
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
