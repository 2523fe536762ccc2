// Memory figures read from /proc: the commit figures are memory plus swap (total and available),
// the virtual figures the process's address-space limit and what its mappings leave of it.
#include "zmemoryusage.h"
#include "zmemoryusage_p.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

// The user address space of a 64-bit process with 4-level page tables: 128 TiB.
const unsigned long long kUserAddressSpace = 1ULL << 47;

// The value in bytes of a "Key:   123 kB" line of a /proc file; false when it is not there.
bool ReadProcValue(const char* path, const char* key, unsigned long long& bytes)
{
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    char line[256];
    bool found = false;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof(line), file) != nullptr)
    {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':')
        {
            unsigned long long kb = 0;
            if (std::sscanf(line + keyLength + 1, "%llu", &kb) == 1)
            {
                bytes = kb * 1024;
                found = true;
            }
            break;
        }
    }
    std::fclose(file);
    return found;
}

}  // namespace

double NormalizedMemoryUsagePercent(double available, double total, bool virtualMemory)
{
    double freePercent = total > 0 ? available * 100.0 / total : 0.0;
    if (freePercent > 100.0)
        freePercent = 100.0;
    if (virtualMemory)
    {
        const double floor = freePercent < 7.0 ? std::floor(freePercent) : 7.0;
        freePercent = (freePercent - floor) / (100.0 - floor) * 100.0;
    }
    return 100.0 - freePercent;
}

int GetPhysicalMemoryRawData(unsigned long long& total, unsigned long long& available, unsigned long long& used)
{
    unsigned long long memTotal = 0, memAvailable = 0, swapTotal = 0, swapFree = 0;
    ReadProcValue("/proc/meminfo", "MemTotal", memTotal);
    if (!ReadProcValue("/proc/meminfo", "MemAvailable", memAvailable))
        ReadProcValue("/proc/meminfo", "MemFree", memAvailable);
    ReadProcValue("/proc/meminfo", "SwapTotal", swapTotal);
    ReadProcValue("/proc/meminfo", "SwapFree", swapFree);
    total = memTotal + swapTotal;
    available = memAvailable + swapFree;
    if (available > total)
        available = total;
    used = total - available;
    return 0;
}

int GetVirtualMemoryRawData(unsigned long long& total, unsigned long long& available, unsigned long long& used)
{
    total = kUserAddressSpace;
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < total)
        total = limit.rlim_cur;
    unsigned long long mapped = 0;
    ReadProcValue("/proc/self/status", "VmSize", mapped);
    available = mapped < total ? total - mapped : 0;
    used = total - available;
    return 0;
}

int GetNormalizedMemoryUsagePercent(double& percentInUse, bool virtualMemory)
{
    unsigned long long total = 0, available = 0, used = 0;
    if (virtualMemory)
        GetVirtualMemoryRawData(total, available, used);
    else
        GetPhysicalMemoryRawData(total, available, used);
    percentInUse =
        NormalizedMemoryUsagePercent(static_cast<double>(available), static_cast<double>(total), virtualMemory);
    return 0;
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
