// Readings of the DSP servers and devices: CPU, memory, temperature, names, audio statistics and
// buffering.
#pragma once

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// 6014 SysInvCPUUsage (53 bytes).
struct ZSMixerParamCPUUsage : ZSMixerParam
{
    static const uint32_t kOverloadPercent = 90;

    int32_t m_CPUUsage = -1;  // percent; 0 or less = no reading
    int32_t m_SecondUsage = -1;
    uint32_t m_PeakUsage = 0xFFFFFFFFu;  // percent; all ones = no peak reading

    static const uint32_t kNoPeakReading = 0xFFFFFFFFu;

    ZSMixerParamCPUUsage();

    // A reading is present and its peak is above 90 percent. A server that gave no peak is not
    // overloaded: its unset peak must not read as the largest load there is.
    bool IsOverloaded() const
    {
        return m_CPUUsage > 0 && m_PeakUsage != kNoPeakReading && m_PeakUsage > kOverloadPercent;
    }
};

// 6036 SysInvCPUUsageByCore (301 bytes).
struct ZSMixerParamCPUUsageByCore : ZSMixerParam
{
    int32_t m_NumCores = -1;  // -1 = no reading
    int32_t m_CoreUsage[32] = {};
    int32_t m_CoreUsage2[32] = {};

    ZSMixerParamCPUUsageByCore();
};

// 6044 SysInvAllMemoryAndCPUUsageData (561 bytes).
struct ZSMixerParamAllMemoryAndCPUUsageData : ZSMixerParam
{
    int64_t m_Reserved = -1;
    int32_t m_Data[4][32] = {};

    ZSMixerParamAllMemoryAndCPUUsageData();
};

// 6009 SysInvVNDeviceName (309 bytes).
struct ZSMixerParamVNDeviceName : ZSMixerParam
{
    ZCFixedString<31> m_DeviceID;
    int32_t m_DeviceKind = -1;
    ZCFixedString<127> m_DeviceName;
    ZCFixedString<31> m_ShortName;

    ZSMixerParamVNDeviceName();
};

// The layout shared by the temperature and the available-memory readings (105 bytes).
struct ZSMixerParamVNReading : ZSMixerParam
{
    ZCFixedString<31> m_DeviceID;  // the server
    int64_t m_Reading = 0;         // callers set the low 32 bits to -1 before a get

protected:
    explicit ZSMixerParamVNReading(int type) : ZSMixerParam(type) {}
};

// 6030 VNTemperature.
struct ZSMixerParamVNTemperature : ZSMixerParamVNReading
{
    ZSMixerParamVNTemperature();
};

// 6031 VNAvailableMemory.
struct ZSMixerParamVNAvailableMemory : ZSMixerParamVNReading
{
    ZSMixerParamVNAvailableMemory();
};

// 6037 VNAudioStatistics (201 bytes).
struct ZSMixerParamVNAudioStatistics : ZSMixerParam
{
    int32_t m_Value = -1;
    uint8_t m_Data1[16] = {};
    uint8_t m_Data2[128] = {};
    uint8_t m_Data3[12] = {};

    explicit ZSMixerParamVNAudioStatistics(int type = eMixerParamType_VNAudioStatistics);
};

// One buffering block (144 bytes).
struct ZSVNBufferingBlock
{
    static const size_t kTextSize = 128;

    int32_t m_Value = 0;
    int64_t m_Value2 = 0;
    int32_t m_Value3 = 0;
    char m_Text[kTextSize] = {};

    ZSVNBufferingBlock() = default;
    // The text is copied with at most 127 characters and a NUL in its last byte.
    ZSVNBufferingBlock(const ZSVNBufferingBlock& other);
    ZSVNBufferingBlock& operator=(const ZSVNBufferingBlock& other);
};

// 9004 VNBuffering (337 bytes).
struct ZSMixerParamVNBuffering : ZSMixerParam
{
    int32_t m_Value1 = 0;
    ZSVNBufferingBlock m_Block1;
    int32_t m_Value2 = 0;
    ZSVNBufferingBlock m_Block2;

    explicit ZSMixerParamVNBuffering(int type = eMixerParamType_VNBuffering);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamCPUUsage, 53);
ZS_ASSERT_OFFSET(ZSMixerParamCPUUsage, m_CPUUsage, 41)
ZS_ASSERT_OFFSET(ZSMixerParamCPUUsage, m_SecondUsage, 45)
ZS_ASSERT_OFFSET(ZSMixerParamCPUUsage, m_PeakUsage, 49)

ZS_ASSERT_SIZE(ZSMixerParamCPUUsageByCore, 301);
ZS_ASSERT_OFFSET(ZSMixerParamCPUUsageByCore, m_NumCores, 41)
ZS_ASSERT_OFFSET(ZSMixerParamCPUUsageByCore, m_CoreUsage, 45)
ZS_ASSERT_OFFSET(ZSMixerParamCPUUsageByCore, m_CoreUsage2, 173)

ZS_ASSERT_SIZE(ZSMixerParamAllMemoryAndCPUUsageData, 561);
ZS_ASSERT_OFFSET(ZSMixerParamAllMemoryAndCPUUsageData, m_Reserved, 41)
ZS_ASSERT_OFFSET(ZSMixerParamAllMemoryAndCPUUsageData, m_Data, 49)

ZS_ASSERT_SIZE(ZSMixerParamVNDeviceName, 309);
ZS_ASSERT_OFFSET(ZSMixerParamVNDeviceName, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamVNDeviceName, m_DeviceKind, 97)
ZS_ASSERT_OFFSET(ZSMixerParamVNDeviceName, m_DeviceName, 101)
ZS_ASSERT_OFFSET(ZSMixerParamVNDeviceName, m_ShortName, 253)

ZS_ASSERT_SIZE(ZSMixerParamVNTemperature, 105);
ZS_ASSERT_SIZE(ZSMixerParamVNAvailableMemory, 105);
ZS_ASSERT_OFFSET(ZSMixerParamVNReading, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamVNReading, m_Reading, 97)

ZS_ASSERT_SIZE(ZSMixerParamVNAudioStatistics, 201);
ZS_ASSERT_OFFSET(ZSMixerParamVNAudioStatistics, m_Value, 41)
ZS_ASSERT_OFFSET(ZSMixerParamVNAudioStatistics, m_Data1, 45)
ZS_ASSERT_OFFSET(ZSMixerParamVNAudioStatistics, m_Data2, 61)
ZS_ASSERT_OFFSET(ZSMixerParamVNAudioStatistics, m_Data3, 189)

ZS_ASSERT_SIZE(ZSVNBufferingBlock, 144);
ZS_ASSERT_OFFSET(ZSVNBufferingBlock, m_Value2, 4)
ZS_ASSERT_OFFSET(ZSVNBufferingBlock, m_Text, 16)
ZS_ASSERT_SIZE(ZSMixerParamVNBuffering, 337);
ZS_ASSERT_OFFSET(ZSMixerParamVNBuffering, m_Value1, 41)
ZS_ASSERT_OFFSET(ZSMixerParamVNBuffering, m_Block1, 45)
ZS_ASSERT_OFFSET(ZSMixerParamVNBuffering, m_Value2, 189)
ZS_ASSERT_OFFSET(ZSMixerParamVNBuffering, m_Block2, 193)

}  // namespace tqMixerNS
