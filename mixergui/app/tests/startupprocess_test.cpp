// The start-up's steps between its begin and end: each case runs in a fresh process of its own (the
// begin is once per process), which ends with 0 when every expectation held and with the number of
// the first one that failed otherwise.
#include "zcstartup.h"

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
    const char* m_pPreset;   // TZ before the begin; nullptr: unset
    const char* m_pSwitch;   // the off switch's value; nullptr: unset
    const char* m_pExpected; // TZ after it; nullptr: unset
};

class StartupZone : public ::testing::TestWithParam<ZoneCase>
{
};

int CheckZone(const ZoneCase& c)
{
    if (c.m_pPreset)
        setenv("TZ", c.m_pPreset, 1);
    else
        unsetenv("TZ");
    if (c.m_pSwitch)
        setenv(ZCStartup::kOffSwitchVariable, c.m_pSwitch, 1);
    else
        unsetenv(ZCStartup::kOffSwitchVariable);
    tzset();
    const time_t before = LocalNoonOfJuly();
    ZCStartup::Begin();
    const char* tz = std::getenv("TZ");
    if ((tz == nullptr) != (c.m_pExpected == nullptr))
        return 2;
    if (tz && std::strcmp(tz, c.m_pExpected) != 0)
        return 3;
    // The same zone as before: a local time means the same instant.
    if (LocalNoonOfJuly() != before)
        return 4;
    if (ZCStartup::IsSwitchedOff() != (c.m_pSwitch && std::strcmp(c.m_pSwitch, "off") == 0))
        return 5;
    return 0;
}

TEST_P(StartupZone, NamesTheZoneFileOnlyWhenNothingElseIsNamedAndNotSwitchedOff)
{
    struct stat info;
    if (GetParam().m_pPreset == nullptr && stat("/etc/localtime", &info) != 0)
        GTEST_SKIP() << "this system has no /etc/localtime";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(CheckZone(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupZone,
    ::testing::Values(ZoneCase{"Unset", nullptr, nullptr, ":/etc/localtime"},
                      ZoneCase{"NamedZone", "Europe/Berlin", nullptr, "Europe/Berlin"},
                      ZoneCase{"Empty", "", nullptr, ""},
                      ZoneCase{"FileAlready", ":/etc/localtime", nullptr, ":/etc/localtime"},
                      ZoneCase{"SwitchedOff", nullptr, "off", nullptr},
                      ZoneCase{"SwitchOtherWord", nullptr, "on", ":/etc/localtime"}),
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

// The window's backing store, the start-up's largest block.
constexpr std::size_t kBackingStore = 1280u * 753u * 4u;

int CheckHeap()
{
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

int CheckHeapSwitchedOff()
{
    setenv(ZCStartup::kOffSwitchVariable, "off", 1);
    char* const before = static_cast<char*>(sbrk(0));
    ZCStartup::Begin();
    if (!ZCStartup::IsSwitchedOff() || ZCStartup::GetHeapPresentBytes() != 0)
        return 2;
    // The heap is not grown: the program break stands where it stood.
    if (static_cast<char*>(sbrk(0)) != before)
        return 3;
    // A start-up sized block is a mapping of its own, as without the begin: the break stays.
    auto* block = static_cast<char*>(std::malloc(kBackingStore));
    if (!block)
        return 4;
    const bool below = block < before;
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
    EXPECT_EXIT(std::_Exit(CheckHeap()), ::testing::ExitedWithCode(0), "");
}

TEST(StartupHeap, IsLeftAsItIsWhenSwitchedOff)
{
#ifdef KQ4_HEAP_REPLACED
    GTEST_SKIP() << "the address checker's allocator stands in for the C library's heap";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(CheckHeapSwitchedOff()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
