#include "zcstartupprocess.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace
{

// glibc's own defaults, restored once the window has painted.
constexpr int kDefaultTrimThreshold = 128 * 1024;

bool g_bPrepared = false;
std::size_t g_PopulatedBytes = 0;

const char* const kZoneFile = "/etc/localtime";

void KeepZoneFile()
{
    // With TZ unset the C library re-reads the status of its zone file on every mktime; Qt makes
    // one such conversion for each image it loads (the file's time is part of its cache key).
    const char* tz = std::getenv("TZ");
    struct stat info;
    if (tz == nullptr && stat(kZoneFile, &info) == 0)
        setenv("TZ", ":/etc/localtime", 0);
}

// The heap's growth made ready at the start: [g_HeapBegin, g_HeapEnd), page aligned; present
// below g_HeapNext.
std::uintptr_t g_HeapBegin = 0;
std::uintptr_t g_HeapEnd = 0;
std::uintptr_t g_HeapNext = 0;
std::uintptr_t g_PageSize = 0;

// A page made present still costs its first touch by the program on some virtual machines, where
// the host maps it only then: several microseconds a page, more than making it present did. This
// thread touches the heap made ready while the GUI thread works, bottom up as the heap is used, so
// that the GUI thread finds its pages mapped. It ends by itself; the heap is not given back before
// it has ended.
class ZCHeapToucher
{
public:
    ~ZCHeapToucher() { Join(); }

    void Start(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t page)
    {
        try
        {
            m_Thread = std::thread([begin, end, page] {
                for (std::uintptr_t at = begin; at < end; at += page)
                    (void)__atomic_load_n(reinterpret_cast<const char*>(at), __ATOMIC_RELAXED);
            });
            MoveThreadOffThisProcessor(m_Thread);
        }
        catch (const std::system_error&)
        {
            // Without the thread the GUI thread touches its pages itself, as before.
        }
    }

    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }

    bool IsRunning() const { return m_Thread.joinable(); }

private:
    std::thread m_Thread;
};

ZCHeapToucher g_HeapToucher;

void GrowStartupHeap()
{
    // Above the start-up's largest block (the window's 1280 x 753 backing store is 3.9 MB), so
    // images and buffers come from the heap made ready here instead of fresh mappings.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kStartupHeapBytes)) != 1)
        return;
    // Freed memory stays until the first paint, so later blocks reuse pages already present.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kStartupHeapBytes));
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    auto* const before = static_cast<char*>(sbrk(0));
    void* block = std::malloc(kStartupHeapBytes - static_cast<std::size_t>(pageSize));
    auto* const after = static_cast<char*>(sbrk(0));
    if (block && before != reinterpret_cast<char*>(-1) && after > before)
    {
        // The block starts where the heap's unused top started: the pages from there up to the old
        // end were never touched either, and are made ready with the growth.
        const auto page = static_cast<std::uintptr_t>(pageSize);
        const std::uintptr_t top =
            std::min(reinterpret_cast<std::uintptr_t>(block), reinterpret_cast<std::uintptr_t>(before));
        const std::uintptr_t begin = top & ~(page - 1);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after) & ~(page - 1);
        if (end > begin)
        {
            g_HeapBegin = g_HeapNext = begin;
            g_HeapEnd = end;
            g_PageSize = page;
        }
    }
    std::free(block);
}

}  // namespace

void PrepareStartupProcess()
{
    if (g_bPrepared)
        return;
    g_bPrepared = true;
    KeepZoneFile();
    GrowStartupHeap();
}

void MakeStartupHeapPresent(std::size_t bytes)
{
    // Each first touch of a page costs a fault; making the pages present in one call costs a
    // fraction of that. The call holds the process's address space for reading while it works, so
    // it goes in steps: a thread that maps memory meanwhile (a new thread's own heap, a file it
    // reads) waits for one step, not for the whole heap. The steps are small, and the heap comes in
    // two parts, because the start-up worker makes its heap and maps the font configuration's files
    // just then, and the reading of that configuration is what the application object waits for.
    constexpr std::uintptr_t kStep = 64u << 10;
    const std::uintptr_t begin = g_HeapBegin;
    const std::uintptr_t end = g_HeapEnd;
    if (g_HeapNext >= end)
        return;
    std::uintptr_t last = end;
    if (bytes < end - g_HeapNext)
        last = std::min(end, (g_HeapNext + bytes + g_PageSize - 1) & ~(g_PageSize - 1));
    while (g_HeapNext < last)
    {
        const std::uintptr_t length = std::min(kStep, last - g_HeapNext);
        // Kernels before 5.14 do not know the advice: the pages then come one fault at a time.
        if (madvise(reinterpret_cast<void*>(g_HeapNext), length, MADV_POPULATE_WRITE) != 0)
        {
            g_HeapNext = end;
            return;
        }
        g_PopulatedBytes += length;
        g_HeapNext += length;
    }
    if (g_HeapNext == end)
        g_HeapToucher.Start(begin, end, g_PageSize);
}

void MoveThreadOffThisProcessor(std::thread& thread)
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof processors, &processors) != 0 || !CPU_ISSET(here, &processors) ||
        CPU_COUNT(&processors) < 2)
        return;
    CPU_CLR(here, &processors);
    pthread_setaffinity_np(thread.native_handle(), sizeof processors, &processors);
}

void EndStartupProcess()
{
    if (!g_bPrepared)
        return;
    g_HeapToucher.Join();
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    malloc_trim(0);
}

std::size_t GetStartupHeapPopulatedBytes()
{
    return g_PopulatedBytes;
}

bool IsStartupHeapBeingTouched()
{
    return g_HeapToucher.IsRunning();
}
