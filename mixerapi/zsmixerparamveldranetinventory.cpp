// Inventory records: construction by reset and device look-ups by MAC text.
#include "zsmixerparamveldranetinventory.h"

#include <cstring>

namespace tqMixerNS {

namespace {

// A list as value-initialisation and then a reset leave it: the ranges a reset leaves alone hold
// zeros rather than whatever the heap block held (the record goes to the engine and may be copied
// out). Made once; every new record copies it, instead of zeroing its 450 KB of lists and then
// writing each device's defaults over the zeros.
const ZSVNInventory& FreshList()
{
    static const ZSVNInventory* const list = [] {
        auto* fresh = new ZSVNInventory();
        fresh->Reset();
        return fresh;
    }();
    return *list;
}

}  // namespace

ZSMixerParamVeldranetInventory::ZSMixerParamVeldranetInventory(int type)
    : ZSMixerParam(type),
      m_Reserved1(),
      m_Reserved2(),
      m_Reserved3()
{
    const ZSVNInventory& fresh = FreshList();
    for (ZSVNInventory* list : {&m_IODevices, &m_Hosts, &m_Servers})
        std::memcpy(static_cast<void*>(list), &fresh, sizeof fresh);
}

ZSMixerParamVeldranetInventory::~ZSMixerParamVeldranetInventory() = default;

void ZSMixerParamVeldranetInventory::ResetList(ZSVNInventory* list)
{
    if (list != nullptr)
        list->Reset();
}

const ZSVNInventory* ZSMixerParamVeldranetInventory::GetList(int32_t kind) const
{
    switch (kind)
    {
    case ZSVNDevice::eKindIODevice:
        return &m_IODevices;
    case ZSVNDevice::eKindHost:
        return &m_Hosts;
    case ZSVNDevice::eKindDSPServer:
        return &m_Servers;
    default:
        return nullptr;
    }
}

ZSVNInventory* ZSMixerParamVeldranetInventory::GetList(int32_t kind)
{
    return const_cast<ZSVNInventory*>(static_cast<const ZSMixerParamVeldranetInventory*>(this)->GetList(kind));
}

const ZSVNDevice* ZSMixerParamVeldranetInventory::FindDeviceByMAC(const char* mac) const
{
    for (const ZSVNInventory* list : {&m_IODevices, &m_Hosts, &m_Servers})
    {
        if (const ZSVNDevice* device = list->FindDeviceByMAC(mac))
            return device;
    }
    return nullptr;
}

ZSVNDevice* ZSMixerParamVeldranetInventory::FindDeviceByMAC(const char* mac)
{
    return const_cast<ZSVNDevice*>(static_cast<const ZSMixerParamVeldranetInventory*>(this)->FindDeviceByMAC(mac));
}

const ZSVNDevice* ZSMixerParamVeldranetInventory::FindDeviceByMAC(const char* mac, int32_t kind) const
{
    const ZSVNInventory* list = GetList(kind);
    return list != nullptr ? list->FindDeviceByMAC(mac) : nullptr;
}

ZSMixerParamOfflineDevicesInfo::ZSMixerParamOfflineDevicesInfo()
    : ZSMixerParam(eMixerParamType_SysInvOfflineDevicesInfo),
      m_Devices()
{
    for (ZSVNDevice& device : m_Devices)
        device.Reset();
}

ZSMixerParamOfflineDevicesInfo::~ZSMixerParamOfflineDevicesInfo() = default;

bool ZSMixerParamOfflineDevicesInfo::HasDevice(uint32_t i) const
{
    return i < kMaxDevices && m_Devices[i].m_Model[0] != '\0';
}

}  // namespace tqMixerNS
