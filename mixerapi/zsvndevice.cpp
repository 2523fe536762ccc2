// Reset values and MAC look-ups of the network device records.
#include "zsvndevice.h"

#include <cstring>

namespace tqMixerNS {

void ZSVNDevice::Reset()
{
    m_Kind = eKindEmpty;
    m_SlotIndex = -1;
    m_BankIndex = -1;
    m_DeviceRef = -1;
    std::memset(m_Name, 0, sizeof m_Name);
    std::memset(m_Vendor, 0, sizeof m_Vendor);
    std::memset(m_Model, 0, sizeof m_Model);
    std::memset(m_MAC, 0, sizeof m_MAC);
    std::memset(m_Info1, 0, sizeof m_Info1);
    std::memset(m_Info2, 0, sizeof m_Info2);
    m_FWUpdatable = 0;
    m_State = 0;
    m_State2 = -1;
    m_State3 = 0;
    m_DeviceValue = 0;
    m_State4 = 0;
    std::memset(m_Info3, 0, sizeof m_Info3);
    m_TileState = 0;
    std::memset(m_TileFlags, 0, sizeof m_TileFlags);
    std::memset(m_Text1, 0, sizeof m_Text1);
    std::memset(m_Text2, 0, sizeof m_Text2);
    std::memset(m_FirmwareVersion, 0, sizeof m_FirmwareVersion);
    m_Channels0 = -1;
    m_NumInputs = -1;
    m_NumOutputs = -1;
    m_Channels3 = -1;
    m_Value2 = -1;
    m_Value3 = 0;
    m_Flag = 0;
    std::memset(m_BootVersion, 0, sizeof m_BootVersion);
    m_HDChannels = -1;
    m_RackChannels = -1;
    std::memset(m_Text3, 0, sizeof m_Text3);
    m_Flag2 = 0;
}

bool ZSVNDevice::HasMAC(const char* mac) const
{
    if (mac == nullptr || mac[0] == '\0')
        return false;
    // The engine's text may fill all 18 bytes without a NUL, so the comparison stays within them;
    // a shorter key matches only when the stored text ends where the key does.
    if (std::strlen(mac) > kMACSize)
        return false;
    return std::strncmp(m_MAC, mac, kMACSize) == 0;
}

void ZSVNInventory::Reset()
{
    m_Count = 0;
    for (ZSVNDevice& device : m_Devices)
        device.Reset();
}

int ZSVNInventory::FindDeviceIndexByMAC(const char* mac) const
{
    const uint32_t count = GetValidCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (m_Devices[i].HasMAC(mac))
            return static_cast<int>(i);
    }
    return -1;
}

const ZSVNDevice* ZSVNInventory::FindDeviceByMAC(const char* mac) const
{
    const int index = FindDeviceIndexByMAC(mac);
    return index < 0 ? nullptr : &m_Devices[index];
}

ZSVNDevice* ZSVNInventory::FindDeviceByMAC(const char* mac)
{
    const int index = FindDeviceIndexByMAC(mac);
    return index < 0 ? nullptr : &m_Devices[index];
}

}  // namespace tqMixerNS
