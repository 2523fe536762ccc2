// The network's clock master and device ownership: the devices that can clock the system (the
// connected I/O devices), the one that does, a system's clock master by its id, the other systems
// that use a device, this host's requests for shared or exclusive use, and whether a device's
// preamps are shared with the systems that share it.
#include "zcsimdevices.h"

#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamsoemaster.h"

using namespace tqMixerNS;

namespace {

constexpr int kOwnershipNotReady = -7;     // the owner keeps the device
constexpr int kOwnershipOutOfRange = -19;  // not a candidate, not a mode
constexpr int kOwnershipUnknownKey = -29;  // unknown MAC or system
constexpr int kOwnershipNotMine = 1;       // a write the network does not take

// Owner states of this host's requests: shared use, exclusive use.
constexpr int kStateShared = 2;
constexpr int kStateExclusive = 3;

}  // namespace

void ZCSimDevices::SeedClockMaster()
{
    if (!m_Network.m_ClockMaster.empty())
        return;
    for (const ZSSimDevice& d : m_Network.m_Devices)
        if (d.m_Kind == ZSSimDevice::eIO && d.m_bAssigned && d.m_Owner == m_ThisHost)
        {
            m_Network.m_ClockMaster = d.m_MAC;
            return;
        }
}

int ZCSimDevices::SystemClockMaster(ZSMixerParamIOSharingInfo& record) const
{
    // Every system of the simulated network runs on this system's clock master.
    if (record.m_HostID.empty())
        return kOwnershipUnknownKey;
    record.m_SharingStatus = m_Network.m_ClockMaster.c_str();
    return 0;
}

int ZCSimDevices::GetOwnershipLocked(ZSMixerParam& record)
{
    switch (record.m_Type)
    {
    case eMixerParamType_AllVaildSOEMasters:
    {
        auto& r = static_cast<ZSMixerParamAllVaildSOEMasters&>(record);
        r.m_Count = 0;
        for (const ZSSimDevice& d : m_Network.m_Devices)
        {
            if (d.m_Kind != ZSSimDevice::eIO || !d.m_bConnected ||
                r.m_Count >= ZSMixerParamAllVaildSOEMasters::kMaxMasters)
                continue;
            ZSSOEMasterEntry& entry = r.m_Masters[r.m_Count++];
            entry.m_DeviceID = d.m_MAC.c_str();
            entry.m_DeviceName = d.m_Name.c_str();
        }
        return 0;
    }
    case eMixerParamType_SysInvClockSourceDevice:
        static_cast<ZSMixerParamSOEMaster&>(record).m_DeviceID = m_Network.m_ClockMaster.c_str();
        return 0;
    case eMixerParamType_ListOfDeviceUsers:
    {
        // The other systems that use the device: its secondary user, when that is not this host.
        auto& r = static_cast<ZSMixerParamStr&>(record);
        const ZSSimDevice* d = Find(r.m_Str.c_str());
        if (d == nullptr)
            return kOwnershipUnknownKey;
        r.m_Str = d->m_Secondary != m_ThisHost ? d->m_Secondary.c_str() : "";
        return 0;
    }
    case eMixerParamType_SharePreamp:
    {
        // Bit 0 of the first extra word would say the device cannot share its preamps: every
        // device of the network can.
        auto& r = static_cast<ZSMixerParamStr&>(record);
        const ZSSimDevice* d = Find(r.m_Str.c_str(), ZSSimDevice::eIO);
        if (d == nullptr)
            return kOwnershipUnknownKey;
        r.m_Value = d->m_bPreampShared ? 1 : 0;
        r.m_Extra1 = 0;
        return 0;
    }
    default:
        return kOwnershipUnknownKey;
    }
}

int ZCSimDevices::SetOwnershipLocked(ZSMixerParam& record)
{
    switch (record.m_Type)
    {
    case eMixerParamType_SysInvClockSourceDevice:
    {
        const std::string mac = static_cast<ZSMixerParamSOEMaster&>(record).m_DeviceID.c_str();
        const ZSSimDevice* d = Find(mac, ZSSimDevice::eIO);
        if (d == nullptr || !d->m_bConnected)
            return kOwnershipOutOfRange;
        m_Network.m_ClockMaster = mac;
        m_Chosen.m_bClockMaster = true;
        SaveLocked();
        NotifyInventory();
        return 0;
    }
    case eMixerParamType_SharePreamp:
    {
        auto& r = static_cast<ZSMixerParamStr&>(record);
        ZSSimDevice* d = Find(r.m_Str.c_str(), ZSSimDevice::eIO);
        if (d == nullptr)
            return kOwnershipUnknownKey;
        if (r.m_Value != 0 && r.m_Value != 1)
            return kOwnershipOutOfRange;
        d->m_bPreampShared = r.m_Value == 1;
        if (m_ParamSink)
            m_ParamSink(record);
        return 0;
    }
    case eMixerParamType_RequestedOwnership:
    {
        auto& r = static_cast<ZSMixerParamRequestedOwnership&>(record);
        ZSSimDevice* d = Find(r.m_DeviceID.c_str());
        if (d == nullptr)
            return kOwnershipUnknownKey;
        if (r.m_RequestType != kStateShared && r.m_RequestType != kStateExclusive)
            return kOwnershipOutOfRange;
        // Another system's device stays with it unless the request takes it over.
        if (!d->m_Owner.empty() && d->m_Owner != m_ThisHost && r.m_Exclusive == 0)
            return kOwnershipNotReady;
        d->m_Owner = m_ThisHost;
        d->m_OwnerState = r.m_RequestType == kStateShared ? kStateShared : kStateExclusive;
        if (m_ParamSink)
        {
            ZSMixerParamOwnershipInfo changed;
            changed.m_DeviceID = d->m_MAC.c_str();
            m_ParamSink(changed);
        }
        NotifyInventory();
        return 0;
    }
    default:
        return kOwnershipNotMine;
    }
}

bool ZCSimDevices::DeviceOwnership(const std::string& mac, std::string& owner, int& state)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const ZSSimDevice* d = Find(mac);
    if (d == nullptr)
        return false;
    owner = d->m_Owner;
    state = d->m_OwnerState;
    return true;
}

std::string ZCSimDevices::ClockMaster()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Network.m_ClockMaster;
}
