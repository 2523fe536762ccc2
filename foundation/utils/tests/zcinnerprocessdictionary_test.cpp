// The inner-process dictionary client against our dictionary library in the Modules folder.
#include "zcinnerprocessdictionaryclient.h"
#include "zcstmemobj.h"

#include "../../fm/tests/zctempenvfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace tqTarnoV12_3_0_112;

namespace {

// Checks that named items are shared and counted between clients in one process: the first GetPtr
// for a name creates the item through the client's callback, another client's GetPtr adds a user,
// and the release of the last user disposes of it. SetUp asks for the library's error code first,
// and a fatal failure there keeps the test body from running. The callbacks count their calls in
// two globals that outlive a test, so a test zeroes a counter before relying on it.
class ZCDictionaryTest : public ZCTempEnvTest
{
protected:
    void SetUp() override
    {
        ZCTempEnvTest::SetUp();
        const Utils::ZCInnerProcessCommonPtr probe("probe", 1);
        ASSERT_EQ(probe.GetError(), eNoErr) << "no dictionary library at " << probe.GetLibraryPath().c_str();
    }
};

int g_Creations = 0;
int g_Disposals = 0;

// The item travels as a long long, so the block's address is cast to an integer here and cast back
// in CountingDispose, which frees it with the matching DisposeZTPtr.
int CountingCreate(const char*, long long size, long long& item)
{
    ++g_Creations;
    item = reinterpret_cast<long long>(Utils::NewZTPtrClear(static_cast<size_t>(size)));
    return eNoErr;
}

void CountingDispose(const char*, long long, long long item)
{
    ++g_Disposals;
    void* block = reinterpret_cast<void*>(item);
    Utils::DisposeZTPtr(block);
}

int FailingCreate(const char*, long long, long long& item)
{
    item = 0;
    return eMemNewFailed;
}

}  // namespace

TEST_F(ZCDictionaryTest, TwoClientsSeeTheSameObject)
{
    g_Creations = g_Disposals = 0;
    {
        Utils::ZCInnerProcessCommonPtr a("kq4.test.shared", 64, &CountingCreate, &CountingDispose);
        Utils::ZCInnerProcessCommonPtr b("kq4.test.shared", 64, &CountingCreate, &CountingDispose);
        EXPECT_TRUE(std::string(a.GetLibraryPath().c_str()).find("/Modules/InnerProcessDictionary_x64.dll") !=
                    std::string::npos);
        EXPECT_EQ(a.GetNumUsers(), 0u);
        char* pa = static_cast<char*>(a.GetPtr());
        char* pb = static_cast<char*>(b.GetPtr());
        ASSERT_NE(pa, nullptr);
        EXPECT_EQ(pa, pb);
        EXPECT_EQ(a.GetPtr(), pa);  // held: no second user
        EXPECT_EQ(a.GetNumUsers(), 2u);
        std::strcpy(pa, "written by a");
        EXPECT_STREQ(pb, "written by a");
        EXPECT_EQ(g_Creations, 1);

        EXPECT_EQ(b.DisposePtr(), eNoErr);
        EXPECT_EQ(b.DisposePtr(), eNoErr);  // nothing held any more
        EXPECT_EQ(a.GetNumUsers(), 1u);
        EXPECT_EQ(g_Disposals, 0);
    }
    // b gave its use back by hand, so a's destructor ends the last one and the item is disposed of
    // once.
    EXPECT_EQ(g_Disposals, 1);
}

TEST_F(ZCDictionaryTest, CopiesReleaseOnlyWhatTheyAcquired)
{
    g_Creations = g_Disposals = 0;
    {
        Utils::ZCInnerProcessCommonPtr original("kq4.test.copies", 16, &CountingCreate, &CountingDispose);
        void* item = original.GetPtr();
        ASSERT_NE(item, nullptr);
        {
            Utils::ZCInnerProcessCommonPtr copy(original);
            EXPECT_EQ(std::string(copy.GetPtrName()), "kq4.test.copies");
            EXPECT_EQ(original.GetNumUsers(), 1u);  // the copy starts without the item
            EXPECT_EQ(copy.GetPtr(), item);
            EXPECT_EQ(original.GetNumUsers(), 2u);
            Utils::ZCInnerProcessCommonPtr assigned("other", 16, &CountingCreate, &CountingDispose);
            assigned = copy;
            // Assignment, like copy construction, adds no user. If the hold were passed on
            // uncounted, both destructors would release at the end of this scope, taking the count
            // from 2 to 0 while original still uses the item.
            EXPECT_EQ(original.GetNumUsers(), 2u);
        }
        EXPECT_EQ(original.GetNumUsers(), 1u);
        EXPECT_EQ(g_Disposals, 0);
    }
    EXPECT_EQ(g_Disposals, 1);
    EXPECT_EQ(g_Creations, 1);

    Utils::ZCInnerProcessCommonPtr failing("kq4.test.failing", 16, &FailingCreate, &CountingDispose);
    EXPECT_EQ(failing.GetPtr(), nullptr);
    EXPECT_EQ(failing.DisposePtr(), eNoErr);
}

TEST_F(ZCDictionaryTest, KeptItemsAndTheReport)
{
    Utils::ZCInnerProcessDictionaryClient client(&CountingCreate, &CountingDispose, 32);
    ASSERT_EQ(client.GetError(), eNoErr);
    g_Disposals = 0;
    long long item = 0;
    ASSERT_EQ(client.GetDictionaryItem("kq4.test.kept", item), eNoErr);
    // The mark is set while the item still has a user; after it, the count can fall to zero
    // without the dispose callback running.
    EXPECT_EQ(client.DictionaryItemIgnoreRelease("kq4.test.kept"), eNoErr);
    EXPECT_EQ(client.DisposeDictionaryItem("kq4.test.kept"), eNoErr);
    EXPECT_EQ(g_Disposals, 0);  // kept although nobody uses it
    long long refcon = 0;
    // Starts from a wrong value, so the 0 expected below must have been written by the call.
    size_t users = 9;
    EXPECT_EQ(client.GetDictionaryItemInfo("kq4.test.kept", refcon, users), eNoErr);
    EXPECT_EQ(refcon, item);
    EXPECT_EQ(users, 0u);
    EXPECT_NE(client.GetDictionaryItemInfo("kq4.test.unknown", refcon, users), eNoErr);

    const std::string report = Path("report.txt");
    WriteText(report, "before\n");
    EXPECT_EQ(client.ReportDictionaryItems(report.c_str(), "title"), eNoErr);
    const std::string text = ReadText(report);
    // rfind with position 0 matches at the very start or not at all, so this shows that the
    // earlier text stays and the report follows it.
    EXPECT_EQ(text.rfind("before\n--- !title\n", 0), 0u) << text;
    const std::string entry =
        "kq4.test.kept: \n    value: 32\n    refcon: " + std::to_string(item) + "\n    num-users: 0\n";
    EXPECT_NE(text.find(entry), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    EXPECT_EQ(client.ReportDictionaryItems(Path("no/such/folder/r.txt").c_str(), ""), eFMOpenFailed);
}
