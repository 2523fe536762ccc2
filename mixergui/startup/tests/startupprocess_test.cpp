// The start-up's steps between its begin and end: each case runs in a fresh process of its own (the
// begin is once per process), which ends with 0 when every expectation held and with the number of
// the first one that failed otherwise.
#include "zcstartup.h"

#include "zthreadcount.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

bool KernelPopulates()
{
    const long page = sysconf(_SC_PAGESIZE);
    void* probe = mmap(nullptr, static_cast<size_t>(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool known = madvise(probe, static_cast<size_t>(page), MADV_POPULATE_WRITE) == 0;
    munmap(probe, static_cast<size_t>(page));
    return known;
}

// The window's backing store, the start-up's largest block.
constexpr std::size_t kBackingStore = 1280u * 753u * 4u;

// switchValue: the off switch's value, naming no step of its own; nullptr: unset.
int CheckHeap(const char* switchValue)
{
    if (switchValue)
        setenv(ZCStartup::kOffSwitchVariable, switchValue, 1);
    else
        unsetenv(ZCStartup::kOffSwitchVariable);
    if (ZCStartup::GetHeapPresentBytes() != 0)
        return 2;
    // Nothing to end before the begin.
    ZCStartup::End();
    ZCStartup::Begin();
    const std::size_t present = ZCStartup::GetHeapPresentBytes();
    if (present < ZCStartup::kHeapBytes / 2)
        return 3;
    // A second begin changes nothing.
    ZCStartup::Begin();
    if (ZCStartup::GetHeapPresentBytes() != present)
        return 11;
    // A start-up sized block comes from the heap made ready: the program break does not move, and
    // the block lies below it.
    char* const top = static_cast<char*>(sbrk(0));
    auto* block = static_cast<char*>(std::malloc(kBackingStore));
    if (!block)
        return 4;
    std::memset(block, 1, kBackingStore);
    if (static_cast<char*>(sbrk(0)) != top || block + kBackingStore > top)
        return 5;
    std::free(block);
    // Freed memory stays during the start, and goes back once it ends.
    if (static_cast<char*>(sbrk(0)) != top)
        return 6;
    ZCStartup::End();
    if (static_cast<char*>(sbrk(0)) >= top)
        return 7;
    if (ThreadCountSettledAt(1) != 1)
        return 9;
    return 0;
}

int CheckHeapSwitchedOff(const char* switchValue)
{
    setenv(ZCStartup::kOffSwitchVariable, switchValue, 1);
    char* const before = static_cast<char*>(sbrk(0));
    ZCStartup::Begin();
    if (!ZCStartup::IsSwitchedOff(ZCStartup::eStartupDevice_Heap) || ZCStartup::GetHeapPresentBytes() != 0)
        return 2;
    // The heap is not grown: the program break stands where it stood.
    if (static_cast<char*>(sbrk(0)) != before)
        return 3;
    // A start-up sized block is a mapping of its own, as without the begin: the break stays.
    auto* block = static_cast<char*>(std::malloc(kBackingStore));
    if (!block)
        return 4;
    // Compared as an address before the free: the compiler may move a pointer comparison past it.
    const bool below = reinterpret_cast<std::uintptr_t>(block) < reinterpret_cast<std::uintptr_t>(before);
    std::free(block);
    if (below || static_cast<char*>(sbrk(0)) != before)
        return 5;
    ZCStartup::End();
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
#define KQ4_HEAP_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KQ4_HEAP_REPLACED 1
#endif
#endif

TEST(StartupHeap, IsReadyDuringTheStartAndGivenBackAfterIt)
{
    if (!KernelPopulates())
        GTEST_SKIP() << "the kernel cannot make pages present in one call";
#ifdef KQ4_HEAP_REPLACED
    GTEST_SKIP() << "the address checker's allocator stands in for the C library's heap";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only a whole word of the switch names the step; other words are ignored.
    for (const char* switchValue :
         {static_cast<const char*>(nullptr), "", "on", "no-fonts", "no-hea", "no-heapx", "heap", ",no-heap-"})
        EXPECT_EXIT(std::_Exit(CheckHeap(switchValue)), ::testing::ExitedWithCode(0), "")
            << (switchValue ? switchValue : "switch unset");
}

TEST(StartupHeap, IsLeftAsItIsWhenSwitchedOff)
{
#ifdef KQ4_HEAP_REPLACED
    GTEST_SKIP() << "the address checker's allocator stands in for the C library's heap";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* switchValue : {"off", "no-heap", "no-fonts,no-heap", "no-heap,", "on,off"})
        EXPECT_EXIT(std::_Exit(CheckHeapSwitchedOff(switchValue)), ::testing::ExitedWithCode(0), "") << switchValue;
}

}  // namespace
