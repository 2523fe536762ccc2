// One I/O device or host behind a mixer track, as the routing menus look it up: its identity,
// channel counts, bank place, whether this system may use it, and its channel tables.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "zsmixerparam.h"
#include "zsmixerparamdeviceinfo.h"

namespace tqMixerAppUtils {

#pragma pack(push, 1)

struct ZSInventoryDevice
{
    static const std::size_t kNumChannels = tqMixerNS::ZSMixerParamDeviceChannelsInfo::kNumChannels;

    char m_Name[65] = {};  // copied from the inventory record
    uint8_t m_Reserved1[63] = {};
    char m_MAC[18] = {};  // the device's key everywhere
    uint8_t m_Reserved2[2] = {};
    int32_t m_Kind = 0;
    int32_t m_FirstChannelCount = 0;
    int32_t m_SecondChannelCount = 0;
    int32_t m_Bank = 0;
    int32_t m_SlotIndex = 0;
    uint8_t m_Available = 0;
    // The channel tables of the engine's device-channel answer.
    uint8_t m_ChannelsHead[16] = {};
    tqMixerNS::ZSDeviceChannelEntry m_Channels[kNumChannels];
    tqMixerNS::ZSDeviceChannelEntry m_Channels2[kNumChannels];
    uint8_t m_Reserved3[3] = {};
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSInventoryDevice, 55484);
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_MAC, 128)
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_Kind, 148)
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_FirstChannelCount, 152)
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_SecondChannelCount, 156)
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_Bank, 160)
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_SlotIndex, 164)
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_Available, 168)
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_ChannelsHead, 169)
ZS_ASSERT_OFFSET(ZSInventoryDevice, m_Channels, 185)

// Track to device. Every device is entered twice, under track type 10 and 11 with its absolute
// I/O index, both keys sharing one device object. A published device never changes.
using ZTTrackToInvetoryDeviceMap = std::map<tqMixerNS::ZSTrackID, std::shared_ptr<const ZSInventoryDevice>>;

}  // namespace tqMixerAppUtils
