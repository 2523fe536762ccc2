// The console's routing commands: the apply-assignment-actions command, which carries by address a
// set of removals, stem controls and connects that the console applies before it returns, and the
// routing lock that refuses routing changes while the console is locked; and the routing a host
// driver's smaller channel count takes away.
#include <cstring>
#include <string>
#include <vector>

#include "zcsimconsole.h"
#include "zcsimdevices.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"

namespace {

constexpr int32_t kApplyCommandSize = 1101;
constexpr std::size_t kActionsAddressOffset = 1093;
constexpr int kMembers = 7;
// Positions of the two stem controls among the set's members; the others are batches.
constexpr int kOutputStemMember = 3;
constexpr int kInputStemMember = 4;

// An end on one of the host's tracks at a channel the host no longer has.
bool PastHostChannels(const ZSAssignmentEnd& end, int32_t track, int32_t channels)
{
    return (end.track == tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceInput, track) ||
            end.track == tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, track)) &&
           end.channel >= channels;
}

}  // namespace

int ZCSimConsole::SetDriverChannels(tqMixerNS::ZSMixerParam& record)
{
    const auto& r = static_cast<const tqMixerNS::ZSMixerParamDAWChannelCount&>(record);
    const std::string mac = SimDevices_MAC(r.m_DeviceID.c_str());
    // The connections the count would leave without their channel; a count the host cannot take
    // changes nothing and is refused by the network.
    std::vector<ZSDeviceChannelAssignmentPair> past;
    int track = -1;
    if (SimDevices_WhyNotDriverChannels(r.m_Value).empty() && m_Devices.HostTrack(mac, track))
        for (const ZSDeviceChannelAssignmentPair& a : m_Assignments.All())
            if (PastHostChannels(a.source, track, r.m_Value) || PastHostChannels(a.destination, track, r.m_Value))
                past.push_back(a);
    if (!past.empty() && IsRoutingLocked())
        return ZCSimAssignments::kLocked;
    int result = 0;
    m_Devices.Set(record, result);
    if (result != 0 || past.empty())
        return result;
    tqMixerNS::ZSMixerAssignmentsBatch removal(static_cast<uint32_t>(past.size()));
    for (std::size_t i = 0; i < past.size(); ++i)
        removal.m_pAssignments[i] = past[i];
    removal.m_NumAssignments = static_cast<uint32_t>(past.size());
    removal.m_bAssign = 0;
    bool changed = false;
    m_Assignments.Write(removal, changed);
    if (changed)
        EnqueueRoutingChanged();
    const std::string name = m_Devices.DeviceName(mac);
    TellUser((name.empty() ? mac : name) + "'s driver now has " + std::to_string(r.m_Value) +
             " channels each way: " + std::to_string(past.size()) +
             (past.size() == 1 ? " connection" : " connections") + " to its channels past " +
             std::to_string(r.m_Value) + (past.size() == 1 ? " was" : " were") + " removed.");
    return 0;
}

bool ZCSimConsole::IsRoutingLocked() const
{
    return m_RoutingRules.IsLocked();
}

int ZCSimConsole::ApplyAssignmentActions(tqMixerNS::ZSMixerCommand& command)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    int result = 0;
    if (command.m_Size < kApplyCommandSize)
        result = kOutOfRange;
    else if (IsRoutingLocked())
        result = ZCSimAssignments::kLocked;  // before any member: a locked set changes nothing
    if (result != 0)
    {
        command.m_Result = result;
        return 0;
    }
    uint64_t address = 0;
    std::memcpy(&address, reinterpret_cast<const char*>(&command) + kActionsAddressOffset, sizeof address);
    void* members[kMembers] = {};
    if (address != 0)
        std::memcpy(members, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), sizeof members);

    // Every member is checked before any is applied, so a malformed set changes nothing.
    for (int m = 0; m < kMembers && result == 0; ++m)
    {
        if (members[m] == nullptr)
            continue;
        if (m == kOutputStemMember || m == kInputStemMember)
        {
            const auto* control = static_cast<const tqMixerNS::ZSMixerControl*>(members[m]);
            if (control->m_Size < static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControlExt)) || !StoreTakes(*control))
                result = kOutOfRange;
        }
        else
        {
            const auto* batch = static_cast<const tqMixerNS::ZSMixerAssignmentsBatch*>(members[m]);
            if (batch->m_Size != tqMixerNS::ZSMixerAssignmentsBatch::kSize ||
                (batch->FilledCount() > 0 && batch->m_pAssignments == nullptr))
                result = kOutOfRange;
        }
    }
    bool changed = false;
    std::vector<ZCSimControlStore::ZTKey> widths;
    for (int m = 0; m < kMembers && result == 0; ++m)
    {
        if (members[m] == nullptr)
            continue;
        if (m == kOutputStemMember || m == kInputStemMember)
        {
            // A width control changes like any control the program sets: stored with its layout
            // where the mix is kept, and notified.
            const auto* control = static_cast<const tqMixerNS::ZSMixerControl*>(members[m]);
            widths.push_back(PutWidth(*control));
            EnqueueControlBytes(reinterpret_cast<const uint8_t*>(control), static_cast<std::size_t>(control->m_Size));
            changed = true;
        }
        else
        {
            bool batchChanged = false;
            m_Assignments.Write(*static_cast<const tqMixerNS::ZSMixerAssignmentsBatch*>(members[m]), batchChanged);
            changed = changed || batchChanged;
        }
    }
    command.m_Result = result;
    // An open patch grid shows the new width; its whole report carries the pairs, and the routing's
    // own report after it then has nothing to add.
    OnControlsRewritten(widths);
    if (changed)
        EnqueueRoutingChanged();
    return 0;
}
