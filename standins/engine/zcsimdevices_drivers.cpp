// The choices of the system inventory page's device menus that the network's drivers and the
// plug-in rack keep: the I/O device the MIDI driver uses, the host that is the main DAW, each host
// driver's channel count and each I/O device's rack assignment. The network is their one home: a
// read answers it, a write changes it, the inventory shows it and the state file keeps it.
#include "zcsimdevices.h"

#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsmixerparamdawassignment.h"

using namespace tqMixerNS;

namespace {

constexpr int kDriverOutOfRange = -19;  // a count, a place or a value the device cannot take
constexpr int kDriverUnknownKey = -29;  // no such device of that kind
constexpr int kDriverNotMine = 1;       // a record the drivers do not answer

// The group road of the HD assignments says on (1) or off (0) in the value and changes routing;
// the rack road leaves the value as a new record has it.
bool IsHDGroupRoad(const ZSMixerParam& record)
{
    return record.m_Value == 0 || record.m_Value == 1;
}

}  // namespace

int ZCSimDevices::GetDriverChoiceLocked(ZSMixerParam& record)
{
    switch (record.m_Type)
    {
    case eMixerParamType_SysInvSetMIDIDeviceForDriver:
    {
        auto& r = static_cast<ZSMixerParamStr&>(record);
        r.m_Str = m_Network.m_MidiDevice.c_str();
        return 0;
    }
    case eMixerParamType_MainDAWAssignment:
    {
        // The main DAW stands where its host stands: none while the host has no place.
        auto& r = static_cast<ZSMixerParamLocalDAWAssignment&>(record);
        const ZSSimDevice* d = Find(m_Network.m_MainDaw, ZSSimDevice::eHost);
        const bool placed = d != nullptr && d->m_bAssigned && d->m_Bank >= 0 && d->m_Slot >= 0;
        r.m_DeviceID = placed ? d->m_MAC.c_str() : "";
        r.m_PositionA = placed ? d->m_Bank : -1;
        r.m_PositionB = placed ? d->m_Slot : -1;
        r.m_AssignValue = placed ? SimDevices_AssignIndex(d->m_Bank, d->m_Slot) : -1;
        return 0;
    }
    case eMixerParamType_SysInvDAWChannelCount:
    {
        auto& r = static_cast<ZSMixerParamDAWChannelCount&>(record);
        const ZSSimDevice* d = Find(SimDevices_MAC(r.m_DeviceID.c_str()), ZSSimDevice::eHost);
        if (d == nullptr)
            return kDriverUnknownKey;
        r.m_Value = SimDevices_Channels(*d, true);
        return 0;
    }
    case eMixerParamType_SysInvAssignToProxy:
    {
        auto& r = static_cast<ZSMixerParamAssignToCalvermint&>(record);
        const ZSSimDevice* d = Find(SimDevices_MAC(r.m_DeviceID.c_str()), ZSSimDevice::eIO);
        if (d == nullptr)
            return kDriverUnknownKey;
        r.m_Assign = d->m_RackAssignValue > 0 ? 1 : 0;
        r.m_NumChannels = d->m_RackAssignValue;
        return 0;
    }
    default:
        return kDriverNotMine;
    }
}

int ZCSimDevices::SetDriverChoiceLocked(ZSMixerParam& record)
{
    switch (record.m_Type)
    {
    case eMixerParamType_SysInvSetMIDIDeviceForDriver:
    {
        // An empty text takes the MIDI driver off its device.
        const std::string text = static_cast<ZSMixerParamStr&>(record).m_Str.c_str();
        const std::string mac = SimDevices_MAC(text);
        if (!text.empty() && Find(mac, ZSSimDevice::eIO) == nullptr)
            return kDriverUnknownKey;
        m_Network.m_MidiDevice = mac;
        m_Chosen.m_bMidiDevice = true;
        break;
    }
    case eMixerParamType_MainDAWAssignment:
    {
        // No place clears the main DAW; a place is the host's own (a tile the host has left is
        // refused, not taken as another place).
        auto& r = static_cast<ZSMixerParamLocalDAWAssignment&>(record);
        if (r.m_PositionA == -1 && r.m_PositionB == -1)
            m_Network.m_MainDaw.clear();
        else
        {
            const ZSSimDevice* d = Find(SimDevices_MAC(r.m_DeviceID.c_str()), ZSSimDevice::eHost);
            if (d == nullptr)
                return kDriverUnknownKey;
            if (!d->m_bAssigned || d->m_Bank != r.m_PositionA || d->m_Slot != r.m_PositionB)
                return kDriverOutOfRange;
            m_Network.m_MainDaw = d->m_MAC;
        }
        m_Chosen.m_bMainDaw = true;
        break;
    }
    case eMixerParamType_SysInvDAWChannelCount:
    {
        auto& r = static_cast<ZSMixerParamDAWChannelCount&>(record);
        ZSSimDevice* d = Find(SimDevices_MAC(r.m_DeviceID.c_str()), ZSSimDevice::eHost);
        if (d == nullptr)
            return kDriverUnknownKey;
        if (!SimDevices_WhyNotDriverChannels(r.m_Value).empty())
            return kDriverOutOfRange;
        // No DAW runs beside the simulated console: the count is taken without a restart.
        d->m_DriverChannels = r.m_Value;
        d->m_bDriverChannelsChosen = true;
        break;
    }
    case eMixerParamType_SysInvAssignToProxy:
    {
        auto& r = static_cast<ZSMixerParamAssignToCalvermint&>(record);
        ZSSimDevice* d = Find(SimDevices_MAC(r.m_DeviceID.c_str()), ZSSimDevice::eIO);
        if (d == nullptr)
            return kDriverUnknownKey;
        // The group road's routing is kept with the routing (zcsimhdassign.cpp), which also tells
        // the program of either road's record; the rack is left as it is by the group road.
        if (!IsHDGroupRoad(record))
        {
            // Only a device with a slot in the rack, with channels the rack can take.
            const int channels = r.m_Assign != 0 ? r.m_NumChannels : 0;
            if (d->m_NetworkMode == -1 || (r.m_Assign != 0 && channels == 0) ||
                !SimDevices_WhyNotRackChannels(channels).empty())
                return kDriverOutOfRange;
            d->m_RackAssignValue = channels;
            d->m_bRackChosen = true;
            SaveLocked();
        }
        NotifyInventory();
        return 0;
    }
    default:
        return kDriverNotMine;
    }
    SaveLocked();
    if (m_ParamSink)
        m_ParamSink(record);
    NotifyInventory();
    return 0;
}
