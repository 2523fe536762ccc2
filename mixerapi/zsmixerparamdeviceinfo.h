// The smaller device records, each naming its device by MAC text where it has one: friendly
// names, identification, storage devices for a server reflash, channel information, output
// connection updates and device priorities.
#pragma once

#include "zsmixerparam.h"
#include "zsmixerparamrecorddeleter.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// 9016 HBFriendlyName (2,137 bytes).
struct ZSMixerParamHBFriendlyName : ZSMixerParam
{
    ZCFixedString<1023> m_DeviceID;      // the device's MAC text
    ZCFixedString<1023> m_FriendlyName;  // the name the user gave it

    ZSMixerParamHBFriendlyName();
};

// 7012 IdentifyDevice (1,149 bytes). m_Value carries the identify state (non-zero = identifying).
struct ZSMixerParamIdentifyDevice : ZSMixerParam
{
    ZCFixedString<1023> m_DeviceID;  // the device's MAC text
    ZCFixedString<31> m_Extra;
    int32_t m_DeviceKind;

    explicit ZSMixerParamIdentifyDevice(int deviceKind);
};

// One storage device of a DSP server (268 bytes).
struct ZSStorageDeviceEntry
{
    ZCFixedString<31> m_Name;
    ZCFixedString<31> m_Type;
    ZCFixedString<127> m_Description;
    int32_t m_Index = 0;
};

// 6038 StorageDevicesForReflash (2,165 bytes).
struct ZSMixerParamStorageDevicesList : ZSMixerParam
{
    static const uint32_t kMaxStorageDevices = 4;

    ZCFixedString<1023> m_DeviceID;  // the DSP server to reflash
    uint32_t m_Count = 0;
    ZSStorageDeviceEntry m_StorageDevices[kMaxStorageDevices];

    ZSMixerParamStorageDevicesList();

    uint32_t GetValidCount() const { return m_Count <= kMaxStorageDevices ? m_Count : kMaxStorageDevices; }
    // The firmware dialog offers a choice only between two or more devices.
    bool OffersChoice() const { return GetValidCount() >= 2; }
};

// One channel entry of a device (108 bytes).
struct ZSDeviceChannelEntry
{
    int32_t m_Value = -1;
    uint8_t m_Data[99] = {};
    uint8_t m_Enabled = 0;   // byte 103: non-zero enables the channel group it stands for
    uint8_t m_Reserved = 0;  // byte 104: the engine's
    uint8_t m_Tail[3] = {};
};

// 9003 DeviceChannelsInfo (56,417 bytes). Too large for a stack.
struct ZSMixerParamDeviceChannelsInfo : ZSMixerParam
{
    static const size_t kNumChannels = 256;

    ZCFixedString<1023> m_DeviceID;  // the device's MAC text
    int32_t m_ChannelInfo = -1;
    int32_t m_ChannelInfo2[3] = {-1, -1, -1};
    uint8_t m_ChannelsHead[16] = {};
    ZSDeviceChannelEntry m_Channels[kNumChannels];
    ZSDeviceChannelEntry m_Channels2[kNumChannels];

    ZSMixerParamDeviceChannelsInfo();
    ZSMixerParamDeviceChannelsInfo(const ZSMixerParamDeviceChannelsInfo& other) = default;
    ZSMixerParamDeviceChannelsInfo& operator=(const ZSMixerParamDeviceChannelsInfo& other) = default;

    // True when group g (of 16 channels) may be chosen: entry g of m_Channels has its flag set.
    bool IsChannelGroupEnabled(uint32_t group) const;

    ZS_HEAP_ONLY_RECORD(ZSMixerParamDeviceChannelsInfo)
};

// One device whose output connections changed (576 bytes).
struct ZSDeviceOutConnEntry
{
    ZCFixedString<31> m_DeviceID;
    uint8_t m_Connections[512];
    int32_t m_Value1 = -1;
    int32_t m_Value2 = 0;

    ZSDeviceOutConnEntry();
};

// 9006 DevicesOutConnMapReceived (9,261 bytes).
struct ZSMixerParamDevicesOutConnUpdate : ZSMixerParam
{
    static const int32_t kMaxDevices = 16;

    ZSDeviceOutConnEntry m_Devices[kMaxDevices];
    int32_t m_Count = 0;

    ZSMixerParamDevicesOutConnUpdate();

    int32_t GetValidCount() const;
};

// A priority entry of the second table (160 bytes).
struct ZSDevicePriorityEntry
{
    int64_t m_Value = -1;
    ZCFixedString<127> m_Text;
};

// 6027 DevicesPriorityInfo (20,017 bytes). Too large for a stack.
struct ZSMixerParamDevicesPriorityInfo : ZSMixerParam
{
    static const size_t kNumEntries = 64;

    int64_t m_Value = 0;
    ZCFixedString<127> m_Names[kNumEntries];
    ZSDevicePriorityEntry m_Priorities[kNumEntries];

    explicit ZSMixerParamDevicesPriorityInfo(int type = eMixerParamType_DevicesPriorityInfo);
    ZSMixerParamDevicesPriorityInfo(const ZSMixerParamDevicesPriorityInfo& other) = default;
    ZSMixerParamDevicesPriorityInfo& operator=(const ZSMixerParamDevicesPriorityInfo& other) = default;

    ZS_HEAP_ONLY_RECORD(ZSMixerParamDevicesPriorityInfo)
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamHBFriendlyName, 2137);
ZS_ASSERT_OFFSET(ZSMixerParamHBFriendlyName, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamHBFriendlyName, m_FriendlyName, 1089)

ZS_ASSERT_SIZE(ZSMixerParamIdentifyDevice, 1149);
ZS_ASSERT_OFFSET(ZSMixerParamIdentifyDevice, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamIdentifyDevice, m_Extra, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamIdentifyDevice, m_DeviceKind, 1145)

ZS_ASSERT_SIZE(ZSStorageDeviceEntry, 268);
ZS_ASSERT_OFFSET(ZSStorageDeviceEntry, m_Type, 56)
ZS_ASSERT_OFFSET(ZSStorageDeviceEntry, m_Description, 112)
ZS_ASSERT_OFFSET(ZSStorageDeviceEntry, m_Index, 264)
ZS_ASSERT_SIZE(ZSMixerParamStorageDevicesList, 2165);
ZS_ASSERT_OFFSET(ZSMixerParamStorageDevicesList, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamStorageDevicesList, m_Count, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamStorageDevicesList, m_StorageDevices, 1093)

ZS_ASSERT_SIZE(ZSDeviceChannelEntry, 108);
ZS_ASSERT_OFFSET(ZSDeviceChannelEntry, m_Enabled, 103)
ZS_ASSERT_OFFSET(ZSDeviceChannelEntry, m_Reserved, 104)
ZS_ASSERT_SIZE(ZSMixerParamDeviceChannelsInfo, 56417);
ZS_ASSERT_OFFSET(ZSMixerParamDeviceChannelsInfo, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamDeviceChannelsInfo, m_ChannelInfo, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamDeviceChannelsInfo, m_ChannelInfo2, 1093)
ZS_ASSERT_OFFSET(ZSMixerParamDeviceChannelsInfo, m_ChannelsHead, 1105)
ZS_ASSERT_OFFSET(ZSMixerParamDeviceChannelsInfo, m_Channels, 1121)
ZS_ASSERT_OFFSET(ZSMixerParamDeviceChannelsInfo, m_Channels2, 28769)

ZS_ASSERT_SIZE(ZSDeviceOutConnEntry, 576);
ZS_ASSERT_OFFSET(ZSDeviceOutConnEntry, m_Connections, 56)
ZS_ASSERT_OFFSET(ZSDeviceOutConnEntry, m_Value1, 568)
ZS_ASSERT_OFFSET(ZSDeviceOutConnEntry, m_Value2, 572)
ZS_ASSERT_SIZE(ZSMixerParamDevicesOutConnUpdate, 9261);
ZS_ASSERT_OFFSET(ZSMixerParamDevicesOutConnUpdate, m_Devices, 41)
ZS_ASSERT_OFFSET(ZSMixerParamDevicesOutConnUpdate, m_Count, 9257)

ZS_ASSERT_SIZE(ZSDevicePriorityEntry, 160);
ZS_ASSERT_OFFSET(ZSDevicePriorityEntry, m_Text, 8)
ZS_ASSERT_SIZE(ZSMixerParamDevicesPriorityInfo, 20017);
ZS_ASSERT_OFFSET(ZSMixerParamDevicesPriorityInfo, m_Value, 41)
ZS_ASSERT_OFFSET(ZSMixerParamDevicesPriorityInfo, m_Names, 49)
ZS_ASSERT_OFFSET(ZSMixerParamDevicesPriorityInfo, m_Priorities, 9777)

}  // namespace tqMixerNS
