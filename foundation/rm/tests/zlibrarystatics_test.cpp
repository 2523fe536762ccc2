// What the library makes before main: the prefixes, the resource manager's lock, the default
// converter, and the initialization flags.
#include "rm/zcreskey.h"
#include "rm/zlibrarystatics.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tqTarnoV12_3_0_112;

namespace {

TEST(ZLibraryStaticsTest, ObjectsExistBeforeAnyCall)
{
    // The C++ literal escapes each backslash, so the prefix itself is four characters long.
    EXPECT_STREQ(FM::g_LongPathPrefix.c_str(), "\\\\?\\");
    EXPECT_STREQ(FM::g_LongPathPrefixSlash.c_str(), "//?/");
    EXPECT_STREQ(Utils::g_LoadBundleKeyPrefix.c_str(), "LoadBundle: ");

    const RM::ZTResConvertPtr& converter = RM::GetDefaultResConverter();
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->GetCode().GetCode(), 0x6E616461u);
    EXPECT_NE(dynamic_cast<ZCDefaultResConvert*>(converter.get()), nullptr);
}

TEST(ZLibraryStaticsTest, ResourceManagerLockIsUsableWithoutInit)
{
    tqThread::ThreadMutexInited& mutex = RM::GetResourceManagerGlobalMutex();
    // ASSERT ends the test here, so obtain() never runs on a lock that is not set up.
    ASSERT_TRUE(mutex.is_init());
    mutex.obtain();
    bool otherGotIt = true;
    // The attempt needs a second thread: a retry by the holder would test re-entry, not exclusion.
    std::thread other([&] { otherGotIt = mutex.tryobtain(); });
    other.join();
    EXPECT_FALSE(otherGotIt);  // it really excludes
    mutex.release();
}

TEST(ZLibraryStaticsTest, InitFlagsAndPlatform)
{
    EXPECT_EQ(Utils::GetInitFlags(), 0u);
    // The value needs 37 bits, so flags cut to 32 bits would read back as 0x34567890 and fail.
    EXPECT_EQ(Utils::Init(0x1234567890ull), 0);
    EXPECT_EQ(Utils::GetInitFlags(), 0x1234567890ull);
    // Resets the shared flags, since the first check expects 0.
    Utils::Init(0);
    EXPECT_TRUE(Utils::IsWindows());
    EXPECT_FALSE(Utils::IsMac());
    EXPECT_FALSE(Utils::IsIOS());
}

}  // namespace
