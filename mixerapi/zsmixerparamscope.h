// Scope and recall-safe parameter records: lists of up to 2048 control identifiers, routings or
// parameter types that a scene recall leaves alone, and one control identifier for a channel
// group. Packed wire records shared with the engine; they own nothing.
#pragma once

#include <cstdint>

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// The head the three lists share: the operation (1 in every list the selector writes) and the
// number of valid entries.
struct ZSMixerParamScopeHead : ZSMixerParam
{
    static constexpr uint32_t kMaxEntries = 2048;

    int32_t m_Operation = 0;
    uint32_t m_Count = 0;

    explicit ZSMixerParamScopeHead(int type) : ZSMixerParam(type) {}

    // The valid entries: m_Count, never more than the list holds.
    uint32_t GetNumEntries() const { return m_Count < kMaxEntries ? m_Count : kMaxEntries; }
};

struct ZSMixerParamCIDsScope : ZSMixerParamScopeHead
{
    uint8_t m_Recalled = 0;  // in a write: 1 removes the listed controls, 0 adds them
    ZSControlID m_ControlIDs[kMaxEntries];

    explicit ZSMixerParamCIDsScope(int type) : ZSMixerParamScopeHead(type) {}
};

// One routing of the routing list.
struct ZSScopeRoutingEntry
{
    ZSControlID m_Source;
    int32_t m_SourceIndex = -1;
    ZSControlID m_Destination;
    int32_t m_DestinationIndex = 0;
    int32_t m_Flags = 0;

    ZSScopeRoutingEntry() { m_Destination.m_Section = 0; }
};

struct ZSMixerParamAsgsScope : ZSMixerParamScopeHead
{
    uint8_t m_Recalled = 1;  // in a write: 1 removes the routing, 0 adds it
    ZSScopeRoutingEntry m_Assignments[kMaxEntries];

    explicit ZSMixerParamAsgsScope(int type) : ZSMixerParamScopeHead(type) {}
};

// One parameter type of the parameter list; the add/remove flag travels in each entry.
struct ZSScopeParamEntry
{
    uint8_t m_Recalled = 0;
    int32_t m_ParamType = -1;
};

struct ZSMixerParamParsScope : ZSMixerParamScopeHead
{
    ZSScopeParamEntry m_Params[kMaxEntries];

    explicit ZSMixerParamParsScope(int type) : ZSMixerParamScopeHead(type) {}
};

struct ZSMixerParamDoByGroup : ZSMixerParam
{
    ZSControlID m_ControlID;

    explicit ZSMixerParamDoByGroup(int type = eMixerParamType_DoByGroup) : ZSMixerParam(type) {}
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamScopeHead, 49);
ZS_ASSERT_OFFSET(ZSMixerParamScopeHead, m_Operation, 41)
ZS_ASSERT_OFFSET(ZSMixerParamScopeHead, m_Count, 45)
ZS_ASSERT_SIZE(ZSMixerParamCIDsScope, 65586);
ZS_ASSERT_OFFSET(ZSMixerParamCIDsScope, m_Recalled, 49)
ZS_ASSERT_OFFSET(ZSMixerParamCIDsScope, m_ControlIDs, 50)
ZS_ASSERT_SIZE(ZSScopeRoutingEntry, 76);
ZS_ASSERT_OFFSET(ZSScopeRoutingEntry, m_SourceIndex, 32)
ZS_ASSERT_OFFSET(ZSScopeRoutingEntry, m_Destination, 36)
ZS_ASSERT_OFFSET(ZSScopeRoutingEntry, m_DestinationIndex, 68)
ZS_ASSERT_OFFSET(ZSScopeRoutingEntry, m_Flags, 72)
ZS_ASSERT_SIZE(ZSMixerParamAsgsScope, 155698);
ZS_ASSERT_OFFSET(ZSMixerParamAsgsScope, m_Recalled, 49)
ZS_ASSERT_OFFSET(ZSMixerParamAsgsScope, m_Assignments, 50)
ZS_ASSERT_SIZE(ZSScopeParamEntry, 5);
ZS_ASSERT_SIZE(ZSMixerParamParsScope, 10289);
ZS_ASSERT_OFFSET(ZSMixerParamParsScope, m_Params, 49)
ZS_ASSERT_SIZE(ZSMixerParamDoByGroup, 73);
ZS_ASSERT_OFFSET(ZSMixerParamDoByGroup, m_ControlID, 41)

}  // namespace tqMixerNS
