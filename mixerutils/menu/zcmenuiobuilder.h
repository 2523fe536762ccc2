// The routing menu of one channel: where its input comes from (inputs menu) or where its outputs
// go (outputs menu). The builder reads everything from the engine while it builds, on the calling
// thread, and leaves in every chooseable item a callback that hands the item's id to the I/O menu
// handler. The objects the callbacks share reach them through shared futures that the builder
// fulfils once the whole tree exists, so no callback ever waits.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "zcassignmentutils.h"
#include "zcmenuactions.h"
#include "zcmenucommon.h"
#include "zcmenuparameters.h"
#include "zcmixermenuutils.h"
#include "zcvninventorymap.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"

namespace tqMixerMenuUtilsNS {

class ZCMixerMenuProvider;

// Questions about device output connections (the engine's devices-out connection map).
class ZCMenuIOHelper
{
public:
    explicit ZCMenuIOHelper(ZCMixerMenuProvider* provider) : m_pProvider(provider) {}

    // A new record, owned by the caller, read from the engine; result is the read's. A failed read
    // leaves the record as constructed (it lists nothing).
    tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamDevicesOutConnUpdate> GetDevicesOutConnections(int& result);
    // Sets connected when the device's output channel is listed in the map; never clears it.
    void IsDeviceOutputChannelConnected(const tqMixerAppUtils::ZSInventoryDevice& device, int channel, bool& connected);
    // The same in a map read already.
    static void IsDeviceOutputChannelConnected(const tqMixerNS::ZSMixerParamDevicesOutConnUpdate& map,
                                               const tqMixerAppUtils::ZSInventoryDevice& device, int channel,
                                               bool& connected);

private:
    ZCMixerMenuProvider* m_pProvider;  // not owned
};

}  // namespace tqMixerMenuUtilsNS

namespace tqMenuUtilsNS {

// The flags of the lock options the menus look at; the password never leaves the read.
struct ZSMenuLockState
{
    bool m_bLocked = false;
    bool m_bRoutingLocked = false;
    bool RoutingLocked() const { return m_bLocked && m_bRoutingLocked; }
};

class ZCMenuIOBuilder
{
public:
    using ZTInventoryCache = tqMixerAppUtils::ZTTrackToInvetoryDeviceMap;
    using ZTLevel = tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuLevel;
    using ZTAction = tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuAction;

    // Flags of the in-use marking: one per device channel.
    static constexpr int kMaxDeviceChannels = 256;

    ZCMenuIOBuilder(tqMixerMenuUtilsNS::ZCMixerMenuProvider* provider,
                    std::shared_ptr<tqMixerAppUtils::ZCVNInventoryMap> inventoryMap,
                    std::shared_ptr<ZCAssignmentUtils> assignmentUtils, const ZCMenuParameters& parameters);

    std::shared_ptr<ZTLevel> BuildInputsMenu();
    std::shared_ptr<ZTLevel> BuildOutputsMenu();

    // Empty on failure.
    std::shared_ptr<ZTInventoryCache> PrepareMenuData_InventoryCache();
    // The channel's inputs batch and outputs batch.
    void PrepareMenuData_Assignments(std::shared_ptr<tqMixerNS::ZSMixerAssignmentsBatch>& inputs,
                                     std::shared_ptr<tqMixerNS::ZSMixerAssignmentsBatch>& outputs);
    int GetLockOptions(ZSMenuLockState& state);
    int GetOwnershipInfo(const std::string& deviceID, tqMixerNS::ZSOwnershipInfoHB& ownership);

    const ZCMenuParameters& Parameters() const { return m_Parameters; }
    const std::shared_ptr<tqMixerMenuUtilsNS::ZCMenuIOHelper>& IOHelper() const { return m_pIOHelper; }

private:
    struct ZSBuild;

    std::shared_ptr<ZTLevel> BuildMenu(bool inputs);
    void AddCurrentAssignmentItems(ZSBuild& build, ZTLevel& root);
    void AddNoneItem(ZSBuild& build, ZTLevel& root);
    void AddWidthSubMenus(ZSBuild& build, ZTLevel& root);
    void AddDeviceSubMenu(ZSBuild& build, ZTLevel& widthLevel, int width,
                          const std::shared_ptr<const tqMixerAppUtils::ZSInventoryDevice>& device);
    void CreateChannelsSubMenu(ZSBuild& build, ZTLevel& deviceLevel, int width,
                               const tqMixerAppUtils::ZSInventoryDevice& device, const tqMixerNS::ZSTrackID& inTrack,
                               const tqMixerNS::ZSTrackID& outTrack, const std::array<bool, kMaxDeviceChannels>& inUse);
    int32_t NextID(ZSBuild& build);
    ZTAction::ZTCallback SelectionCallback(const ZSBuild& build) const;
    void StoreAction(const ZSBuild& build, int32_t id, tqMixerNS::ZSMixerBasicStruct* action);

    tqMixerMenuUtilsNS::ZCMixerMenuProvider* m_pProvider;  // not owned
    std::shared_ptr<tqMixerMenuUtilsNS::ZCMenuIOHelper> m_pIOHelper;
    std::shared_ptr<tqMixerAppUtils::ZCVNInventoryMap> m_pInventoryMap;
    std::shared_ptr<ZCAssignmentUtils> m_pAssignmentUtils;
    std::shared_ptr<ZCMenuActionsMaps> m_pActionsMaps;
    ZCMenuParameters m_Parameters;
    ZCAssignmentBatchGetter m_BatchGetter;
};

// Texts of the routing menus.
namespace IOMenuText {
// The channel-width name of a count: "" for 0, "Mono", "Stereo", "Quad", "5.0", "5.1", "7.0",
// "7.1"; "NA" for any other.
std::string WidthName(int channels);
// The range text of count channels of a device table from first (at most 255 characters).
std::string ChannelRangeText(const tqMixerNS::ZSDeviceChannelEntry* table, int first, int count);
}  // namespace IOMenuText

}  // namespace tqMenuUtilsNS
