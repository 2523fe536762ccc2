// The audio network's inventory as one record: I/O devices, hosts and DSP servers in three device
// lists, read in full or as the devices assigned to this system; and the offline-device record.
// Both are far too large for a stack: they are built with new and held by owning pointers.
#pragma once

#include "zsmixerparam.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsvndevice.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// 9000 FullInventory and 9001 AssignedInventory (462,983 bytes).
struct ZSMixerParamVeldranetInventory : ZSMixerParam
{
    ZSVNInventory m_IODevices;  // kind 0
    ZSVNInventory m_Hosts;      // kind 1
    ZSVNInventory m_Servers;    // kind 3
    uint8_t m_Reserved1[8];
    uint8_t m_Reserved2[8];
    uint8_t m_Reserved3[2];

    // Every list empty and every device reset; the engine's scratch ranges start zeroed.
    explicit ZSMixerParamVeldranetInventory(int type);
    ZSMixerParamVeldranetInventory(const ZSMixerParamVeldranetInventory& other) = default;
    ZSMixerParamVeldranetInventory& operator=(const ZSMixerParamVeldranetInventory& other) = default;

    // Resets one device list: count 0, every device record reset.
    static void ResetList(ZSVNInventory* list);

    // The list that holds devices of a kind (0, 1 or 3), or null for any other kind.
    const ZSVNInventory* GetList(int32_t kind) const;
    ZSVNInventory* GetList(int32_t kind);

    // The valid device with this MAC text in any of the three lists, or null.
    const ZSVNDevice* FindDeviceByMAC(const char* mac) const;
    ZSVNDevice* FindDeviceByMAC(const char* mac);

    // The same, within the list of one kind.
    const ZSVNDevice* FindDeviceByMAC(const char* mac, int32_t kind) const;

    ZS_HEAP_ONLY_RECORD(ZSMixerParamVeldranetInventory)
};

// 6029 SysInvOfflineDevicesInfo (154,345 bytes): 64 device records with no count; a record whose
// model text is empty is not a device.
struct ZSMixerParamOfflineDevicesInfo : ZSMixerParam
{
    static const uint32_t kMaxDevices = ZSVNInventory::kMaxDevices;

    ZSVNDevice m_Devices[kMaxDevices];

    ZSMixerParamOfflineDevicesInfo();
    ZSMixerParamOfflineDevicesInfo(const ZSMixerParamOfflineDevicesInfo& other) = default;
    ZSMixerParamOfflineDevicesInfo& operator=(const ZSMixerParamOfflineDevicesInfo& other) = default;

    // True when device i names an offline device (its model text is not empty).
    bool HasDevice(uint32_t i) const;

    ZS_HEAP_ONLY_RECORD(ZSMixerParamOfflineDevicesInfo)
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamVeldranetInventory, 462983);
ZS_ASSERT_OFFSET(ZSMixerParamVeldranetInventory, m_IODevices, 41)
ZS_ASSERT_OFFSET(ZSMixerParamVeldranetInventory, m_Hosts, 154349)
ZS_ASSERT_OFFSET(ZSMixerParamVeldranetInventory, m_Servers, 308657)
ZS_ASSERT_OFFSET(ZSMixerParamVeldranetInventory, m_Reserved1, 462965)
ZS_ASSERT_OFFSET(ZSMixerParamVeldranetInventory, m_Reserved2, 462973)
ZS_ASSERT_OFFSET(ZSMixerParamVeldranetInventory, m_Reserved3, 462981)

ZS_ASSERT_SIZE(ZSMixerParamOfflineDevicesInfo, 154345);
ZS_ASSERT_OFFSET(ZSMixerParamOfflineDevicesInfo, m_Devices, 41)

}  // namespace tqMixerNS
