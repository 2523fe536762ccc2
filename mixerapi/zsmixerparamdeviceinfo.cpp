// Smaller device records: constructors and bounded readers.
#include "zsmixerparamdeviceinfo.h"

#include <cstring>

namespace tqMixerNS {

ZSMixerParamHBFriendlyName::ZSMixerParamHBFriendlyName() : ZSMixerParam(9016) {}

ZSMixerParamIdentifyDevice::ZSMixerParamIdentifyDevice(int deviceKind)
    : ZSMixerParam(7012), m_DeviceKind(deviceKind)
{
}

ZSMixerParamStorageDevicesList::ZSMixerParamStorageDevicesList() : ZSMixerParam(6038) {}

ZSMixerParamDeviceChannelsInfo::ZSMixerParamDeviceChannelsInfo() : ZSMixerParam(9003) {}

ZSMixerParamDeviceChannelsInfo::~ZSMixerParamDeviceChannelsInfo() = default;

bool ZSMixerParamDeviceChannelsInfo::IsChannelGroupEnabled(uint32_t group) const
{
    return group < kNumChannels && m_Channels[group].m_Enabled != 0;
}

ZSDeviceOutConnEntry::ZSDeviceOutConnEntry()
{
    std::memset(m_Connections, 0xFF, sizeof m_Connections);
}

ZSMixerParamDevicesOutConnUpdate::ZSMixerParamDevicesOutConnUpdate() : ZSMixerParam(9006) {}

int32_t ZSMixerParamDevicesOutConnUpdate::GetValidCount() const
{
    if (m_Count < 0)
        return 0;
    return m_Count < kMaxDevices ? m_Count : kMaxDevices;
}

ZSMixerParamDevicesPriorityInfo::ZSMixerParamDevicesPriorityInfo(int type) : ZSMixerParam(type) {}

ZSMixerParamDevicesPriorityInfo::~ZSMixerParamDevicesPriorityInfo() = default;

} // namespace tqMixerNS
