// The console taking a device output that other strips feed: what the output-reassignment question
// names, and the move once the program accepted it.
#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zemixercontrolids.h"
#include "zsmixerassignmentsbatch.h"

namespace {

// Where a strip's output leaves it, as the routing menus connect it.
constexpr int32_t kStripOutputTap = 7;

bool FeedsOutput(const ZSDeviceChannelAssignmentPair& a, const ZSSimOutputRoute& route)
{
    return a.destination.track == tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, route.m_Device) &&
           a.destination.channel == route.m_DeviceChannel;
}

bool IsRouteSource(const ZSDeviceChannelAssignmentPair& a, const ZSSimOutputRoute& route)
{
    return a.source.track == tqMixerNS::ZSTrackID(route.m_StripType, route.m_StripIndex) &&
           a.source.channel == route.m_StripChannel;
}

}  // namespace

void ZCSimConsole::SeedOutputTakeover()
{
    m_Messages.SetOutputRouting(
        [this](const ZSSimOutputRoute& route) {
            const std::string device = m_Devices.AssignedName(route.m_Device);
            std::lock_guard<std::mutex> lock(m_Lock);
            std::vector<std::string> racks;
            for (const ZSDeviceChannelAssignmentPair& a : m_Assignments.All())
                if (FeedsOutput(a, route) && !IsRouteSource(a, route))
                    racks.push_back(m_TopBar.ChannelName(a.source.track, m_Controls) + " : " + device + " " +
                                    std::to_string(route.m_DeviceChannel + 1));
            return racks;
        },
        [this](const ZSSimOutputRoute& route) {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (IsRoutingLocked())
            {
                ZLOG(4, "simulated console: routing locked, the output stays where it is");
                return;
            }
            tqMixerNS::ZSMixerAssignmentsBatch batch(1);
            batch.m_bAssign = 1;
            batch.m_NumAssignments = 1;
            ZSDeviceChannelAssignmentPair& r = batch.m_pAssignments[0];
            r.source.track = tqMixerNS::ZSTrackID(route.m_StripType, route.m_StripIndex);
            r.source.tap = kStripOutputTap;
            r.source.bank = 0;
            r.source.channel = route.m_StripChannel;
            r.source.word7 = 0;
            r.source.word8 = 1;
            r.destination.track = tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, route.m_Device);
            r.destination.channel = route.m_DeviceChannel;
            r.state = 1;
            // A destination channel holds one source: connecting it takes the output from its holders.
            bool changed = false;
            m_Assignments.Write(batch, changed);
            if (changed)
                EnqueueRoutingChanged();
        });
}
