// Records that own a heap array of engine entries: the routing memory and the assignment-rules
// batch. Each installs its own release function, so the array is freed once whichever way the
// record goes (its destructor, or the header's through a generic owner).
#pragma once

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// One routing record (144 bytes); its contents are the engine's.
struct ZSRoutingInformationEntry
{
    uint8_t m_Data[128] = {};
    int32_t m_Value = -1;
    uint8_t m_Tail[12] = {};
};

// 6032 VNRoutingMemory (57 bytes).
struct ZSMixerParamRoutingInformation : ZSMixerParam
{
    uint32_t m_Capacity;                    // records allocated
    uint32_t m_Count;                       // records in use
    ZSRoutingInformationEntry* m_pEntries;  // array new, owned; null when nothing is allocated

    // Allocates count records (none for 0), all equal to the default record.
    explicit ZSMixerParamRoutingInformation(unsigned count);
    // Allocates exactly m_Count records.
    ZSMixerParamRoutingInformation(const ZSMixerParamRoutingInformation& other);
    // Reuses the array when it holds the source's count, else replaces it.
    ZSMixerParamRoutingInformation& operator=(const ZSMixerParamRoutingInformation& other);
    ~ZSMixerParamRoutingInformation();

    static int Release(ZSMixerParam* record);

private:
    void FreeEntries() noexcept;
};

// One assignment rule (28 bytes); its meaning is the engine's.
struct ZSAssignmentRule
{
    int64_t m_Value1 = -1;
    int64_t m_Value2 = -1;
    int32_t m_Value3 = -1;
    int64_t m_Value4 = 0;
};

// 7025 AssignmentRulesBatch (53 bytes).
struct ZSMixerParamAssignmentRulesBatch : ZSMixerParam
{
    uint32_t m_Count;
    ZSAssignmentRule* m_pEntries;  // array new, owned; null when the count is 0

    explicit ZSMixerParamAssignmentRulesBatch(unsigned count);
    ZSMixerParamAssignmentRulesBatch(const ZSMixerParamAssignmentRulesBatch& other);
    ZSMixerParamAssignmentRulesBatch& operator=(const ZSMixerParamAssignmentRulesBatch& other);
    ~ZSMixerParamAssignmentRulesBatch();

    static int Release(ZSMixerParam* record);

private:
    void FreeEntries() noexcept;
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSRoutingInformationEntry, 144);
ZS_ASSERT_OFFSET(ZSRoutingInformationEntry, m_Value, 128)
ZS_ASSERT_SIZE(ZSMixerParamRoutingInformation, 57);
ZS_ASSERT_OFFSET(ZSMixerParamRoutingInformation, m_Capacity, 41)
ZS_ASSERT_OFFSET(ZSMixerParamRoutingInformation, m_Count, 45)
ZS_ASSERT_OFFSET(ZSMixerParamRoutingInformation, m_pEntries, 49)

ZS_ASSERT_SIZE(ZSAssignmentRule, 28);
ZS_ASSERT_OFFSET(ZSAssignmentRule, m_Value2, 8)
ZS_ASSERT_OFFSET(ZSAssignmentRule, m_Value3, 16)
ZS_ASSERT_OFFSET(ZSAssignmentRule, m_Value4, 20)
ZS_ASSERT_SIZE(ZSMixerParamAssignmentRulesBatch, 53);
ZS_ASSERT_OFFSET(ZSMixerParamAssignmentRulesBatch, m_Count, 41)
ZS_ASSERT_OFFSET(ZSMixerParamAssignmentRulesBatch, m_pEntries, 45)

}  // namespace tqMixerNS
