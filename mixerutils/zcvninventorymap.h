// The map from a mixer track to the I/O device behind it, rebuilt from the assigned inventory, and
// the channel names of such devices as the routing menus print them. The menus rebuild the map on
// their preparation tasks and read it from the GUI thread: ZCDeviceTrackMap holds it as an
// immutable snapshot that a rebuild replaces whole, so a reader never sees a map half built.
#pragma once

#include <memory>
#include <mutex>

#include "zsinventorydevice.h"

class ZCFixedStringBase;
class ZCMixerStructGetter;

namespace tqMixerNS {
struct ZSMixerBasicStruct;
struct ZSMixerParamIOBankConfig;
struct ZSMixerParamVeldranetInventory;
struct ZSVNDevice;
}  // namespace tqMixerNS

namespace tqMixerAppUtils {

// A device-track map that any thread may read while another rebuilds it.
class ZCDeviceTrackMap
{
public:
    ZCDeviceTrackMap();

    // The current map; it stays valid and unchanged for as long as the caller holds it.
    std::shared_ptr<const ZTTrackToInvetoryDeviceMap> Snapshot() const;
    // The device behind a track in the current map, or null.
    std::shared_ptr<const ZSInventoryDevice> Find(const tqMixerNS::ZSTrackID& track) const;
    // Replaces the current map.
    void Publish(ZTTrackToInvetoryDeviceMap map);

private:
    mutable std::mutex m_Mutex;
    std::shared_ptr<const ZTTrackToInvetoryDeviceMap> m_pMap;
};

class ZCVNInventoryMap
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    explicit ZCVNInventoryMap(ZCMixerStructGetter* getter);
    virtual ~ZCVNInventoryMap();  // 0
    virtual int Reserved1();      // 1: answers 0
    // The display name of channel index (-1 to 8) of a device: "<n> <prefix> <middle> <name>",
    // shortened to maxLength characters when it does not fit. out must hold maxLength + 3
    // characters. -1 for an index outside -1..8; 0 otherwise (nothing written for an empty name).
    virtual int GetChannelDisplayName(int index, const char* prefix, const void* unused, const char* middle,
                                      const char* channelName, char** out, ZCFixedStringBase& fullName,
                                      unsigned int maxLength, int mode);  // 2

    // Clears map and enters every assigned I/O device and host with a bank place. An error of the
    // bank-configuration read is returned with map untouched; -7 when the I/O list claims more
    // than 64 devices (map left empty); otherwise the devices' results (see CacheIODevice).
    // The map must not be read by another thread meanwhile; use the ZCDeviceTrackMap form then.
    int RebuildDeviceTrackMap(ZTTrackToInvetoryDeviceMap& map,
                              const tqMixerNS::ZSMixerParamVeldranetInventory& inventory);
    // The same, built aside and published whole (also when a device failed); untouched on a
    // bank-configuration error.
    int RebuildDeviceTrackMap(ZCDeviceTrackMap& map, const tqMixerNS::ZSMixerParamVeldranetInventory& inventory);

    // Enters one device under {10, n} and {11, n}, n its absolute I/O index. 0 for a device without
    // a bank place (bank or slot -1); -19 for a bank or slot outside the configuration's arrays;
    // -17 when the track is taken (the first device stays); else the channel-table read's result.
    int CacheIODevice(const tqMixerNS::ZSVNDevice& device, int firstCount, int secondCount, unsigned int listCount,
                      ZTTrackToInvetoryDeviceMap& map, const tqMixerNS::ZSMixerParamIOBankConfig& banks);

private:
    int Get(tqMixerNS::ZSMixerBasicStruct& record);
    // Builds the map of the inventory into built (empty); false, with the bank-configuration read's
    // error in result, when nothing was built.
    bool BuildDeviceTrackMap(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                             ZTTrackToInvetoryDeviceMap& built, int& result);
    int FillDeviceTrackMap(ZTTrackToInvetoryDeviceMap& map, const tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                           const tqMixerNS::ZSMixerParamIOBankConfig& banks);
    // Whether this system may use the device: free of other owners and sharing its I/Os.
    bool IsDeviceAvailable(const tqMixerNS::ZSVNDevice& device, unsigned int listCount);

    ZCMixerStructGetter* m_pGetter;
};

}  // namespace tqMixerAppUtils
