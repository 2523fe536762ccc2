// The process set-up of the start: each case runs in a fresh process of its own (the set-up is once
// per process), which ends with 0 when every expectation held and with the number of the first one
// that failed otherwise.
#include "zcstartupprocess.h"

#include "simconsoletestsupport.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace
{

time_t LocalNoonOfJuly()
{
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 6;
    local.tm_mday = 1;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

struct ZoneCase
{
    const char* m_pName;
    const char* m_pPreset;   // TZ before the set-up; nullptr: unset
    const char* m_pExpected; // TZ after it; nullptr: unset
};

class StartupProcessZone : public ::testing::TestWithParam<ZoneCase>
{
};

int CheckZone(const ZoneCase& c)
{
    if (c.m_pPreset)
        setenv("TZ", c.m_pPreset, 1);
    else
        unsetenv("TZ");
    tzset();
    const time_t before = LocalNoonOfJuly();
    PrepareStartupProcess();
    const char* tz = std::getenv("TZ");
    if ((tz == nullptr) != (c.m_pExpected == nullptr))
        return 2;
    if (tz && std::strcmp(tz, c.m_pExpected) != 0)
        return 3;
    // The same zone as before: a local time means the same instant.
    if (LocalNoonOfJuly() != before)
        return 4;
    return 0;
}

TEST_P(StartupProcessZone, NamesTheZoneFileOnlyWhenNothingElseIsNamed)
{
    struct stat info;
    if (GetParam().m_pPreset == nullptr && stat("/etc/localtime", &info) != 0)
        GTEST_SKIP() << "this system has no /etc/localtime";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(CheckZone(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupProcessZone,
                         ::testing::Values(ZoneCase{"Unset", nullptr, ":/etc/localtime"},
                                           ZoneCase{"NamedZone", "Europe/Berlin", "Europe/Berlin"},
                                           ZoneCase{"Empty", "", ""},
                                           ZoneCase{"FileAlready", ":/etc/localtime", ":/etc/localtime"}),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.m_pName); });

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

int CheckHeap()
{
    if (GetStartupHeapPopulatedBytes() != 0)
        return 2;
    PrepareStartupProcess();
    // The early part alone, and no thread yet: it starts with the last part.
    MakeStartupHeapPresent(kStartupHeapEarlyBytes);
    if (GetStartupHeapPopulatedBytes() != kStartupHeapEarlyBytes || IsStartupHeapBeingTouched())
        return 10;
    MakeStartupHeapPresent();
    const std::size_t populated = GetStartupHeapPopulatedBytes();
    if (populated < kStartupHeapBytes / 2)
        return 3;
    // Nothing is left to make present: a further call changes nothing.
    MakeStartupHeapPresent();
    if (GetStartupHeapPopulatedBytes() != populated)
        return 11;
    // A thread touches the pages ahead of the program; it is waited for before the heap shrinks.
    if (!IsStartupHeapBeingTouched())
        return 8;
    // A start-up sized block (a window's backing store) comes from the heap made ready: the
    // program break does not move, and the block lies below it.
    char* const top = static_cast<char*>(sbrk(0));
    constexpr std::size_t kBackingStore = 1280u * 753u * 4u;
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
    EndStartupProcess();
    if (static_cast<char*>(sbrk(0)) >= top)
        return 7;
    if (IsStartupHeapBeingTouched() || ThreadCountSettledAt(1) != 1)
        return 9;
    return 0;
}

TEST(StartupProcess, HeapIsReadyDuringTheStartAndGivenBackAfterIt)
{
    if (!KernelPopulates())
        GTEST_SKIP() << "the kernel cannot make pages present in one call";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address checker's allocator stands in for the C library's heap";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address checker's allocator stands in for the C library's heap";
#endif
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(CheckHeap()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
