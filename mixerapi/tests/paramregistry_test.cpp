// The parameter-type registry: slot layout, look-ups at and past every bound, the header's clone
// by type id, the per-type copy rules the traits add, and the one-time build when two threads
// ask first at the same moment. The registry is process-wide: every test here only reads it, and
// the first-use race runs in a fresh process of its own.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "zcmixerapiparamtraitsregistry.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamroutinginformation.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"
#include "zsmixerparamsurfacetypes.h"

using namespace tqMixerNS;

namespace {

const ZCMixerApiParamTraitsRegistry& Registry()
{
    return ZCMixerApiParamTraitsRegistry::GetInstance();
}

template <class T>
T& As(const ZTMixerParamPtr& p)
{
    return static_cast<T&>(*p);
}

}  // namespace

TEST(ParamRegistry, SlotTableFollowsTheGroupSizes)
{
    EXPECT_EQ(Registry().GetNumSlots(), 197u);
    const std::vector<std::size_t> starts = {0, 13, 16, 39, 50, 81, 85, 131, 177, 179, 197};
    EXPECT_EQ(Registry().GetGroupStarts(), starts);
}

TEST(ParamRegistry, LookupsOutsideOrUnregisteredGiveTheDefaultTraits)
{
    const ZCApiParamTraits* unknown = Registry().GetDefaultTraits();
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetTypeId(), -1);
    EXPECT_EQ(unknown->GetEnumName(), "eMixerParamType_Unknown");
    EXPECT_EQ(unknown->GetStructName(), "ZSMixerParam");
    for (int id : {-1, -1000, -999, 13, 1003, 2005, 3008, 3011, 9018, 10000, 12000, INT32_MIN, INT32_MAX})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(Registry().GetTraits(id), unknown);
    }
    // In range whether registered or not; -1 and ids past a group's end are not.
    EXPECT_TRUE(Registry().IsInRange(2005));
    EXPECT_TRUE(Registry().IsInRange(0));
    EXPECT_TRUE(Registry().IsInRange(9017));
    EXPECT_FALSE(Registry().IsInRange(-1));
    EXPECT_FALSE(Registry().IsInRange(3011));
    EXPECT_FALSE(Registry().IsInRange(-5));
    EXPECT_EQ(Registry().GetTraits(0)->GetStructName(), "ZSMixerParamScenesList");
    EXPECT_EQ(Registry().GetTraits(9017)->GetEnumName(), "eMixerParamType_ListOfDeviceUsers");
    // One record type under two ids, each with its own traits.
    EXPECT_NE(Registry().GetTraits(6), Registry().GetTraits(1000));
    EXPECT_EQ(Registry().GetTraits(6)->GetStructName(), Registry().GetTraits(1000)->GetStructName());
    EXPECT_EQ(Registry().GetTraits(8)->GetStructName(), "ZSMixerParamParsScope");
    EXPECT_EQ(Registry().GetTraits(1002)->GetStructName(), "ZSMixerParamParsScope");
}

TEST(ParamRegistry, DefaultTraitsCreateAndCloneHeadersOnly)
{
    ZTMixerParamPtr header = Registry().GetDefaultTraits()->Create();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_Type, -1);
    EXPECT_EQ(header->m_Value, -1);
    EXPECT_EQ(header->m_Extra4, 1);

    // A record of an unregistered id keeps its id through the clone and loses its payload.
    ZSMixerParamDouble odd(2005);
    odd.m_Value = 8;
    odd.m_DoubleValue = 2.5;
    std::unique_ptr<ZSMixerParam, ZSMixerParamHeaderDeleter> copy(odd.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_Type, 2005);
    EXPECT_EQ(copy->m_Value, 8);
}

TEST(ParamRegistry, CloneBySceneNameKeepsIndexAndText)
{
    ZTMixerParamPtr name = Registry().GetTraits(eMixerParamType_SceneName)->Create();
    ASSERT_NE(name, nullptr);
    name->m_Value = 17;
    As<ZSMixerParamSceneName>(name).m_Name = "Verse 2";
    std::unique_ptr<ZSMixerParam, ZSMixerParamHeaderDeleter> copy(name->Clone());
    ASSERT_NE(copy, nullptr);
    const auto& scene = static_cast<const ZSMixerParamSceneName&>(*copy);
    EXPECT_EQ(scene.m_Type, eMixerParamType_SceneName);
    EXPECT_EQ(scene.m_Value, 17);
    EXPECT_STREQ(scene.m_Name.c_str(), "Verse 2");
    EXPECT_EQ(scene.m_Name.c_str(), reinterpret_cast<const char*>(&scene.m_Name) + 24);
}

TEST(ParamRegistry, CreateHonoursTheIdOverTheConstructors)
{
    ZTMixerParamPtr main = Registry().GetTraits(eMixerParamType_MainDAWAssignment)->Create();
    ZTMixerParamPtr local = Registry().GetTraits(eMixerParamType_LocalDAWAssignment)->Create();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(main->m_Type, 7019);
    EXPECT_EQ(local->m_Type, 7018);
    ZTMixerParamSharedPtr none = Registry().GetTraits(eMixerParamType_TrackTypes)->CreateShared();
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(Registry().GetTraits(eMixerParamType_TrackTypes)->Create(), nullptr);
}

// The copy rules that the traits add to the records' own.
TEST(ParamRegistry, PerTypeCopyRules)
{
    // The preview mode's reserved word is not carried by a clone and kept by a copy.
    ZTMixerParamPtr preview = Registry().GetTraits(eMixerParamType_PreviewMode)->Create();
    As<ZSMixerParam_PreviewMode>(preview).m_Reserved = 5;
    ZTMixerParamPtr previewClone = Registry().GetTraits(eMixerParamType_PreviewMode)->Clone(*preview);
    EXPECT_EQ(As<ZSMixerParam_PreviewMode>(previewClone).m_Reserved, -1);
    As<ZSMixerParam_PreviewMode>(previewClone).m_Reserved = 3;
    Registry().GetTraits(eMixerParamType_PreviewMode)->CopyInto(*previewClone, *preview);
    EXPECT_EQ(As<ZSMixerParam_PreviewMode>(previewClone).m_Reserved, 3);

    // A scope clone takes only the used entries; a copy takes them all.
    const ZCApiParamTraits* scopes = Registry().GetTraits(eMixerParamType_SceneScopeCIDs);
    ZTMixerParamPtr scope = scopes->Create();
    auto& cids = As<ZSMixerParamCIDsScope>(scope);
    cids.m_Count = 2;
    cids.m_ControlIDs[1].m_Param = 11;
    cids.m_ControlIDs[2].m_Param = 22;  // beyond the count
    ZTMixerParamPtr scopeClone = scopes->Clone(*scope);
    EXPECT_EQ(As<ZSMixerParamCIDsScope>(scopeClone).m_ControlIDs[1].m_Param, 11);
    EXPECT_EQ(As<ZSMixerParamCIDsScope>(scopeClone).m_ControlIDs[2].m_Param, -1);
    scopes->CopyInto(*scopeClone, *scope);
    EXPECT_EQ(As<ZSMixerParamCIDsScope>(scopeClone).m_ControlIDs[2].m_Param, 22);

    // A memory object cloned owns its bytes: they survive the source.
    const ZCApiParamTraits* lists = Registry().GetTraits(eMixerParamType_List);
    ZTMixerParamPtr list = lists->Create();
    ASSERT_EQ(As<ZSMixerParamMemObj>(list).m_Data.Assign("0123456789", 10), 0);
    ZTMixerParamPtr listClone = lists->Clone(*list);
    list.reset();
    const auto& data = As<ZSMixerParamMemObj>(listClone).m_Data;
    ASSERT_EQ(data.GetPtrSize(), 10u);
    EXPECT_EQ(std::string(static_cast<const char*>(data.GetPtr()), 10), "0123456789");
    EXPECT_EQ(listClone->m_pfnFree, &ZSMixerParamMemObj::Release);

    // Copying between two ids of one record type keeps the destination's id.
    ZTMixerParamPtr factoryNames = Registry().GetTraits(eMixerParamType_PresetsFactoryPresetNames)->Create();
    factoryNames->m_Value = 4;
    factoryNames->m_Extra2 = 6;
    ASSERT_EQ(As<ZSMixerParamMemObj>(factoryNames).m_Data.Assign("abc", 3), 0);
    ZTMixerParamPtr general = lists->Create();
    lists->CopyInto(*general, *factoryNames);
    EXPECT_EQ(general->m_Type, eMixerParamType_List);
    EXPECT_EQ(general->m_Value, 4);
    EXPECT_EQ(general->m_Extra2, 6);
    EXPECT_EQ(general->m_pfnFree, &ZSMixerParamMemObj::Release);
    EXPECT_EQ(As<ZSMixerParamMemObj>(general).m_Data.GetPtrSize(), 3u);

    // Rules copied over a longer batch: a fresh array of the source's length.
    const ZCApiParamTraits* rules = Registry().GetTraits(eMixerParamType_AssignmentRulesBatch);
    ZSMixerParamAssignmentRulesBatch three(3);
    three.m_pEntries[2].m_Value3 = 42;
    ZSMixerParamAssignmentRulesBatch five(5);
    rules->CopyInto(five, three);
    EXPECT_EQ(five.m_Count, 3u);
    EXPECT_EQ(five.m_pEntries[2].m_Value3, 42);
    EXPECT_NE(five.m_pEntries, three.m_pEntries);
}

// After the build every thread reads the registry and uses the shared traits at once, with no lock:
// clones and string round trips on four threads give each thread its own intact records.
TEST(ParamRegistry, ConcurrentUseOfTheSharedTraits)
{
    const int kThreads = 4;
    const int kRounds = 500;
    std::vector<int> good(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([t, &good] {
            const ZCApiParamTraits* traits = Registry().GetTraits(eMixerParamType_SceneNote);
            for (int round = 0; round < kRounds; ++round)
            {
                ZTMixerParamPtr note = traits->Create();
                note->m_Value = t * kRounds + round;
                static_cast<ZSMixerParamStr&>(*note).m_Str << "thread " << t << " round " << round;
                std::unique_ptr<ZSMixerParam, ZSMixerParamHeaderDeleter> copy(note->Clone());
                ZTMixerParamPtr back = traits->Deserialize(traits->Serialize(*copy));
                if (back && back->m_Value == note->m_Value &&
                    static_cast<ZSMixerParamStr&>(*back).m_Str.compare(static_cast<ZSMixerParamStr&>(*note).m_Str) == 0)
                    ++good[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(good[t], kRounds) << "thread " << t;
}

// Two threads make the first look-up at the same moment; a fresh process, so the registry is
// really unbuilt when they start.
void RaceForTheFirstLookup()
{
    if (ZCMixerApiParamTraitsRegistry::GetBuildCount() != 0)
        std::_Exit(3);
    std::mutex mutex;
    std::condition_variable ready;
    int waiting = 0;
    const ZCMixerApiParamTraitsRegistry* seen[2] = {nullptr, nullptr};
    const ZCApiParamTraits* traits[2] = {nullptr, nullptr};
    auto racer = [&](int i) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++waiting;
            ready.notify_all();
            ready.wait(lock, [&] { return waiting == 2; });
        }
        seen[i] = &ZCMixerApiParamTraitsRegistry::GetInstance();
        traits[i] = seen[i]->GetTraits(eMixerParamType_SceneNote);
    };
    std::thread a(racer, 0);
    std::thread b(racer, 1);
    a.join();
    b.join();
    const bool once = ZCMixerApiParamTraitsRegistry::GetBuildCount() == 1;
    const bool same = seen[0] == seen[1] && traits[0] == traits[1] && traits[0] != nullptr &&
                      traits[0]->GetTypeId() == eMixerParamType_SceneNote;
    std::_Exit(once && same ? 0 : 1);
}

TEST(ParamRegistryDeathTest, BuiltOnceWhenTwoThreadsAskFirstTogether)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RaceForTheFirstLookup(), ::testing::ExitedWithCode(0), "");
}
