// Audio-network system records: network interfaces, sample rates, buffer modes and sizes, audio
// parameters, MIDI time code and the driver configuration.
#pragma once

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// 6000 SysInvNetworkInterfaces (16,433 bytes).
struct ZSMixerParamNetworkInterfaces : ZSMixerParam
{
    static const uint32_t kMaxInterfaces = 32;
    static const size_t kNameSize = 512;

    uint32_t m_Selected = 0xFFFFFFFFu;  // index of the interface the engine uses
    int32_t m_Reserved = -1;
    char m_Interfaces[kMaxInterfaces][kNameSize] = {};  // NUL-terminated names

    ZSMixerParamNetworkInterfaces();

    // The selected interface's name, or null when the index is outside the list.
    const char* GetSelectedInterface() const;
};

// 6008 SysInvSystemSampleRates (181 bytes).
struct ZSMixerParamSystemSampleRates : ZSMixerParam
{
    static const int32_t kMaxRates = 32;

    int32_t m_CurrentIndex = -1;  // index of the current rate; -1 = none
    int32_t m_Reserved = -1;
    int32_t m_Count = -1;  // valid entries of m_Rates
    int32_t m_Rates[kMaxRates] = {};

    ZSMixerParamSystemSampleRates();

    // The number of entries a reader may look at: m_Count, within the array.
    int32_t GetValidCount() const;
    // True, with the rate in Hz, when the current index names a valid entry.
    bool GetCurrentRate(int32_t& rate) const;
    // True when rate is one of the valid entries.
    bool Contains(int32_t rate) const;
};

// 6005 SysInvUserSelectedSampleRate (42 bytes). The rate travels in m_Value.
struct ZSMixerParamUserSampleRate : ZSMixerParam
{
    uint8_t m_Flag = 0;

    explicit ZSMixerParamUserSampleRate(int type = eMixerParamType_SysInvUserSelectedSampleRate);
};

// One buffer mode (148 bytes).
struct ZSBufferModeEntry
{
    static const size_t kNameSize = 128;

    uint32_t m_ModeID = 0;
    int32_t m_SampleRate = 0;  // Hz the latencies refer to
    int32_t m_Factor = 0;
    int32_t m_Blocks = 0;
    int32_t m_Extra = 0;
    char m_Name[kNameSize] = {};

    ZSBufferModeEntry() = default;
    // The name is copied with at most 127 characters and always terminated.
    ZSBufferModeEntry(const ZSBufferModeEntry& other);
    ZSBufferModeEntry& operator=(const ZSBufferModeEntry& other);

    // (m_Blocks x m_Factor + m_Extra) x 1000 / sampleRate; 0 when sampleRate is 0.
    double GetLatencyMs(int32_t sampleRate) const;
};

// 6007 SysInvVNSBufferAvailModes and 6016 SysInvDriverBufferAvailModes (9,521 bytes).
struct ZSMixerParamBufferAvailModes : ZSMixerParam
{
    static const uint32_t kMaxModes = 64;

    uint32_t m_Count = 0;
    int32_t m_CurrentIndex = -1;
    ZSBufferModeEntry m_Modes[kMaxModes];

    explicit ZSMixerParamBufferAvailModes(int type);

    uint32_t GetValidCount() const { return m_Count <= kMaxModes ? m_Count : kMaxModes; }
};

// 6017 SysInvDriverASIOBufferSizes and 6043 SysInvNativeBufferAvailSizes (305 bytes).
struct ZSMixerParamBufferSizes : ZSMixerParam
{
    uint8_t m_Reserved[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t m_Sizes[256] = {};

    explicit ZSMixerParamBufferSizes(int type);
};

// 6012 SysInvAudioParams (578 bytes). A set changes only the value fields that are not -1.
struct ZSMixerParamAudioParams : ZSMixerParam
{
    uint8_t m_Data[512] = {};
    int32_t m_BufferSize = -1;
    int32_t m_NativeBufferSize = -1;
    int32_t m_ServerBufferMode = -1;
    int32_t m_DriverBufferMode = -1;
    int64_t m_Reserved = -1;
    uint8_t m_Flag = 0;

    ZSMixerParamAudioParams();
};

// 7005 MIDITimeCode (49 bytes).
struct ZSMixerParamMIDITimeCode : ZSMixerParam
{
    uint16_t m_Frames = 0;
    uint16_t m_Seconds = 0;
    uint16_t m_Minutes = 0;
    uint16_t m_Hours = 0;

    explicit ZSMixerParamMIDITimeCode(int type = eMixerParamType_MIDITimeCode);

    // "hh:mm:ss:ff".
    ZCFixedString<31> ToText() const;
};

// 7000 DriverConfig (57 bytes).
struct ZSMixerParamDriverConfig : ZSMixerParam
{
    uint8_t m_Data[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

    explicit ZSMixerParamDriverConfig(int type = eMixerParamType_DriverConfig);
};

// 7044 OffLoadPipe (49 bytes).
struct ZSMixerParamOffloadPipe : ZSMixerParam
{
    uint8_t m_Data[8] = {};

    explicit ZSMixerParamOffloadPipe(int type = eMixerParamType_OffLoadPipe);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamNetworkInterfaces, 16433);
ZS_ASSERT_OFFSET(ZSMixerParamNetworkInterfaces, m_Selected, 41)
ZS_ASSERT_OFFSET(ZSMixerParamNetworkInterfaces, m_Reserved, 45)
ZS_ASSERT_OFFSET(ZSMixerParamNetworkInterfaces, m_Interfaces, 49)

ZS_ASSERT_SIZE(ZSMixerParamSystemSampleRates, 181);
ZS_ASSERT_OFFSET(ZSMixerParamSystemSampleRates, m_CurrentIndex, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSystemSampleRates, m_Reserved, 45)
ZS_ASSERT_OFFSET(ZSMixerParamSystemSampleRates, m_Count, 49)
ZS_ASSERT_OFFSET(ZSMixerParamSystemSampleRates, m_Rates, 53)

ZS_ASSERT_SIZE(ZSMixerParamUserSampleRate, 42);
ZS_ASSERT_OFFSET(ZSMixerParamUserSampleRate, m_Flag, 41)

ZS_ASSERT_SIZE(ZSBufferModeEntry, 148);
ZS_ASSERT_OFFSET(ZSBufferModeEntry, m_SampleRate, 4)
ZS_ASSERT_OFFSET(ZSBufferModeEntry, m_Factor, 8)
ZS_ASSERT_OFFSET(ZSBufferModeEntry, m_Blocks, 12)
ZS_ASSERT_OFFSET(ZSBufferModeEntry, m_Extra, 16)
ZS_ASSERT_OFFSET(ZSBufferModeEntry, m_Name, 20)
ZS_ASSERT_SIZE(ZSMixerParamBufferAvailModes, 9521);
ZS_ASSERT_OFFSET(ZSMixerParamBufferAvailModes, m_Count, 41)
ZS_ASSERT_OFFSET(ZSMixerParamBufferAvailModes, m_CurrentIndex, 45)
ZS_ASSERT_OFFSET(ZSMixerParamBufferAvailModes, m_Modes, 49)

ZS_ASSERT_SIZE(ZSMixerParamBufferSizes, 305);
ZS_ASSERT_OFFSET(ZSMixerParamBufferSizes, m_Reserved, 41)
ZS_ASSERT_OFFSET(ZSMixerParamBufferSizes, m_Sizes, 49)

ZS_ASSERT_SIZE(ZSMixerParamAudioParams, 578);
ZS_ASSERT_OFFSET(ZSMixerParamAudioParams, m_Data, 41)
ZS_ASSERT_OFFSET(ZSMixerParamAudioParams, m_BufferSize, 553)
ZS_ASSERT_OFFSET(ZSMixerParamAudioParams, m_NativeBufferSize, 557)
ZS_ASSERT_OFFSET(ZSMixerParamAudioParams, m_ServerBufferMode, 561)
ZS_ASSERT_OFFSET(ZSMixerParamAudioParams, m_DriverBufferMode, 565)
ZS_ASSERT_OFFSET(ZSMixerParamAudioParams, m_Reserved, 569)
ZS_ASSERT_OFFSET(ZSMixerParamAudioParams, m_Flag, 577)

ZS_ASSERT_SIZE(ZSMixerParamMIDITimeCode, 49);
ZS_ASSERT_OFFSET(ZSMixerParamMIDITimeCode, m_Frames, 41)
ZS_ASSERT_OFFSET(ZSMixerParamMIDITimeCode, m_Seconds, 43)
ZS_ASSERT_OFFSET(ZSMixerParamMIDITimeCode, m_Minutes, 45)
ZS_ASSERT_OFFSET(ZSMixerParamMIDITimeCode, m_Hours, 47)

ZS_ASSERT_SIZE(ZSMixerParamDriverConfig, 57);
ZS_ASSERT_OFFSET(ZSMixerParamDriverConfig, m_Data, 41)
ZS_ASSERT_SIZE(ZSMixerParamOffloadPipe, 49);
ZS_ASSERT_OFFSET(ZSMixerParamOffloadPipe, m_Data, 41)

}  // namespace tqMixerNS
