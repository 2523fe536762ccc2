// The HD assignment of an I/O device's channel groups: a write of 6021 with the value on connects
// the group's channels of the device's input track (type 10) to the proxy tracks (type 15) and the
// proxy tracks to the same channels of its output track (type 11), the device ends marked with
// word8 4, so the program's routing questions answer them as the device's assigned channels. The
// value off takes them away again.
#include <algorithm>

#include "zcsimconsole.h"
#include "zcsimdevices.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparamdawassignment.h"

namespace {

constexpr int32_t kDeviceEndWord8 = 4;

ZSDeviceChannelAssignmentPair ProxyAssignment(bool fromDevice, int32_t deviceTrack, int32_t channel)
{
    ZSDeviceChannelAssignmentPair p;
    ZSAssignmentEnd& device = fromDevice ? p.source : p.destination;
    ZSAssignmentEnd& proxy = fromDevice ? p.destination : p.source;
    device.track = tqMixerNS::ZSTrackID(
        fromDevice ? tqMixerNS::eTrackType_DeviceInput : tqMixerNS::eTrackType_DeviceOutput, deviceTrack);
    device.channel = channel;
    device.word8 = kDeviceEndWord8;
    proxy.track = tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_Peer, deviceTrack);
    proxy.channel = channel;
    return p;
}

}  // namespace

bool ZCSimDevices::IOTrack(const std::string& mac, int& absolute, int& hdChannels)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const ZSSimDevice* d = Find(mac, ZSSimDevice::eIO);
    if (d == nullptr || (absolute = AbsoluteTrackLocked(*d)) < 0)
        return false;
    // The HD channel count the inventory reports for the device.
    hdChannels = d->m_Inputs;
    return true;
}

int ZCSimConsole::SetHDAssignment(tqMixerNS::ZSMixerParam& record)
{
    auto& r = static_cast<tqMixerNS::ZSMixerParamAssignToCalvermint&>(record);
    // The group road changes routing: under the routing lock it is refused before the network keeps
    // anything of it.
    if ((r.m_Value == 0 || r.m_Value == 1) && IsRoutingLocked())
        return ZCSimAssignments::kLocked;
    int absolute = -1;
    int hdChannels = 0;
    const bool placed = m_Devices.IOTrack(r.m_DeviceID.c_str(), absolute, hdChannels);
    int result = 0;
    // The network answers an unknown device and keeps the rack value.
    m_Devices.Set(record, result);
    if (result != 0)
        return result;
    // The group road says on (1) or off (0) in the value; the rack road leaves the value as a new
    // record has it and changes no routing.
    if (r.m_Value == 0 || r.m_Value == 1)
    {
        const bool on = r.m_Value == 1;
        const int32_t first = r.m_AssignValue;
        const int32_t count = r.m_NumChannels;
        const bool inRange = placed && first >= 0 && first < hdChannels && count > 0;
        // A group the device does not have cannot be assigned; taking it away leaves nothing to take.
        if (on && !inRange)
            return kOutOfRange;
        const int32_t end = inRange ? std::min(hdChannels, first + std::min(count, hdChannels)) : first;
        tqMixerNS::ZSMixerAssignmentsBatch batch(static_cast<uint32_t>(2 * std::max(0, end - first)));
        uint32_t n = 0;
        for (int32_t channel = first; channel < end; ++channel)
            for (bool fromDevice : {true, false})
                batch.m_pAssignments[n++] = ProxyAssignment(fromDevice, absolute, channel);
        batch.m_NumAssignments = n;
        batch.m_bAssign = on ? 1 : 0;
        bool changed = false;
        m_Assignments.Write(batch, changed);
        if (changed)
            EnqueueRoutingChanged();
    }
    // The program learns which device's assignment changed.
    EnqueueParam(record);
    return 0;
}
