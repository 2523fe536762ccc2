// Tests of the menu actions maps: the empty maps' shape and the disposal of every struct by the
// way its kind was allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "zcmenuactions.h"
#include "zlogcapture.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"

using tqMenuUtilsNS::ZCMenuActionsMaps;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

int g_ParamReleases = 0;
int CountRelease(tqMixerNS::ZSMixerParam*)
{
    ++g_ParamReleases;
    return 0;
}

tqMixerNS::ZSMixerParam* NewCountedParam()
{
    auto* param = new tqMixerNS::ZSMixerParam(9);
    param->m_pfnFree = &CountRelease;
    return param;
}

template <typename T>
T* MallocRecord(const T& prototype)
{
    void* block = std::malloc(sizeof(T));
    return new (block) T(prototype);
}

}  // namespace

TEST(MenuActionsMaps, EmptyMapsHaveEightBucketsAndFreeNothing)
{
    ZCLogCapture log;
    {
        ZCMenuActionsMaps maps;
        for (const auto* map : {&maps.m_Actions0, &maps.m_Actions1, &maps.m_InputsActions, &maps.m_OutputsActions})
        {
            EXPECT_GE(map->bucket_count(), ZCMenuActionsMaps::kEmptyBuckets);
            EXPECT_FLOAT_EQ(map->max_load_factor(), 1.0f);
        }
    }
    EXPECT_TRUE(log.Records().empty());
}

// Each kind is freed as it was allocated (a leak or a mismatched free shows under the sanitizer
// run); parameters go through their free callback once.
TEST(MenuActionsMaps, DisposalFreesEveryKindItsOwnWay)
{
    g_ParamReleases = 0;
    ZCLogCapture log;
    {
        ZCMenuActionsMaps maps;
        auto* batch = new tqMixerNS::ZSMixerAssignmentsBatch(5);
        auto* command = MallocRecord(tqMixerNS::ZSMixerCommand(4032));
        auto* control = MallocRecord(tqMixerNS::ZSMixerControlExt(2));
        maps.m_InputsActions[7] = {batch, command};
        maps.m_OutputsActions[-2] = {control, NewCountedParam()};
        maps.m_Actions0[1] = {NewCountedParam()};
    }
    EXPECT_EQ(g_ParamReleases, 2);
    EXPECT_TRUE(log.Records().empty());
}

// A struct of an unknown kind: one level-6 line, the struct survives, and the structs after it in
// the same vector are still freed.
TEST(MenuActionsMaps, AnIllegalKindIsLoggedOnceAndLeftAlone)
{
    g_ParamReleases = 0;
    ZCLogCapture log;
    tqMixerNS::ZSMixerBasicStruct stranger(20, 7);
    {
        ZCMenuActionsMaps maps;
        maps.m_OutputsActions[3] = {&stranger, NewCountedParam(), NewCountedParam()};
    }
    EXPECT_EQ(stranger.m_Size, 20);
    EXPECT_EQ(stranger.m_Kind, 7);
    EXPECT_EQ(g_ParamReleases, 2);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_Text, "Illegal ZSMixerBasicStruct type in ZZActions");
    EXPECT_EQ(records[0].m_Level, 6);
    EXPECT_NE(records[0].m_Function.find("Dispose_ActionVec"), std::string::npos);
}
