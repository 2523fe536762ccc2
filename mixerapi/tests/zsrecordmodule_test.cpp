// Records that cross a module boundary: a record built in another module, on the process heap,
// is freed here by its own callback exactly once, and copies made here never run it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <utility>

#include "zsmixerparam.h"

namespace {

using CreateFunc = tqMixerNS::ZSMixerParam* (*)(int, const char*);
using CountFunc = int (*)();
using AddressFunc = void* (*)();

// Loads a second shared module at run time and checks whose code runs when a record built there is
// released. SetUp resolves four entry points by name and notes the module's release count; each
// test creates one record through m_Create, lets it go and reads the module's counters again;
// TearDown drops the handle. Function pointers are usable only between SetUp and TearDown, so a
// record has to be gone before the fixture ends.
class RecordFromAnotherModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps
        // the module's symbols out of global lookup, so they are reached through this handle.
        m_Handle = dlopen(KQ4_RECORD_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_Handle, nullptr) << dlerror();
        m_Create = reinterpret_cast<CreateFunc>(dlsym(m_Handle, "RecordTestModule_Create"));
        m_Releases = reinterpret_cast<CountFunc>(dlsym(m_Handle, "RecordTestModule_Releases"));
        m_LiveBlocks = reinterpret_cast<CountFunc>(dlsym(m_Handle, "RecordTestModule_LiveBlocks"));
        m_FreeFunction = reinterpret_cast<AddressFunc>(dlsym(m_Handle, "RecordTestModule_FreeFunction"));
        ASSERT_TRUE(m_Create && m_Releases && m_LiveBlocks && m_FreeFunction);
        // A baseline, because the count need not be zero if the module stayed loaded after an
        // earlier test.
        m_ReleasesBefore = m_Releases();
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a fatal failure in SetUp, when the handle may still be
        // null.
        if (m_Handle != nullptr)
            dlclose(m_Handle);
    }

    int ReleasesSinceSetUp() const { return m_Releases() - m_ReleasesBefore; }

    void* m_Handle = nullptr;
    CreateFunc m_Create = nullptr;
    CountFunc m_Releases = nullptr;
    CountFunc m_LiveBlocks = nullptr;
    AddressFunc m_FreeFunction = nullptr;
    int m_ReleasesBefore = 0;
};

}  // namespace

TEST_F(RecordFromAnotherModule, IsFreedByItsOwnCallbackOnce)
{
    tqMixerNS::ZSMixerParam* record = m_Create(2003, "/sessions");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(record->m_pfnFree), m_FreeFunction());
    EXPECT_EQ(m_LiveBlocks(), 1);

    tqMixerNS::DeleteMixerParam(record);
    EXPECT_EQ(ReleasesSinceSetUp(), 1);
    EXPECT_EQ(m_LiveBlocks(), 0) << "the module's own block was released";
}

TEST_F(RecordFromAnotherModule, CopiesAndMovesHereNeverRunTheModuleCallback)
{
    // The cast is unchecked, so code 2000 has to yield a ZSMixerParamStr. The default deleter is a
    // plain delete, which must itself reach the module's callback.
    std::unique_ptr<tqMixerNS::ZSMixerParamStr> record(
        static_cast<tqMixerNS::ZSMixerParamStr*>(m_Create(2000, "/home/user/Current.dat")));
    ASSERT_NE(record, nullptr);
    {
        tqMixerNS::ZSMixerParamStr copy(*record);
        EXPECT_STREQ(copy.m_Str.c_str(), "/home/user/Current.dat");
        EXPECT_EQ(copy.m_pfnFree, nullptr);
        tqMixerNS::ZSMixerParamStr moved(std::move(copy));
        EXPECT_EQ(moved.m_pfnFree, nullptr);
        tqMixerNS::ZSMixerParamStr assigned(2000);
        assigned = *record;
        EXPECT_EQ(assigned.m_pfnFree, nullptr) << "assignment keeps the destination's callback";
    }
    // The copy, the moved record and the assigned one have been destroyed by now, so a callback
    // taken along by one of them would show in this count.
    EXPECT_EQ(ReleasesSinceSetUp(), 0);

    std::unique_ptr<tqMixerNS::ZSMixerParamStr> taken = std::move(record);
    EXPECT_EQ(ReleasesSinceSetUp(), 0) << "moving the owner runs nothing";
    taken.reset();
    EXPECT_EQ(ReleasesSinceSetUp(), 1);
    EXPECT_EQ(m_LiveBlocks(), 0);
}
