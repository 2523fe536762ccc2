// The clock master of the audio network (SoE master in the parameter names): the chosen device
// and the devices that can take the role.
#pragma once

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// 6001 SysInvClockSourceDevice (1,094 bytes).
struct ZSMixerParamSOEMaster : ZSMixerParam
{
    ZCFixedString<1023> m_DeviceID;          // the clock master device
    uint8_t m_Options[5] = {1, 1, 1, 1, 1};  // clock options, set all to one value at once

    ZSMixerParamSOEMaster();
};

// One device that can be clock master (144 bytes).
struct ZSSOEMasterEntry
{
    ZCFixedString<31> m_DeviceID;
    ZCFixedString<63> m_DeviceName;
};

// 9014 AllVaildSOEMasters (4,653 bytes).
struct ZSMixerParamAllVaildSOEMasters : ZSMixerParam
{
    static const uint32_t kMaxMasters = 32;

    uint32_t m_Count = 0;
    ZSSOEMasterEntry m_Masters[kMaxMasters];

    ZSMixerParamAllVaildSOEMasters();
    // Copies the first m_Count entries (within the array); the others keep their empty defaults.
    ZSMixerParamAllVaildSOEMasters(const ZSMixerParamAllVaildSOEMasters& other);
    // Copies every entry.
    ZSMixerParamAllVaildSOEMasters& operator=(const ZSMixerParamAllVaildSOEMasters& other) = default;

    uint32_t GetValidCount() const { return m_Count <= kMaxMasters ? m_Count : kMaxMasters; }
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamSOEMaster, 1094);
ZS_ASSERT_OFFSET(ZSMixerParamSOEMaster, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSOEMaster, m_Options, 1089)

ZS_ASSERT_SIZE(ZSSOEMasterEntry, 144);
ZS_ASSERT_OFFSET(ZSSOEMasterEntry, m_DeviceName, 56)
ZS_ASSERT_SIZE(ZSMixerParamAllVaildSOEMasters, 4653);
ZS_ASSERT_OFFSET(ZSMixerParamAllVaildSOEMasters, m_Count, 41)
ZS_ASSERT_OFFSET(ZSMixerParamAllVaildSOEMasters, m_Masters, 45)

}  // namespace tqMixerNS
