// A console set up for the routing menus, over the engine link of the simulated console loaded in
// this process: I/O devices with their channel tables, ownership and out-connection entries, strips
// with widths, stems and names, the lock options; and the menu owner's provider, which records the
// takeover questions and answers them as told. Used by the menus' tests and their benchmark.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "zcmixermenuprovider.h"
#include "zcrx_app.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"

namespace iomenutest {

// ZSDeviceSpec uses this as its default owner and SetOwnership writes it as the local host, so a
// spec left at its defaults produces a record whose primary owner and local host are the same
// text.
constexpr const char* kThisHost = "host-foh";

// Counts every engine read the menus make.
class ZCLinkProvider : public tqMixerMenuUtilsNS::ZCMixerMenuProvider
{
public:
    // The link is kept as a plain pointer and is not released here, so it must outlive the
    // provider.
    explicit ZCLinkProvider(ZCRx_App* link) : m_pLink(link) {}
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        // Counted before the call is forwarded, so a read that fails counts too; writes are not
        // counted.
        ++m_Reads;
        return m_pLink->GetMixerStruct(record);
    }
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override { return m_pLink->SetMixerStruct(record); }
    bool ConfirmOutputsTakeover(const std::vector<std::string>& lines) override
    {
        // The lines are copied, so a test can inspect them after the caller's vector is gone.
        m_Questions.push_back(lines);
        return m_bTakeOutputs;
    }

    ZCRx_App* m_pLink;
    // Nothing here sets this back to zero, so the cost of one step is the difference between two
    // readings. ZCIOMenuConsole::Width adds one per call; ZCIOMenuConsole::Read goes straight to
    // the link and adds none.
    long long m_Reads = 0;
    bool m_bTakeOutputs = true;
    // One inner vector per question, in the order asked; an empty list means the menus did not
    // ask.
    std::vector<std::vector<std::string>> m_Questions;
};

// One device as a test describes it. The MAC is the key that ties together the inventory entry,
// the ownership record and the channel record, so it should differ between devices in one list.
struct ZSDeviceSpec
{
    std::string m_Name;
    std::string m_MAC;
    int m_Inputs = 8;
    int m_Outputs = 8;
    std::string m_Owner = kThisHost;  // the holding host
    int m_OwnerState = 2;
};

// Each setter fills one or more engine records, sends them through m_Provider and returns the
// engine's result, 0 meaning success. The object itself holds nothing but the provider: what was
// set lives behind the link, so two of these over one link work on the same console.
class ZCIOMenuConsole
{
public:
    explicit ZCIOMenuConsole(ZCRx_App* link) : m_Provider(link) {}

    // Enters the devices in slots 0, 1, ... of bank 0 (track index = slot); 0 or the first failed set.
    int SetDevices(const std::vector<ZSDeviceSpec>& devices)
    {
        // A device's slot is its position in the list, so a list of up to 64 devices fits the
        // single bank: the first gets slot 0, the 64th gets slot 63.
        tqMixerNS::ZSMixerParamIOBankConfig banks;
        banks.m_NumBanks = 1;
        banks.m_BankSizes[0] = 64;
        int result = m_Provider.SetMixerStruct(&banks);
        auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(9001);
        // The loop ends at the first failing set, and that result also holds back the inventory
        // below. Ownership and channel records already sent for earlier devices stay in place.
        for (std::size_t i = 0; i < devices.size() && result == 0; ++i)
        {
            const ZSDeviceSpec& spec = devices[i];
            tqMixerNS::ZSVNDevice& d = inventory->m_IODevices.m_Devices[i];
            d.m_Kind = 0;
            d.m_BankIndex = 0;
            d.m_SlotIndex = static_cast<int32_t>(i);
            // Copying one byte less than the field leaves its last byte as the new record had it,
            // so a text that fills the field relies on that byte being zero. The MAC below is
            // copied the same way.
            std::strncpy(d.m_Name, spec.m_Name.c_str(), sizeof d.m_Name - 1);
            std::strncpy(d.m_MAC, spec.m_MAC.c_str(), sizeof d.m_MAC - 1);
            d.m_NumInputs = spec.m_Inputs;
            d.m_NumOutputs = spec.m_Outputs;
            result = SetOwnership(spec.m_MAC, spec.m_Owner, spec.m_OwnerState);
            if (result == 0)
                result = SetChannels(spec);
        }
        inventory->m_IODevices.m_Count = static_cast<uint32_t>(devices.size());
        // The inventory goes last, once every listed device has its ownership and channel names in
        // the console.
        return result != 0 ? result : m_Provider.SetMixerStruct(inventory.get());
    }

    int SetOwnership(const std::string& mac, const std::string& owner, int state)
    {
        // Can also be called alone after SetDevices to move a device to another holder. The local
        // host stays kThisHost, so any other owner text gives a record in which the two differ.
        tqMixerNS::ZSMixerParamOwnershipInfo ownership;
        ownership.m_DeviceID.assign(mac.c_str(), mac.size());
        ownership.m_Ownership.m_PrimaryOwner = owner.c_str();
        ownership.m_Ownership.m_PrimaryState = state;
        ownership.m_Ownership.m_LocalHost = kThisHost;
        return m_Provider.SetMixerStruct(&ownership);
    }

    // Channel n of each side reads "<name> In|Out <n+1>", present.
    int SetChannels(const ZSDeviceSpec& spec)
    {
        auto channels = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
        channels->m_DeviceID.assign(spec.m_MAC.c_str(), spec.m_MAC.size());
        for (int side = 0; side < 2; ++side)
        {
            // The first table takes the inputs and the second the outputs, each numbered from 0.
            tqMixerNS::ZSDeviceChannelEntry* table = side == 0 ? channels->m_Channels : channels->m_Channels2;
            const int count = side == 0 ? spec.m_Inputs : spec.m_Outputs;
            // At most 256 entries are filled. A spec with 300 inputs gets names "1" to "256" here,
            // while the inventory still reports 300. For a device "Stage", input entry 3 becomes
            // id 3 with the texts "Stage", "In" and "4".
            for (int c = 0; c < count && c < 256; ++c)
                SetEntry(table[c], c, spec.m_Name, side == 0 ? "In" : "Out", std::to_string(c + 1));
        }
        return m_Provider.SetMixerStruct(channels.get());
    }

    // The data block carries three texts at fixed offsets: the first from byte 0, the second from
    // byte 25, the third from byte 50. The first two have 24 characters plus a zero each; the
    // third takes up to 48 characters.
    static void SetEntry(tqMixerNS::ZSDeviceChannelEntry& entry, int id, const std::string& first,
                         const std::string& second, const std::string& name)
    {
        entry.m_Value = id;
        // strncpy adds no zero when the text fills its count, so bytes 24 and 49 must already be
        // zero to keep the first two texts apart.
        std::memset(entry.m_Data, 0, sizeof entry.m_Data);
        std::strncpy(reinterpret_cast<char*>(entry.m_Data), first.c_str(), 24);
        std::strncpy(reinterpret_cast<char*>(entry.m_Data) + 25, second.c_str(), 24);
        std::strncpy(reinterpret_cast<char*>(entry.m_Data) + 50, name.c_str(), 48);
        entry.m_Enabled = 1;
    }

    // A strip's widths, stems, banks (0) and name.
    int SetStrip(const tqMixerNS::ZSTrackID& strip, int inputs, int inStem, int outputs, int outStem,
                 const std::string& name = std::string())
    {
        // The steps run in order and each is skipped once one has failed; the settings made before
        // the failure remain.
        int result = SetWidth(strip, true, inputs, inStem);
        if (result == 0)
            result = SetWidth(strip, false, outputs, outStem);
        if (result == 0)
            result = SetValue(strip, 0, 5, 0.0);  // input bank
        if (result == 0)
            result = SetValue(strip, 7, 20, 0.0);  // output bank
        // An empty name sends nothing, so a strip that already has a name keeps it.
        if (result == 0 && !name.empty())
        {
            tqMixerNS::ZSMixerControl control(460, 0);
            Address(control, strip, 8, -1);
            std::strncpy(control.m_Text, name.c_str(), sizeof control.m_Text - 1);
            result = m_Provider.SetMixerStruct(&control);
        }
        return result;
    }

    // Input width is addressed as section 0, number 8, and output width as section 7, number 0.
    // The channel count travels as the value and the stem in m_ExtB, and Width reads both back
    // from the same places, so the two methods must change together.
    int SetWidth(const tqMixerNS::ZSTrackID& strip, bool input, int channels, int stem)
    {
        tqMixerNS::ZSMixerControlExt control(2);
        Address(control, strip, input ? 0 : 7, input ? 8 : 0);
        control.m_Value = channels;
        control.m_ExtA = input ? 1 : 0;
        control.m_ExtB = stem;
        return m_Provider.SetMixerStruct(&control);
    }

    // Reads back a strip's width and stem.
    std::pair<int, int> Width(const tqMixerNS::ZSTrackID& strip, bool input)
    {
        tqMixerNS::ZSMixerControlExt control(2);
        Address(control, strip, input ? 0 : 7, input ? 8 : 0);
        // This read goes through the provider, so it raises m_Reads by one; take that into account
        // when counting the menus' reads around it.
        m_Provider.GetMixerStruct(&control);
        return {static_cast<int>(control.m_Value), control.m_ExtB};
    }

    int SetLock(bool locked, bool routing)
    {
        // The console takes options only while unlocked, and locks on request.
        tqMixerNS::ZSMixerParamStr request(tqMixerNS::eMixerParamType_MixerLockStatus);
        request.m_Value = 0;
        tqMixerNS::ZSMixerParamLockOptions options;
        options.m_LockRouting = routing ? 1 : 0;
        // Three sets in a fixed order: unlock, options, then the wanted state. SetLock(true,
        // false) sends 0, then options with m_LockRouting 0, then 1. Sending the options first
        // would have them arrive while a lock from an earlier call may still hold.
        int result = m_Provider.SetMixerStruct(&request);
        result = result != 0 ? result : m_Provider.SetMixerStruct(&options);
        // The same request record is reused, so its value may change only after the unlocking set
        // has been sent.
        request.m_Value = locked ? 1 : 0;
        return result != 0 ? result : m_Provider.SetMixerStruct(&request);
    }

    // Lists device output channels as connected elsewhere (one entry per device).
    int SetOutConnections(const std::vector<std::pair<std::string, std::vector<int>>>& devices)
    {
        auto map = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDevicesOutConnUpdate>();
        for (std::size_t e = 0; e < devices.size(); ++e)
        {
            // Entries are filled by position, so the caller keeps the number of devices, and the
            // number of channels for each, within the record's arrays.
            tqMixerNS::ZSDeviceOutConnEntry& entry = map->m_Devices[e];
            entry.m_DeviceID = devices[e].first.c_str();
            entry.m_Value1 = 0;  // the device's sub-device index
            entry.m_Value2 = static_cast<int32_t>(devices[e].second.size());
            if (!devices[e].second.empty())  // an empty vector's data() may be null
                std::memcpy(entry.m_Connections, devices[e].second.data(), devices[e].second.size() * sizeof(int32_t));
        }
        map->m_Count = static_cast<int32_t>(devices.size());
        return m_Provider.SetMixerStruct(map.get());
    }

    // Connects count channels of one track to another (plain records as the menus write them).
    int ConnectInputs(const tqMixerNS::ZSTrackID& device, int first, const tqMixerNS::ZSTrackID& strip, int count)
    {
        // Channels are paired one to one from strip channel 0 upwards: first 4 and count 2 connect
        // device channel 4 to strip channel 0 and 5 to 1. The count must not be negative, since it
        // is cast to an unsigned size.
        tqMixerNS::ZSMixerAssignmentsBatch batch(static_cast<uint32_t>(count));
        batch.m_bAssign = 1;
        batch.m_NumAssignments = static_cast<uint32_t>(count);
        for (int i = 0; i < count; ++i)
        {
            ZSDeviceChannelAssignmentPair& p = batch.m_pAssignments[i];
            p.source.track = device;
            p.source.channel = first + i;
            p.destination.track = strip;
            // Bank 0 matches the input bank that SetStrip selects.
            p.destination.bank = 0;
            p.destination.channel = i;
            p.destination.word8 = 0;
            p.state = 1;
            p.tail3 = 1;
        }
        return m_Provider.SetMixerStruct(&batch);
    }

    int ConnectOutputs(const tqMixerNS::ZSTrackID& strip, const tqMixerNS::ZSTrackID& device, int first, int count)
    {
        // The mirror of ConnectInputs: strip channel i feeds device channel first + i, so first 2
        // and count 2 give 0 to 2 and 1 to 3. Here the bank belongs to the source end, since the
        // strip is the source.
        tqMixerNS::ZSMixerAssignmentsBatch batch(static_cast<uint32_t>(count));
        batch.m_bAssign = 1;
        batch.m_NumAssignments = static_cast<uint32_t>(count);
        for (int i = 0; i < count; ++i)
        {
            ZSDeviceChannelAssignmentPair& p = batch.m_pAssignments[i];
            p.source.track = strip;
            p.source.tap = 7;
            p.source.bank = 0;
            p.source.channel = i;
            p.source.word7 = 0;
            p.source.word8 = 1;
            p.destination.track = device;
            p.destination.channel = first + i;
            p.destination.word8 = 0;
            p.state = 1;
            p.tail3 = 1;
        }
        return m_Provider.SetMixerStruct(&batch);
    }

    // (source track type, index, channel) -> (destination type, index, channel) of every assignment
    // matching the query, as text lines "10.1.4>0.2.0", in the console's order.
    std::vector<std::string> Read(const tqMixerNS::ZSAssignmentsQuery& query)
    {
        // Two passes: a batch without records learns how many assignments match, then Init makes
        // room for that number and the second read fills them in.
        tqMixerNS::ZSMixerAssignmentsBatch batch(0);
        batch.SetQuery(query);
        // Read straight from the link, so a test's own checks do not disturb m_Reads.
        m_Provider.m_pLink->GetMixerStruct(&batch);
        batch.Init(batch.m_NumAssignments);
        // Set again after Init, so the second read does not depend on what Init leaves of the
        // query.
        batch.SetQuery(query);
        m_Provider.m_pLink->GetMixerStruct(&batch);
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < batch.FilledCount(); ++i)
        {
            const ZSDeviceChannelAssignmentPair& p = batch.m_pAssignments[i];
            lines.push_back(End(p.source) + ">" + End(p.destination));
        }
        return lines;
    }
    // Only the destination track is narrowed; the rest of the query keeps its defaults. OutputsOf
    // does the same with the source track.
    std::vector<std::string> InputsOf(const tqMixerNS::ZSTrackID& strip)
    {
        tqMixerNS::ZSAssignmentsQuery query;
        query.destination.track = strip;
        return Read(query);
    }
    std::vector<std::string> OutputsOf(const tqMixerNS::ZSTrackID& strip)
    {
        tqMixerNS::ZSAssignmentsQuery query;
        query.source.track = strip;
        return Read(query);
    }

    // Public so that a test can hand it to the menus, preset m_bTakeOutputs and read the counter
    // and the questions.
    ZCLinkProvider m_Provider;

private:
    // Track type 10, index 1, channel 4 gives "10.1.4". Bank and tap are left out, so two
    // assignments that differ only in those read the same.
    static std::string End(const ZSAssignmentEnd& end)
    {
        return std::to_string(end.track.m_TrackType) + "." + std::to_string(end.track.m_Index) + "." +
               std::to_string(end.channel);
    }
    // Element and sub-element are fixed at -1, so section and number alone tell apart the controls
    // of one strip used here.
    static void Address(tqMixerNS::ZSMixerControl& control, const tqMixerNS::ZSTrackID& strip, int section, int number)
    {
        control.SetTrackID(strip);
        control.m_ControlRef.m_Section = section;
        control.m_ControlRef.m_Element = -1;
        control.m_ControlRef.m_SubElement = -1;
        control.m_ControlRef.m_Param = number;
    }
    int SetValue(const tqMixerNS::ZSTrackID& strip, int section, int number, double value)
    {
        tqMixerNS::ZSMixerControl control(460, 0);
        Address(control, strip, section, number);
        control.m_Value = value;
        return m_Provider.SetMixerStruct(&control);
    }
};

}  // namespace iomenutest
