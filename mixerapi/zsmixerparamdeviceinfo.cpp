// Smaller device records: constructors and bounded readers.
#include "zsmixerparamdeviceinfo.h"

#include <cstring>

namespace tqMixerNS {

// Constructs the smaller device records and guards reads of their fixed arrays, so that an index
// or a count outside the array is never used as it stands.
ZSMixerParamHBFriendlyName::ZSMixerParamHBFriendlyName() : ZSMixerParam(eMixerParamType_HBFriendlyName) {}

ZSMixerParamIdentifyDevice::ZSMixerParamIdentifyDevice(int deviceKind)
    : ZSMixerParam(eMixerParamType_IdentifyDevice),
      m_DeviceKind(deviceKind)
{}

ZSMixerParamStorageDevicesList::ZSMixerParamStorageDevicesList()
    : ZSMixerParam(eMixerParamType_StorageDevicesForReflash)
{}

ZSMixerParamDeviceChannelsInfo::ZSMixerParamDeviceChannelsInfo() : ZSMixerParam(eMixerParamType_DeviceChannelsInfo) {}

ZSMixerParamDeviceChannelsInfo::~ZSMixerParamDeviceChannelsInfo() = default;

bool ZSMixerParamDeviceChannelsInfo::IsChannelGroupEnabled(uint32_t group) const
{
    // The range test must come first, as it keeps an outside group from indexing m_Channels; such
    // a group counts as disabled.
    return group < kNumChannels && m_Channels[group].m_Enabled != 0;
}

ZSDeviceOutConnEntry::ZSDeviceOutConnEntry()
{
    // Sets every byte to 0xFF, which a signed integer of any width reads as -1.
    std::memset(m_Connections, 0xFF, sizeof m_Connections);
}

ZSMixerParamDevicesOutConnUpdate::ZSMixerParamDevicesOutConnUpdate()
    : ZSMixerParam(eMixerParamType_DevicesOutConnMapReceived)
{}

// Use this as the loop bound instead of m_Count: -3 gives 0, and a count above kMaxDevices gives
// kMaxDevices.
int32_t ZSMixerParamDevicesOutConnUpdate::GetValidCount() const
{
    if (m_Count < 0)
        return 0;
    return m_Count < kMaxDevices ? m_Count : kMaxDevices;
}

ZSMixerParamDevicesPriorityInfo::ZSMixerParamDevicesPriorityInfo(int type) : ZSMixerParam(type) {}

ZSMixerParamDevicesPriorityInfo::~ZSMixerParamDevicesPriorityInfo() = default;

}  // namespace tqMixerNS
