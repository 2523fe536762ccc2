// The routing menus' builder and menu tree.
#include "zcmenuiobuilder.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcdeviceownership.h"
#include "zcmenuiohandler.h"
#include "zcmixermenuprovider.h"
#include "zemixercontrolids.h"
#include "zsmixercommand.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsstemformats.h"
#include "zutf8cut.h"

using tqMixerAppUtils::ZSInventoryDevice;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuAction;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuLevel;
using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSTrackID;

namespace tqMixerMenuUtilsNS {

// The record is returned whatever the outcome, and `result` tells whether the read worked; without
// a provider it is -7.
tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamDevicesOutConnUpdate>
ZCMenuIOHelper::GetDevicesOutConnections(int& result)
{
    auto record = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDevicesOutConnUpdate>();
    result = m_pProvider != nullptr ? m_pProvider->GetMixerStruct(record.get()) : -7;
    return record;
}

// Reads the connections anew on each call. A caller asking about many channels should read the
// record once and use the other overload, as CreateChannelsSubMenu does.
void ZCMenuIOHelper::IsDeviceOutputChannelConnected(const ZSInventoryDevice& device, int channel, bool& connected)
{
    int result = 0;
    const auto map = GetDevicesOutConnections(result);
    IsDeviceOutputChannelConnected(*map, device, channel, connected);
}

// Sets `connected` to true on a match and never clears it, so the caller must start it at false.
void ZCMenuIOHelper::IsDeviceOutputChannelConnected(const tqMixerNS::ZSMixerParamDevicesOutConnUpdate& map,
                                                    const ZSInventoryDevice& device, int channel, bool& connected)
{
    // Entries and listed channels are bounded by the record's arrays whatever the counts say.
    const int32_t entries = map.GetValidCount();
    for (int32_t e = 0; e < entries; ++e)
    {
        const tqMixerNS::ZSDeviceOutConnEntry& entry = map.m_Devices[e];
        // A negative count becomes 0 and one above 128 becomes 128, so the loop below stays inside
        // the list.
        const int32_t listed = entry.m_Value2 < 0 ? 0 : std::min<int32_t>(entry.m_Value2, 128);
        // An entry belongs to the device when both the ID and the kind agree. The scan goes on
        // after a match, so several entries for one device are all considered.
        if (listed == 0 || std::strncmp(entry.m_DeviceID.c_str(), device.m_MAC, sizeof device.m_MAC) != 0 ||
            entry.m_Value1 != device.m_Kind)
            continue;
        for (int32_t i = 0; i < listed; ++i)
        {
            int32_t listedChannel = 0;
            // The list is addressed as bytes, four per channel number, so each number is copied
            // out rather than read through a cast pointer.
            std::memcpy(&listedChannel, entry.m_Connections + i * sizeof(int32_t), sizeof listedChannel);
            if (listedChannel == channel)
                connected = true;
        }
    }
}

}  // namespace tqMixerMenuUtilsNS

namespace tqMenuUtilsNS {

namespace IOMenuText {

// Widths without a name of their own, such as 3, give "NA", while 0 gives an empty text.
std::string WidthName(int channels)
{
    switch (channels)
    {
    case 0:
        return "";
    case 1:
        return "Mono";
    case 2:
        return "Stereo";
    case 4:
        return "Quad";
    case 5:
        return "5.0";
    case 6:
        return "5.1";
    case 7:
        return "7.0";
    case 8:
        return "7.1";
    default:
        return "NA";
    }
}

namespace {

// A text field of a channel entry, read within its bytes.
std::string EntryText(const tqMixerNS::ZSDeviceChannelEntry& entry, std::size_t offset, std::size_t length)
{
    // strnlen stops at the field's end, so a field that fills all its bytes without a terminator
    // does not run into the next one.
    const char* text = reinterpret_cast<const char*>(entry.m_Data) + offset;
    return std::string(text, strnlen(text, length));
}

std::string Head(const tqMixerNS::ZSDeviceChannelEntry& entry)
{
    return Utf8Cut(EntryText(entry, 0, 25) + " " + EntryText(entry, 25, 25), 127);
}

std::string Name(const tqMixerNS::ZSDeviceChannelEntry& entry)
{
    return EntryText(entry, 50, 49);
}

}  // namespace

// Names a run of channels by its ends. With heads "A B" and names "1" and "2" the result is "A B 1
// - 2"; if the last head is "A C" it is repeated in full, "A B 1 - A C 2". A missing table, a
// start outside the table or a count below 1 gives an empty text.
std::string ChannelRangeText(const tqMixerNS::ZSDeviceChannelEntry* table, int first, int count)
{
    const int kChannels = ZSInventoryDevice::kNumChannels;
    if (table == nullptr || first < 0 || first >= kChannels || count < 1)
        return std::string();
    // A run that reaches past the table is shortened to its last channel.
    const int last = std::min(first + count - 1, kChannels - 1);
    const std::string head = Head(table[first]);
    std::string text = head + " " + Name(table[first]);
    if (last > first)
    {
        const std::string lastHead = Head(table[last]);
        text += " - ";
        text += lastHead == head ? Name(table[last]) : lastHead + " " + Name(table[last]);
    }
    return Utf8Cut(text, 255);
}

}  // namespace IOMenuText

namespace {

// The widths each menu offers, in display order. Quad is offered for outputs only, and 7.0 has a
// name in WidthName but appears in neither list.
constexpr int kOutputWidths[] = {1, 2, 4, 5, 6, 8};
constexpr int kInputWidths[] = {1, 2, 5, 6, 8};

bool ReturnTrue(ZSMenuAction&)
{
    return true;
}

// Table and ChannelCount must be called with the same `inputs` flag, as each direction has its own
// table and its own count.
const tqMixerNS::ZSDeviceChannelEntry* Table(const ZSInventoryDevice& device, bool inputs)
{
    return inputs ? device.m_Channels : device.m_Channels2;
}

int ChannelCount(const ZSInventoryDevice& device, bool inputs)
{
    const int count = inputs ? device.m_FirstChannelCount : device.m_SecondChannelCount;
    // The device's count is held between 0 and the table size, so loops bounded by it can index
    // the table directly.
    return std::max(0, std::min<int>(count, ZSInventoryDevice::kNumChannels));
}

// Accepts a null batch and goes by the filled records, not the reported count. Callers rely on it
// before they look at m_pAssignments[0].
bool HasAssignments(const std::shared_ptr<ZSMixerAssignmentsBatch>& batch)
{
    return batch && batch->FilledCount() > 0;
}

// A control kind record the actions maps free with free().
tqMixerNS::ZSMixerControlExt* NewAssignmentControl(const tqMixerNS::ZSMixerControlExt& control)
{
    // free() runs no destructor, so the copied type must own nothing that needs one. If memory
    // runs out the null is passed on, and StoreAction ignores it.
    void* memory = std::malloc(sizeof(tqMixerNS::ZSMixerControlExt));
    if (memory == nullptr)
        return nullptr;
    return new (memory) tqMixerNS::ZSMixerControlExt(control);
}

// Finds the track of a device on one side by comparing MAC and kind. With `output` false, any
// entry that is not a device output qualifies. When nothing matches it logs and returns the track
// (-1, -1).
ZSTrackID FindDeviceTrack(const ZCMenuIOBuilder::ZTInventoryCache& cache, const ZSInventoryDevice& device, bool output)
{
    for (const auto& entry : cache)
    {
        if ((entry.first.m_TrackType == tqMixerNS::eTrackType_DeviceOutput) != output || !entry.second)
            continue;
        if (std::strncmp(entry.second->m_MAC, device.m_MAC, sizeof device.m_MAC) == 0 &&
            entry.second->m_Kind == device.m_Kind)
            return entry.first;
    }
    ZLOG(6, (output ? "Couldn't find matching Output device" : "Couldn't find matching Input device"));
    return ZSTrackID(-1, -1);
}

}  // namespace

// What one build works with; the items' callbacks copy what they need of it.
struct ZCMenuIOBuilder::ZSBuild
{
    bool m_bInputs = true;
    int32_t m_NextID = 1;
    // Null when the inventory could not be read; the steps that list devices then add nothing.
    std::shared_ptr<ZTInventoryCache> m_pCache;
    // Both batches are read for either menu: the outputs menu also needs the input count, to
    // decide on its 7.1 entry.
    std::shared_ptr<ZSMixerAssignmentsBatch> m_pInputs;
    std::shared_ptr<ZSMixerAssignmentsBatch> m_pOutputs;
    ZTAssignmentRangeSet m_Nested;  // the channel's output ranges (outputs menu)
    // The three futures are handed to the item callbacks while the menu is still being built, and
    // get their values at the end of BuildMenu.
    std::shared_future<std::shared_ptr<tqMixerAppUtils::ZCVNInventoryMap>> m_InventoryMap;
    std::shared_future<std::shared_ptr<ZCAssignmentUtils>> m_AssignmentUtils;
    std::shared_future<std::shared_ptr<ZCMenuActionsMaps>> m_ActionsMaps;
    std::shared_ptr<const ZCMenuIOBuilder> m_pCopy;  // the builder as every item callback sees it

    const std::shared_ptr<ZSMixerAssignmentsBatch>& Batch() const { return m_bInputs ? m_pInputs : m_pOutputs; }
};

// The helper and the actions maps are created here and held by shared pointers, so the copy of the
// builder that the callbacks use works on the same maps this builder fills.
ZCMenuIOBuilder::ZCMenuIOBuilder(tqMixerMenuUtilsNS::ZCMixerMenuProvider* provider,
                                 std::shared_ptr<tqMixerAppUtils::ZCVNInventoryMap> inventoryMap,
                                 std::shared_ptr<ZCAssignmentUtils> assignmentUtils, const ZCMenuParameters& parameters)
    : m_pProvider(provider),
      m_pIOHelper(std::make_shared<tqMixerMenuUtilsNS::ZCMenuIOHelper>(provider)),
      m_pInventoryMap(std::move(inventoryMap)),
      m_pAssignmentUtils(std::move(assignmentUtils)),
      m_pActionsMaps(std::make_shared<ZCMenuActionsMaps>()),
      m_Parameters(parameters),
      m_BatchGetter(parameters, provider)
{}

std::shared_ptr<ZCMenuIOBuilder::ZTLevel> ZCMenuIOBuilder::BuildInputsMenu()
{
    return BuildMenu(true);
}

std::shared_ptr<ZCMenuIOBuilder::ZTLevel> ZCMenuIOBuilder::BuildOutputsMenu()
{
    return BuildMenu(false);
}

// Reads the assigned inventory and turns it into a map from track to device. Any failure is logged
// and gives null, which leaves a menu with just the None item.
std::shared_ptr<ZCMenuIOBuilder::ZTInventoryCache> ZCMenuIOBuilder::PrepareMenuData_InventoryCache()
{
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    if (m_pProvider == nullptr || m_pProvider->GetMixerStruct(inventory.get()) != 0)
    {
        ZLOG(6, "tqMenuUtilsNS::ZCMenuIOBuilder::PrepareMenuData_InventoryCache: "
                "Couldn't retrieve ZSMixerParamVeldranetInventory");
        return nullptr;
    }
    auto cache = std::make_shared<ZTInventoryCache>();
    if (!m_pInventoryMap || m_pInventoryMap->RebuildDeviceTrackMap(*cache, *inventory) != 0)
    {
        ZLOG(6, "Couldn't populate ZTTrackToInvetoryDeviceMap");
        return nullptr;
    }
    return cache;
}

// Both batches exist afterwards even when a read fails, so they can be dereferenced.
// GetAssignmentBatch logs a failed second read, and the menu code then goes by what was filled.
void ZCMenuIOBuilder::PrepareMenuData_Assignments(std::shared_ptr<ZSMixerAssignmentsBatch>& inputs,
                                                  std::shared_ptr<ZSMixerAssignmentsBatch>& outputs)
{
    inputs = std::make_shared<ZSMixerAssignmentsBatch>(0);
    outputs = std::make_shared<ZSMixerAssignmentsBatch>(0);
    m_BatchGetter.GetInputsBatch(*inputs);
    m_BatchGetter.GetOutputsBatch(*outputs);
}

// The state is written even when the read fails, so callers have to look at the result before
// trusting it.
int ZCMenuIOBuilder::GetLockOptions(ZSMenuLockState& state)
{
    tqMixerNS::ZSMixerParamLockOptions options;  // wipes its password when it goes
    const int result = m_pProvider != nullptr ? m_pProvider->GetMixerStruct(&options) : -7;
    state.m_bLocked = options.m_IsLocked != 0;
    state.m_bRoutingLocked = options.m_LockRouting != 0;
    return result;
}

// Like GetLockOptions, it overwrites the output on failure too and reports -7 without a provider.
int ZCMenuIOBuilder::GetOwnershipInfo(const std::string& deviceID, tqMixerNS::ZSOwnershipInfoHB& ownership)
{
    tqMixerNS::ZSMixerParamOwnershipInfo info;
    info.m_DeviceID.assign(deviceID.c_str(), deviceID.size());
    const int result = m_pProvider != nullptr ? m_pProvider->GetMixerStruct(&info) : -7;
    ownership = info.m_Ownership;
    return result;
}

// One counter numbers items and submenus alike. If no current assignments are listed, None takes 1
// and the first width submenu takes 2.
int32_t ZCMenuIOBuilder::NextID(ZSBuild& build)
{
    return build.m_NextID++;
}

// Hands the struct to the map of the menu being built, which frees it later by its kind, so the
// caller must not free it. An item may collect several structs under one id. A null action leaves
// the item without an entry.
void ZCMenuIOBuilder::StoreAction(const ZSBuild& build, int32_t id, tqMixerNS::ZSMixerBasicStruct* action)
{
    if (action == nullptr)
        return;
    auto& map = build.m_bInputs ? m_pActionsMaps->m_InputsActions : m_pActionsMaps->m_OutputsActions;
    map[id].push_back(action);
}

// The callback holds shared copies of what it needs, so a menu can outlive this builder. The
// provider is reached through a plain pointer and must still exist when an item is chosen. The
// chosen item's id is the key under which StoreAction filed its structs.
ZSMenuAction::ZTCallback ZCMenuIOBuilder::SelectionCallback(const ZSBuild& build) const
{
    // One copy of the builder serves every item of the menu.
    std::shared_ptr<const ZCMenuIOBuilder> builder = build.m_pCopy;
    const bool inputs = build.m_bInputs;
    auto inventoryMap = build.m_InventoryMap;
    auto assignmentUtils = build.m_AssignmentUtils;
    auto actionsMaps = build.m_ActionsMaps;
    return [builder, inputs, inventoryMap, assignmentUtils, actionsMaps](ZSMenuAction& chosen) {
        // The futures were fulfilled when the build ended, before the menu could be shown.
        auto maps = actionsMaps.get();
        auto utils = assignmentUtils.get();
        auto inventory = inventoryMap.get();
        ZCMenuIOHandler handler(builder->m_pProvider, builder->m_pIOHelper, inventory, utils, maps,
                                builder->m_Parameters);
        if (inputs)
            handler.HandleSelectedInputsMenuItem(chosen.m_ActionID);
        else
            handler.HandleSelectedOutputsMenuItem(chosen.m_ActionID);
        return true;
    };
}

// Gathers the data first, then adds the current assignments, None and the width submenus in
// display order. The order also fixes the ids, since each step draws from the same counter.
std::shared_ptr<ZCMenuIOBuilder::ZTLevel> ZCMenuIOBuilder::BuildMenu(bool inputs)
{
    ZSBuild build;
    build.m_bInputs = inputs;
    build.m_pCache = PrepareMenuData_InventoryCache();
    PrepareMenuData_Assignments(build.m_pInputs, build.m_pOutputs);
    // Must come before the items are added: the current assignment list and the outputs menu's
    // check marks are both taken from these ranges.
    if (!inputs && m_pAssignmentUtils)
        m_pAssignmentUtils->NestOutputAssignments(*build.m_pOutputs, build.m_Nested);
    build.m_NextID = 1;
    // Made before any item, because SelectionCallback takes this pointer by value and would
    // otherwise capture null.
    build.m_pCopy = std::make_shared<const ZCMenuIOBuilder>(*this);
    auto root = std::make_shared<ZSMenuLevel>(-1, &ReturnTrue);

    std::promise<std::shared_ptr<tqMixerAppUtils::ZCVNInventoryMap>> inventoryPromise;
    std::promise<std::shared_ptr<ZCAssignmentUtils>> utilsPromise;
    std::promise<std::shared_ptr<ZCMenuActionsMaps>> mapsPromise;
    // Shared futures, since each item's callback keeps its own copy and may call get() more than
    // once.
    build.m_InventoryMap = inventoryPromise.get_future().share();
    build.m_AssignmentUtils = utilsPromise.get_future().share();
    build.m_ActionsMaps = mapsPromise.get_future().share();

    AddCurrentAssignmentItems(build, *root);
    AddNoneItem(build, *root);
    AddWidthSubMenus(build, *root);

    // Until these values are set, a callback would block in get(), so each path that returns the
    // menu has to pass here.
    mapsPromise.set_value(m_pActionsMaps);
    inventoryPromise.set_value(m_pInventoryMap);
    utilsPromise.set_value(m_pAssignmentUtils);
    return root;
}

// Adds one item for each group of assignments the strip has now. Choosing it sends the command
// that shows the device's settings; the routing is not changed by that command.
void ZCMenuIOBuilder::AddCurrentAssignmentItems(ZSBuild& build, ZTLevel& root)
{
    const auto& batch = build.Batch();
    if (!build.m_pCache || build.m_pCache->empty() || !HasAssignments(batch) || !m_pAssignmentUtils)
        return;
    ZTAssignmentRangeSet groups;
    // Input assignments are grouped here; output assignments were already nested into ranges by
    // BuildMenu.
    if (build.m_bInputs)
        m_pAssignmentUtils->GroupAssignments(groups, *batch);
    else
        groups = build.m_Nested;
    const int channelStem = build.m_bInputs ? m_Parameters.m_InputStem : m_Parameters.m_OutputStem;
    for (const AssignmentRange::ZSRange& group : groups)
    {
        ZSAssignmentSummary summary;
        m_pAssignmentUtils->GetAssignmentSummary(group, summary);
        const auto found = build.m_pCache->find(summary.m_Track);
        // A group whose track has no device in the inventory is passed over before an id is drawn,
        // so it leaves no gap in the numbering.
        if (found == build.m_pCache->end() || !found->second)
            continue;
        const ZSInventoryDevice& device = *found->second;
        const int32_t id = NextID(build);
        ZSMenuAction* item = root.AddAction(id, SelectionCallback(build));
        item->m_Text =
            IOMenuText::WidthName(summary.m_nChannels) + " | " +
            std::string(device.m_Name, strnlen(device.m_Name, sizeof device.m_Name)) + " | " +
            IOMenuText::ChannelRangeText(Table(device, build.m_bInputs), summary.m_nFirstChannel, summary.m_nChannels);
        // The stem name is added only for widths that have a choice of stems, giving for example
        // "Stereo | device | channels | stem".
        if (tqMixerAppUtils::LookupStemValue(summary.m_nChannels) > 0)
            item->m_Text += " | " + tqMixerAppUtils::GetStemName(channelStem);

        // Commands are released with free(), so the memory has to come from malloc. If that fails,
        // the item stays in the menu without an action.
        void* memory = std::malloc(sizeof(tqMixerNS::ZSMixerCommand));
        if (memory == nullptr)
            continue;
        auto* command = new (memory) tqMixerNS::ZSMixerCommand(tqMixerNS::eMixerCommandType_ShowIODeviceSettings);
        command->m_Arg2 = 0;
        // One byte longer than the 17 copied and zeroed first, so the text is terminated even if
        // the source is not.
        char deviceID[18] = {};
        std::memcpy(deviceID, device.m_MAC, 17);
        command->SetText(deviceID);
        StoreAction(build, id, command);
    }
}

// Adds the item that removes the strip's current assignments. It is disabled when there is nothing
// to remove or routing is locked.
void ZCMenuIOBuilder::AddNoneItem(ZSBuild& build, ZTLevel& root)
{
    const int32_t id = NextID(build);
    ZSMenuAction* item = root.AddAction(id, SelectionCallback(build));
    item->m_Text = UIConst::kStrNone.toStdString();
    ZSMenuLockState lock;
    if (GetLockOptions(lock) != 0)
        return;  // enabled, without an action: choosing it does nothing
    const auto& batch = build.Batch();
    if (!HasAssignments(batch) || lock.RoutingLocked())
    {
        item->m_bEnabled = false;
        return;
    }
    // Allocated with new because the maps release this kind with delete. It is a copy, so clearing
    // the states does not disturb the batch that the later steps still read for their check marks.
    auto* removal = new ZSMixerAssignmentsBatch(*batch);
    // The count is brought down to the records actually filled: if 8 were reported and 6 filled,
    // the removal covers 6.
    removal->m_NumAssignments = removal->FilledCount();
    removal->m_bAssign = 0;
    for (uint32_t i = 0; i < removal->m_NumAssignments; ++i)
        removal->m_pAssignments[i].state = 0;
    StoreAction(build, id, removal);
}

void ZCMenuIOBuilder::AddWidthSubMenus(ZSBuild& build, ZTLevel& root)
{
    if (!build.m_pCache)
        return;
    // Entries of the opposite direction do not count when deciding whether any device has channels
    // for this menu. If none has, neither the separator nor the width submenus are added.
    const int32_t otherSide = build.m_bInputs ? tqMixerNS::eTrackType_DeviceOutput : tqMixerNS::eTrackType_DeviceInput;
    bool serves = false;
    for (const auto& entry : *build.m_pCache)
        serves = serves || (entry.first.m_TrackType != otherSide && entry.second &&
                            ChannelCount(*entry.second, build.m_bInputs) > 0);
    if (!serves)
        return;
    root.AddSeparator();
    const int channelWidth = build.m_bInputs ? m_Parameters.m_NumInputs : m_Parameters.m_NumOutputs;
    const bool assigned = HasAssignments(build.Batch());
    const bool eightInputs = build.m_pInputs && build.m_pInputs->m_NumAssignments == 8;
    const int* widths = build.m_bInputs ? kInputWidths : kOutputWidths;
    const std::size_t numWidths = build.m_bInputs ? std::size(kInputWidths) : std::size(kOutputWidths);
    for (std::size_t w = 0; w < numWidths; ++w)
    {
        const int width = widths[w];
        ZSMenuLevel* level = root.AddSubLevel(NextID(build));
        level->m_Text = IOMenuText::WidthName(width);
        // With six channels and existing assignments "5.1" is checked; without assignments no
        // width is.
        level->SetChecked(assigned && width == channelWidth);
        // The outputs menu does not offer 7.1 while the strip's input batch reports exactly 8
        // assignments.
        if (!build.m_bInputs && width == 8 && eightInputs)
            level->m_bEnabled = false;
        for (const auto& entry : *build.m_pCache)
            if (entry.first.m_TrackType != tqMixerNS::eTrackType_DeviceOutput && entry.second)
                AddDeviceSubMenu(build, *level, width, entry.second);
    }
}

// Adds one device below a width and finds its check mark and occupied channels. A device with
// fewer channels than the width still gets its submenu, but an empty one.
void ZCMenuIOBuilder::AddDeviceSubMenu(ZSBuild& build, ZTLevel& widthLevel, int width,
                                       const std::shared_ptr<const ZSInventoryDevice>& device)
{
    const ZSTrackID inTrack = FindDeviceTrack(*build.m_pCache, *device, false);
    const ZSTrackID outTrack = FindDeviceTrack(*build.m_pCache, *device, true);
    const ZSTrackID strip = m_Parameters.GetTrackID();

    // Device channels other channels feed (the outputs menu marks them). Every channel of a
    // device table has its flag.
    std::array<bool, kMaxDeviceChannels> inUse{};
    if (!build.m_bInputs)
    {
        ZSMixerAssignmentsBatch into(0);
        // Asks for everything that ends on the device's output track, whichever strip it comes
        // from. Assignments from this strip are then skipped, so its own channels are not marked
        // as taken by others.
        m_BatchGetter.GetBatchIntoTrack(into, outTrack);
        for (uint32_t i = 0; i < into.FilledCount(); ++i)
        {
            const ZSDeviceChannelAssignmentPair& a = into.m_pAssignments[i];
            if (a.destination.channel >= 0 && a.destination.channel < kMaxDeviceChannels && a.source.track != strip)
                inUse[static_cast<std::size_t>(a.destination.channel)] = true;
        }
    }

    ZSMenuLevel* level = widthLevel.AddSubLevel(NextID(build));
    level->m_Text = std::string(device->m_Name, strnlen(device->m_Name, sizeof device->m_Name));
    bool checked = false;
    if (build.m_bInputs)
    {
        // The inputs side judges by the first assignment's source, while the outputs side accepts
        // a match in any nested range, since one strip may feed several devices.
        checked = HasAssignments(build.m_pInputs) && build.m_pInputs->m_pAssignments[0].source.track == inTrack &&
                  width == m_Parameters.m_NumInputs;
    }
    else if (HasAssignments(build.m_pOutputs) && width == m_Parameters.m_NumOutputs)
    {
        for (const AssignmentRange::ZSRange& r : build.m_Nested)
            checked = checked || r.GetTrackID() == outTrack;
    }
    level->SetChecked(checked);
    if (ChannelCount(*device, build.m_bInputs) >= width)
        CreateChannelsSubMenu(build, *level, width, *device, inTrack, outTrack, inUse);
}

// Adds one entry for each start position that fits the width: 8 channels and width 6 give starts
// 0, 1 and 2. Positions whose first channel is disabled are skipped. Each entry becomes a submenu
// of stems or a single item, depending on whether the width has stem variants.
void ZCMenuIOBuilder::CreateChannelsSubMenu(ZSBuild& build, ZTLevel& deviceLevel, int width,
                                            const ZSInventoryDevice& device, const ZSTrackID& inTrack,
                                            const ZSTrackID& outTrack,
                                            const std::array<bool, kMaxDeviceChannels>& inUse)
{
    const bool inputs = build.m_bInputs;
    const tqMixerNS::ZSDeviceChannelEntry* table = Table(device, inputs);
    const int count = ChannelCount(device, inputs);
    const ZSTrackID deviceTrack = inputs ? inTrack : outTrack;
    const int channelStem = inputs ? m_Parameters.m_InputStem : m_Parameters.m_OutputStem;
    const int variants = tqMixerAppUtils::LookupStemValue(width);
    const std::string deviceID(device.m_MAC, strnlen(device.m_MAC, sizeof device.m_MAC));

    // The lock, the device's ownership and the output connections are the same for every channel:
    // read once, when the first channel shown needs them.
    bool read = false;
    ZSMenuLockState lock;
    tqMixerNS::ZSOwnershipInfoHB ownership;
    tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamDevicesOutConnUpdate> connections;
    for (int start = 0; start + width <= count; ++start)
    {
        if (table[start].m_Enabled == 0)
            continue;
        std::string text = IOMenuText::ChannelRangeText(table, start, width);
        bool marked = false;
        // One occupied channel marks each run that covers it: with channel 3 in use and width 2,
        // starts 2 and 3 are both marked.
        for (int c = start; !inputs && c < start + width; ++c)
            marked = marked || inUse[static_cast<std::size_t>(c)];

        bool checked = false;
        if (inputs)
        {
            const auto& batch = build.m_pInputs;
            // For inputs the run is checked when the first assignment comes from this device at
            // this start and the strip has this width.
            checked = HasAssignments(batch) && batch->m_pAssignments[0].source.track == inTrack &&
                      width == m_Parameters.m_NumInputs && start == batch->m_pAssignments[0].source.channel;
        }
        else if (HasAssignments(build.m_pOutputs) && width == m_Parameters.m_NumOutputs)
        {
            for (const AssignmentRange::ZSRange& r : build.m_Nested)
                checked = checked || (r.GetTrackID() == outTrack && AssignmentRange::GetDestinationChannel(r) == start);
        }

        // Nothing has been added to the submenu at this point, so a failed lock or ownership read
        // leaves it empty. If no channel is enabled, none of these reads takes place.
        if (!read)
        {
            read = true;
            if (GetLockOptions(lock) != 0)
            {
                ZLOG(6, "tqMenuUtilsNS::ZCMenuIOBuilder::CreateChannelsSubMenu: Couldn't retrieve mixer lock options");
                return;
            }
            if (!inputs)
            {
                int result = 0;
                connections = m_pIOHelper->GetDevicesOutConnections(result);
            }
            if (GetOwnershipInfo(deviceID, ownership) != 0)
                return;
        }
        bool shared = false;
        if (!inputs)
            tqMixerMenuUtilsNS::ZCMenuIOHelper::IsDeviceOutputChannelConnected(*connections, device, start, shared);
        bool enabled = !lock.RoutingLocked();
        // A connected output stays selectable only if this host owns the device and routing is not
        // locked; the suffix is added in either case.
        if (shared)
        {
            enabled = enabled && tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership);
            text += "<shared>";
        }

        // Shared by both branches below, so a run looks the same whether it is a submenu or a
        // plain item.
        auto look = [&](ZSMenuAction& item) {
            item.m_Text = text;
            item.SetChecked(checked);
            item.m_bEnabled = enabled;
            if (marked)
            {
                item.m_bBold = true;
                item.SetTextColor(150, 150, 150);
            }
        };
        // Describes the assignment to make. Only the stem changes between the variants; width,
        // first channel and track stay the same for the whole run.
        ZSAssignmentSummary summary;
        summary.m_nChannels = width;
        summary.m_nFirstChannel = start;
        summary.m_Track = deviceTrack;
        if (variants > 0)
        {
            ZSMenuLevel* stems = deviceLevel.AddSubLevel(NextID(build));
            look(*stems);
            for (int v = 0; v < variants; ++v)
            {
                const int format = tqMixerAppUtils::LookupStemNestedValue(width, v);
                const int32_t id = NextID(build);
                ZSMenuAction* item = stems->AddAction(id, SelectionCallback(build));
                item->m_Text = tqMixerAppUtils::GetStemName(format);
                // A variant is checked when its run is checked and its format is also the strip's
                // current stem, so at most the matching format of that run is marked.
                item->SetChecked(checked && format == channelStem);
                // Depends on the lock alone; the ownership condition is applied to the submenu
                // that holds the variants.
                item->m_bEnabled = !lock.RoutingLocked();
                summary.m_nStem = format;
                AssignmentRange::ZSRange control;
                m_pAssignmentUtils->MakeAssignment(summary, control);
                // The control is a local that ends with this pass, so the maps receive their own
                // heap copy.
                StoreAction(build, id, NewAssignmentControl(control));
            }
        }
        else
        {
            const int32_t id = NextID(build);
            ZSMenuAction* item = deviceLevel.AddAction(id, SelectionCallback(build));
            look(*item);
            // With no variants to choose from, the stem follows from the channel count.
            summary.m_nStem = tqMixerAppUtils::GetStemFormatByChannelCount(static_cast<unsigned>(width));
            AssignmentRange::ZSRange control;
            m_pAssignmentUtils->MakeAssignment(summary, control);
            StoreAction(build, id, NewAssignmentControl(control));
        }
    }
}

}  // namespace tqMenuUtilsNS
