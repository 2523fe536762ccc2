// The device-track map: built from the assigned inventory, one device at a time, with each
// device's ownership, sharing state and channel tables asked of the engine.
#include "zcvninventorymap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "zcdeviceutils.h"
#include "zcfixedstring.h"
#include "zcmixerstructprovider.h"
#include "zemixercontrolids.h"
#include "zlog.h"
#include "zshortname.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace Field = tqMixerNS::VNDeviceField;

namespace tqMixerAppUtils {

namespace {

// Reads the bank configuration from the engine, then turns the devices and hosts of an inventory
// into shared records, each entered under an input and an output track key. Both rebuild forms run
// the same private build and differ in the hand-over: a swap into the caller's map, or a publish
// that other threads see as one step. Engine reads go through the one getter, and their codes
// travel back as results. Printing a channel's display name does not touch the map and works on
// the texts passed in.
const int32_t kInventoryInputType = 10;
const std::size_t kMaxChannelNameLength = 127;
const std::size_t kMaxLabelLength = 1023;
const int kNoInventoryGetter = -7;

// A null pointer reads as an empty text, and strnlen stops at limit when no terminator comes
// earlier.
std::string Text(const char* text, std::size_t limit)
{
    return text != nullptr ? std::string(text, strnlen(text, limit)) : std::string();
}

}  // namespace

// ---- ZCDeviceTrackMap ----

ZCDeviceTrackMap::ZCDeviceTrackMap() : m_pMap(std::make_shared<const ZTTrackToInvetoryDeviceMap>()) {}

std::shared_ptr<const ZTTrackToInvetoryDeviceMap> ZCDeviceTrackMap::Snapshot() const
{
    // The lock covers just the copy of the pointer; the map behind it is const, so the caller
    // reads it unlocked.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pMap;
}

std::shared_ptr<const ZSInventoryDevice> ZCDeviceTrackMap::Find(const tqMixerNS::ZSTrackID& track) const
{
    // The local snapshot keeps the map and the iterator valid if Publish runs meanwhile; the
    // returned device has its own share and can outlive the map.
    const std::shared_ptr<const ZTTrackToInvetoryDeviceMap> map = Snapshot();
    const auto it = map->find(track);
    return it != map->end() ? it->second : nullptr;
}

void ZCDeviceTrackMap::Publish(ZTTrackToInvetoryDeviceMap map)
{
    // Allocated before the lock is taken, and declared before it so that it is destroyed after the
    // unlock.
    auto published = std::make_shared<const ZTTrackToInvetoryDeviceMap>(std::move(map));
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_pMap.swap(published);
    // The old map goes when its last reader lets it go, outside the lock.
}

// ---- ZCVNInventoryMap ----

ZCVNInventoryMap::ZCVNInventoryMap(ZCMixerStructGetter* getter) : m_pGetter(getter) {}

ZCVNInventoryMap::~ZCVNInventoryMap() = default;

int ZCVNInventoryMap::Reserved1()
{
    return 0;
}

int ZCVNInventoryMap::Get(tqMixerNS::ZSMixerBasicStruct& record)
{
    // A refused I/O list gives -7 as well; without a getter, though, the caller's map stays as it
    // was, while a refused list empties it.
    return m_pGetter != nullptr ? m_pGetter->GetMixerStruct(&record) : kNoInventoryGetter;
}

int ZCVNInventoryMap::RebuildDeviceTrackMap(ZTTrackToInvetoryDeviceMap& map,
                                            const tqMixerNS::ZSMixerParamVeldranetInventory& inventory)
{
    ZTTrackToInvetoryDeviceMap built;
    int result = 0;
    // The swap depends on whether a map was built, not on result: a non-zero result can come with
    // a new map.
    if (BuildDeviceTrackMap(inventory, built, result))
        map.swap(built);
    return result;
}

int ZCVNInventoryMap::RebuildDeviceTrackMap(ZCDeviceTrackMap& map,
                                            const tqMixerNS::ZSMixerParamVeldranetInventory& inventory)
{
    ZTTrackToInvetoryDeviceMap built;
    int result = 0;
    if (BuildDeviceTrackMap(inventory, built, result))
        map.Publish(std::move(built));
    return result;
}

bool ZCVNInventoryMap::BuildDeviceTrackMap(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                                           ZTTrackToInvetoryDeviceMap& built, int& result)
{
    tqMixerNS::ZSMixerParamIOBankConfig banks;
    result = Get(banks);
    if (result != 0)
        return false;
    result = FillDeviceTrackMap(built, inventory, banks);
    return true;
}

int ZCVNInventoryMap::FillDeviceTrackMap(ZTTrackToInvetoryDeviceMap& map,
                                         const tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                                         const tqMixerNS::ZSMixerParamIOBankConfig& banks)
{
    const tqMixerNS::ZSVNInventory& ioDevices = inventory.m_IODevices;
    if (!ioDevices.IsCountValid())
        return -7;
    // A device's channels in the routing menus are its inputs and outputs, the counts its channel
    // tables are made of, for an I/O device as for a host. The record's other pair of counts,
    // m_HDChannels and m_RackChannels, are not its channels on the network: an I/O device of 16
    // outputs that brings 32 channels into the rack would offer runs past its last output.
    int result = 0;
    for (uint32_t i = 0; i < ioDevices.m_Count; ++i)
    {
        const tqMixerNS::ZSVNDevice& device = ioDevices.m_Devices[i];
        result = CacheIODevice(device, device.m_NumInputs, device.m_NumOutputs, ioDevices.m_Count, map, banks);
    }
    // The host list's count comes from the engine too: never past its 64 records.
    const tqMixerNS::ZSVNInventory& hosts = inventory.m_Hosts;
    for (uint32_t i = 0; i < hosts.GetValidCount(); ++i)
    {
        const tqMixerNS::ZSVNDevice& host = hosts.m_Devices[i];
        // A host that succeeds leaves an earlier code standing: hosts answering 0, -17, 0 give
        // -17.
        const int cached = CacheIODevice(host, host.m_NumInputs, host.m_NumOutputs, hosts.m_Count, map, banks);
        if (cached != 0)
            result = cached;
    }
    return result;
}

bool ZCVNInventoryMap::IsDeviceAvailable(const tqMixerNS::ZSVNDevice& device, unsigned int listCount)
{
    tqMixerNS::ZSMixerParamOwnershipInfo ownership;
    const std::string mac = Field::GetMAC(device);
    ownership.m_DeviceID.assign(mac.c_str(), mac.size());
    const int owned = Get(ownership);
    // Judged from the record as Get left it, whatever code Get answered. A device owned by another
    // host still counts as free when its owner state is a shared one.
    const bool ownerFree =
        !IsDeviceOwnedByOtherHost(ownership.m_Ownership) || HasSharedOwnerState(ownership.m_Ownership);

    // Sharing is assumed unless both reads succeed and the engine answers 0.
    bool shared = true;
    if (owned == 0 && listCount > 0)
    {
        tqMixerNS::ZSMixerParamIOSharingInfo sharing;
        PrepareSharingRequest(sharing, tqMixerNS::ZSMixerParamIOSharingInfo::eRequestIsSharing, ownership.m_Ownership);
        if (Get(sharing) == 0)
            shared = sharing.m_Value != 0;
    }
    // An offline device passes whatever its owner or sharing state; a connected one needs both
    // conditions.
    return (Field::IsConnected(device) && shared && ownerFree) || Field::IsOffline(device);
}

int ZCVNInventoryMap::CacheIODevice(const tqMixerNS::ZSVNDevice& device, int firstCount, int secondCount,
                                    unsigned int listCount, ZTTrackToInvetoryDeviceMap& map,
                                    const tqMixerNS::ZSMixerParamIOBankConfig& banks)
{
    const int32_t bank = device.m_BankIndex;
    const int32_t slot = device.m_SlotIndex;
    if (bank == -1 || slot == -1)
        return 0;
    // Both come from the engine: the bank must name one of the configuration's banks.
    if (bank < 0 || bank >= tqMixerNS::ZSMixerParamIOBankConfig::kMaxBanks || slot < 0)
    {
        ZLOG(6, "Device bank " << bank << " slot " << slot << " lies outside the I/O banks");
        return -19;
    }
    const int32_t index = static_cast<int32_t>(banks.GetAbsoluteIndex(static_cast<uint32_t>(bank), slot));
    const tqMixerNS::ZSTrackID input(kInventoryInputType, index);
    // Testing the input key is enough, because the two keys of a device are entered together
    // below.
    if (map.count(input) != 0)
    {
        ZLOG(6, "2 devices are mapped to the same track ID");
        return -17;
    }

    // The map stores the device as const, but this pointer still writes the channel tables after
    // the device is entered, so the map must not reach other readers before this call returns.
    auto made = std::make_shared<ZSInventoryDevice>();
    ZSInventoryDevice& cached = *made;
    tqMixerNS::CopyTextField(cached.m_Name, sizeof cached.m_Name, Field::GetName(device).c_str());
    tqMixerNS::CopyTextField(cached.m_MAC, sizeof cached.m_MAC, Field::GetMAC(device).c_str());
    cached.m_Kind = device.m_Kind;
    cached.m_FirstChannelCount = firstCount;
    cached.m_SecondChannelCount = secondCount;
    cached.m_Bank = bank;
    cached.m_SlotIndex = slot;
    cached.m_Available = IsDeviceAvailable(device, listCount) ? 1 : 0;

    map[input] = made;
    map[tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, index)] = made;

    auto channels = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
    channels->m_Value = device.m_Kind;
    channels->m_DeviceID.assign(cached.m_MAC);
    const int result = Get(*channels);
    // When the read fails the device stays in the map with its channel tables as constructed, and
    // the caller gets the code.
    if (result == 0)
    {
        std::memcpy(cached.m_ChannelsHead, channels->m_ChannelsHead, sizeof cached.m_ChannelsHead);
        std::memcpy(cached.m_Channels, channels->m_Channels, sizeof cached.m_Channels);
        std::memcpy(cached.m_Channels2, channels->m_Channels2, sizeof cached.m_Channels2);
    }
    return result;
}

int ZCVNInventoryMap::GetChannelDisplayName(int index, const char* prefix, const void*, const char* middle,
                                            const char* channelName, char** out, ZCFixedStringBase& fullName,
                                            unsigned int maxLength, int mode)
{
    // Adding 1 and comparing as unsigned checks both ends at once: -1 gives 0 and 8 gives 9, which
    // pass; 9 gives 10 and -2 a huge number, which do not.
    if (static_cast<unsigned int>(index + 1) > 9)
        return -1;
    std::string name = Text(channelName, kMaxChannelNameLength);
    if (name.empty())
        return 0;
    // Set before out is looked at, so a caller without a buffer still gets the unshortened name.
    fullName.assign(name.c_str(), name.size());
    if (out == nullptr || *out == nullptr)
        return 0;

    const std::string prefixText = Text(prefix, kMaxLabelLength);
    std::string middleText = Text(middle, kMaxLabelLength);
    // Mode 1 leaves the number out; otherwise index 0 with prefix "In" leads with "1 In".
    std::string lead = mode == 1 ? prefixText : std::to_string(index + 1) + " " + prefixText;
    // The caller's buffer holds maxLength + 3 characters; nothing is written past it.
    const std::size_t room = static_cast<std::size_t>(maxLength) + 3;

    // The separating spaces are not counted here; room's three extra characters absorb them. With
    // maxLength 20 the texts total at most 19, three spaces make 22, and the terminator fills the
    // 23rd place.
    if (lead.size() + middleText.size() + name.size() < maxLength)
    {
        // Mode 1 sets a final L or R apart, so "MixL" prints as "Mix L".
        const char last = name.back();
        if (mode == 1 && (last == 'L' || last == 'R'))
        {
            name.pop_back();
            std::snprintf(*out, room, "%s %s %s %c", lead.c_str(), middleText.c_str(), name.c_str(), last);
        }
        else
            std::snprintf(*out, room, "%s %s %s", lead.c_str(), middleText.c_str(), name.c_str());
        return 0;
    }

    // Signed, because the subtractions below go under zero for a small maxLength and would wrap if
    // unsigned.
    const long long max = maxLength;
    // The name gets up to 3 characters, the middle text what it needs of the remainder, the lead
    // the rest but at least 1. With maxLength 20, a name of 8 and a middle text of 7: n = 3, m =
    // 7, k = 20 - 3 - 7 - 1 = 9.
    const long long n = std::min<long long>(static_cast<long long>(name.size()), 3);
    const long long m =
        std::max<long long>(0, std::min<long long>(max - n - 2, static_cast<long long>(middleText.size())));
    long long k = max - n - m - 1;
    if (k < 2)
        k = 1;
    // The separating space is part of part2, so the last format has none between lead and part2.
    std::string part2 = " " + middleText;
    // A middle text that does not fit loses everything from its first slash: "Rack/IO" with m = 5
    // becomes " Rack". Without a slash find gives npos and the text stays whole.
    if (m < static_cast<long long>(middleText.size()))
        part2 = part2.substr(0, part2.find('/'));
    tqTarnoV12_3_0_112::FormatShortName(static_cast<std::size_t>(k), lead);
    tqTarnoV12_3_0_112::FormatShortName(static_cast<std::size_t>(m), part2);
    tqTarnoV12_3_0_112::FormatShortName(static_cast<std::size_t>(n), name);
    std::snprintf(*out, room, "%s%s %s", lead.c_str(), part2.c_str(), name.c_str());
    return 0;
}

}  // namespace tqMixerAppUtils
