#include "zcstartup.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// glibc's own default, restored once the window has painted.
constexpr int kDefaultTrimThreshold = 128 * 1024;

bool g_bBegun = false;
bool g_bEnded = false;
unsigned g_SwitchedOff = 0;  // ZEStartupDevice bits
std::size_t g_PresentBytes = 0;

void MakeHeapPresent()
{
    // Above the start-up's largest block (the window's 1280 x 753 backing store is 3.9 MB), so
    // images and buffers come from the heap made ready here instead of fresh mappings.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(ZCStartup::kHeapBytes)) != 1)
        return;
    // Freed memory stays until the first paint, so later blocks reuse pages already present.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * ZCStartup::kHeapBytes));
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    auto* const before = static_cast<char*>(sbrk(0));
    void* block = std::malloc(ZCStartup::kHeapBytes - static_cast<std::size_t>(pageSize));
    auto* const after = static_cast<char*>(sbrk(0));
    if (block && before != reinterpret_cast<char*>(-1) && after > before)
    {
        // The block starts where the heap's unused top started: the pages from there up to the old
        // end were never touched either, and are made present with the growth.
        const auto page = static_cast<std::uintptr_t>(pageSize);
        const std::uintptr_t top =
            std::min(reinterpret_cast<std::uintptr_t>(block), reinterpret_cast<std::uintptr_t>(before));
        const std::uintptr_t begin = top & ~(page - 1);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after) & ~(page - 1);
        // Kernels before 5.14 do not know the advice: the pages then come one fault at a time.
        if (end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0)
            g_PresentBytes = end - begin;
    }
    std::free(block);
}

}  // namespace

namespace ZCStartup {

void Begin()
{
    if (g_bBegun)
        return;
    g_bBegun = true;
    g_SwitchedOff = ParseOffSwitch(std::getenv(kOffSwitchVariable));
    if (!IsSwitchedOff(eStartupDevice_Heap))
        MakeHeapPresent();
}

void End()
{
    if (!g_bBegun || g_bEnded)
        return;
    g_bEnded = true;
    if (IsSwitchedOff(eStartupDevice_Heap))
        return;
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    malloc_trim(0);
}

bool IsSwitchedOff(ZEStartupDevice device)
{
    return (g_SwitchedOff & device) != 0;
}

std::size_t GetHeapPresentBytes()
{
    return g_PresentBytes;
}

}  // namespace ZCStartup
