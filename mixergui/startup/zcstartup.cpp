#include "zcstartup.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include <fontconfig/fontconfig.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace
{

// glibc's own default, restored once the window has painted.
constexpr int kDefaultTrimThreshold = 128 * 1024;

// The font configuration's reading, joined before the first font, at the end, or at the latest
// when the process ends.
struct ZSFontReading
{
    std::thread m_Thread;
    ~ZSFontReading() { Join(); }
    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
};
ZSFontReading g_FontReading;

bool g_bBegun = false;
bool g_bEnded = false;
bool g_bSwitchedOff = false;
std::size_t g_PresentBytes = 0;

void KeepZoneFile()
{
    // With TZ unset the C library re-reads the status of its zone file on every mktime; Qt makes
    // one such conversion for each image it loads (the file's time is part of its cache key).
    const char* const zoneFile = "/etc/localtime";
    struct stat info;
    if (std::getenv("TZ") == nullptr && stat(zoneFile, &info) == 0)
        setenv("TZ", ":/etc/localtime", 0);
}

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

namespace ZCStartup
{

void Begin()
{
    if (g_bBegun)
        return;
    g_bBegun = true;
    const char* const off = std::getenv(kOffSwitchVariable);
    g_bSwitchedOff = off != nullptr && std::strcmp(off, "off") == 0;
    if (g_bSwitchedOff)
        return;
    KeepZoneFile();
    MakeHeapPresent();
    // Last: from here on the process has a second thread. A failed reading leaves nothing behind:
    // the first font then reads the configuration itself and reports what it finds.
    try
    {
        g_FontReading.m_Thread = std::thread([] { FcInit(); });
    }
    catch (const std::system_error&)
    {
        // No thread: the first font reads the configuration on the GUI thread, as without Begin.
    }
}

void WaitForFonts()
{
    g_FontReading.Join();
}

void End()
{
    if (!g_bBegun || g_bSwitchedOff || g_bEnded)
        return;
    g_bEnded = true;
    g_FontReading.Join();
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    malloc_trim(0);
}

bool IsSwitchedOff()
{
    return g_bSwitchedOff;
}

std::size_t GetHeapPresentBytes()
{
    return g_PresentBytes;
}

}  // namespace ZCStartup
