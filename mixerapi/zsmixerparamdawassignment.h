// Records that assign network devices to this system: rack assignment, the local and main audio
// workstation, a host driver's channel count and channel names, and a device's absolute index.
#pragma once

#include "zsmixerparam.h"
#include "zsmixerparamrecorddeleter.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// 6021 SysInvAssignToProxy (1,098 bytes).
struct ZSMixerParamAssignToCalvermint : ZSMixerParam
{
    static const int32_t kDefaultNumChannels = 16;

    ZCFixedString<1023> m_DeviceID;  // the device to assign
    int32_t m_AssignValue = 0;
    uint8_t m_Assign = 0;
    int32_t m_NumChannels = kDefaultNumChannels;  // the device's channel value when positive, else 16

    ZSMixerParamAssignToCalvermint();
};

// 7018 LocalDAWAssignment and 7019 MainDAWAssignment (1,101 bytes).
struct ZSMixerParamLocalDAWAssignment : ZSMixerParam
{
    ZCFixedString<1023> m_DeviceID;  // the host device that holds the assignment
    int32_t m_AssignValue = -1;
    int32_t m_PositionA = -1;  // first position index of the device's tile
    int32_t m_PositionB = -1;  // second position index of the device's tile

    // Built as 7018; callers put 7019 in m_Type for the main assignment.
    ZSMixerParamLocalDAWAssignment();

    // Header back to its defaults (type id and free callback kept) and the three values to -1:
    // written back, this clears the assignment.
    void Reset();
};

// 6024 SysInvDAWChannelCount (1,092 bytes). The channel count travels in m_Value.
struct ZSMixerParamDAWChannelCount : ZSMixerParam
{
    // The channel counts a host driver takes: what the device menu offers.
    static constexpr int32_t kChannelCounts[] = {32, 48, 64, 96, 128};

    ZCFixedString<1023> m_DeviceID;  // the host driver
    uint8_t m_Option1 = 1;
    uint8_t m_Option2 = 1;
    uint8_t m_Apply = 0;  // 1 on the confirmed second attempt

    ZSMixerParamDAWChannelCount();
};

// 6040 SysInvDAWChannelNames (22,757 bytes): a host driver's input and output channel names.
struct ZSMixerParamDAWChannelNames : ZSMixerParam
{
    static const int32_t kMaxNames = 128;

    int32_t m_NumNames = 0;  // names in use in each array
    int32_t m_Reserved = 0;
    int32_t m_Mode = 3;
    ZCFixedString<63> m_InputNames[kMaxNames];
    ZCFixedString<63> m_OutputNames[kMaxNames];
    ZCFixedString<63> m_DeviceName;
    ZCFixedString<63> m_HostName;

    explicit ZSMixerParamDAWChannelNames(int type = eMixerParamType_SysInvDAWChannelNames);
    // Copies m_NumNames names of each array (none when the count is out of range); the others
    // keep their empty defaults.
    ZSMixerParamDAWChannelNames(const ZSMixerParamDAWChannelNames& other);
    // Copies every name.
    ZSMixerParamDAWChannelNames& operator=(const ZSMixerParamDAWChannelNames& other) = default;

    ZS_HEAP_ONLY_RECORD(ZSMixerParamDAWChannelNames)
};

// 7015 DeviceAbsAssignIndex (49 bytes): the absolute assignment index comes back in m_Value.
struct ZSMixerParamDeviceAbsAssignIndex : ZSMixerParam
{
    int32_t m_TrackType;
    int32_t m_Index;

    ZSMixerParamDeviceAbsAssignIndex(int trackType, int index);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamAssignToCalvermint, 1098);
ZS_ASSERT_OFFSET(ZSMixerParamAssignToCalvermint, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamAssignToCalvermint, m_AssignValue, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamAssignToCalvermint, m_Assign, 1093)
ZS_ASSERT_OFFSET(ZSMixerParamAssignToCalvermint, m_NumChannels, 1094)

ZS_ASSERT_SIZE(ZSMixerParamLocalDAWAssignment, 1101);
ZS_ASSERT_OFFSET(ZSMixerParamLocalDAWAssignment, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamLocalDAWAssignment, m_AssignValue, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamLocalDAWAssignment, m_PositionA, 1093)
ZS_ASSERT_OFFSET(ZSMixerParamLocalDAWAssignment, m_PositionB, 1097)

ZS_ASSERT_SIZE(ZSMixerParamDAWChannelCount, 1092);
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelCount, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelCount, m_Option1, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelCount, m_Option2, 1090)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelCount, m_Apply, 1091)

ZS_ASSERT_SIZE(ZSMixerParamDAWChannelNames, 22757);
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelNames, m_NumNames, 41)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelNames, m_Reserved, 45)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelNames, m_Mode, 49)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelNames, m_InputNames, 53)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelNames, m_OutputNames, 11317)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelNames, m_DeviceName, 22581)
ZS_ASSERT_OFFSET(ZSMixerParamDAWChannelNames, m_HostName, 22669)

ZS_ASSERT_SIZE(ZSMixerParamDeviceAbsAssignIndex, 49);
ZS_ASSERT_OFFSET(ZSMixerParamDeviceAbsAssignIndex, m_TrackType, 41)
ZS_ASSERT_OFFSET(ZSMixerParamDeviceAbsAssignIndex, m_Index, 45)

}  // namespace tqMixerNS
