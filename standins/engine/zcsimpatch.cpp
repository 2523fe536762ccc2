// The simulated console's patch view (see zcsimpatch.h).
#include "zcsimpatch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "zcsimrecords.h"
#include "zcsimrouting.h"
#include "zcsimtopbar.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zssurfaceapprecords.h"
#include "zssurfaceevent.h"

namespace {

constexpr uint16_t kPatchViewId = 4;
constexpr uint16_t kPatchViewModePath = 8;
constexpr uint16_t kLastSubView = 9;
constexpr int kUnknownDevice = -29;
constexpr int kNoStrip = -2;

// The mixer's strips by strip type: how many (-1: the input channels), the index of the first, the
// track type behind them (kNoStrip: the main strips, whose track type follows their index) and, for
// the groups that have no name of their own on the console, the name a strip has until it is
// renamed; every other strip is named as its track is wherever the console reports it.
struct ZSStripKind
{
    uint16_t m_Type;
    int m_Count;
    uint16_t m_First;
    int32_t m_TrackType;
    const char* m_Name;
};

constexpr ZSStripKind kStripKinds[] = {
    {2, -1, 0, 0, nullptr},    {3, 8, 0, 1, nullptr},        {4, 8, 0, 2, nullptr},     {5, 8, 8, 2, nullptr},
    {6, 8, 0, 6, nullptr},     {7, 3, 0, kNoStrip, nullptr}, {10, 8, 0, 12, nullptr},   {11, 1, 0, 7, nullptr},
    {16, 8, 0, 17, "Dly Grp"}, {17, 8, 0, 13, "Mute Grp"},   {18, 8, 0, 21, "Lat Grp"},
};

// The tracks of the configuration beyond the input channels: track type and count.
constexpr std::pair<int, int> kOtherTracks[] = {{1, 8}, {2, 16}, {3, 1},  {4, 1},  {5, 1}, {6, 8},
                                                {7, 1}, {12, 8}, {13, 8}, {17, 8}, {21, 8}};

// The strip types each patch sub view reports (its rows and its strip columns).
const std::vector<uint16_t>& SubViewStrips(uint16_t subView)
{
    static const std::vector<uint16_t> kTypes[kLastSubView + 1] = {
        {2}, {2}, {2, 4, 7}, {2}, {3, 4, 5, 6, 7, 11}, {2, 3, 4, 5, 7, 6, 10, 17}, {}, {16}, {18, 2}, {10, 2}};
    return kTypes[subView];
}

const ZSStripKind* KindOf(uint16_t type)
{
    for (const ZSStripKind& kind : kStripKinds)
        if (kind.m_Type == type)
            return &kind;
    return nullptr;
}

int CountOf(const ZSStripKind& kind, int inputs)
{
    return kind.m_Count < 0 ? inputs : kind.m_Count;
}

tqMixerNS::ZSTrackID TrackOf(const ZSStripKind& kind, uint16_t index)
{
    if (kind.m_TrackType == kNoStrip)
        return tqMixerNS::ZSTrackID(3 + index, 0);
    return tqMixerNS::ZSTrackID(kind.m_TrackType, index);
}

// The strip behind a track, as the patch grid's requests name it; false when none.
bool StripOfTrack(const tqMixerNS::ZSTrackID& track, int inputs, uint16_t& type, uint16_t& index)
{
    for (const ZSStripKind& kind : kStripKinds)
        for (int i = 0; i < CountOf(kind, inputs); ++i)
            if (TrackOf(kind, static_cast<uint16_t>(kind.m_First + i)) == track)
            {
                type = kind.m_Type;
                index = static_cast<uint16_t>(kind.m_First + i);
                return true;
            }
    return false;
}

ZCSimControlStore::ZTKey NameKey(const tqMixerNS::ZSTrackID& track)
{
    return {track.m_TrackType, track.m_Index, tqMixerNS::eSection_ChannelName, -1, -1, -1};
}

ZCSimControlStore::ZTKey DelayKey(const tqMixerNS::ZSTrackID& track)
{
    return {track.m_TrackType, track.m_Index, 0, -1, -1, 10};
}

// The strip attributes the patch grid changes, each a control of the strip's track kept where the
// mix is kept: the channel's own width (an input channel's input width, another strip's output
// width, as the routing menus set them), its tap, and the grid cells of auto/manual, delay unit,
// latency and link. An attribute never written is the strip's default.
enum ZEStripAttribute
{
    eAttributeWidth = 1,
    eAttributeTap = 4,
    eAttributeAutoManual = 6,
    eAttributeDelayUnit = 7,
    eAttributeLatency = 8,
    eAttributeLink = 9,
};

constexpr int32_t kWidthSection = -1;  // the track's width control
constexpr int32_t kTapSection = -2;    // the track's tap control

struct ZSAttributeControl
{
    int m_Attribute;
    int32_t m_Section;
    int32_t m_Control;
    int32_t ZCSimPatch::ZSStrip::*m_pField;
};

constexpr ZSAttributeControl kAttributeControls[] = {
    {eAttributeWidth, kWidthSection, -1, &ZCSimPatch::ZSStrip::m_Channels},
    {eAttributeTap, kTapSection, -1, &ZCSimPatch::ZSStrip::m_Tap},
    {eAttributeAutoManual, tqMixerNS::eSection_Delay, 7, &ZCSimPatch::ZSStrip::m_AutoManual},
    {eAttributeDelayUnit, tqMixerNS::eSection_Delay, 8, &ZCSimPatch::ZSStrip::m_DelayUnit},
    {eAttributeLatency, tqMixerNS::eSection_Delay, 6, &ZCSimPatch::ZSStrip::m_Latency},
    {eAttributeLink, 0, 17, &ZCSimPatch::ZSStrip::m_Link},
};

const ZSAttributeControl* AttributeControlOf(int attribute)
{
    for (const ZSAttributeControl& control : kAttributeControls)
        if (control.m_Attribute == attribute)
            return &control;
    return nullptr;
}

ZCSimControlStore::ZTKey AttributeKey(const ZSAttributeControl& attribute, const tqMixerNS::ZSTrackID& track)
{
    if (attribute.m_Section == kWidthSection)
        return ZCSimRouting::WidthKey(track.m_TrackType, track.m_Index, track.m_TrackType == 0);
    if (attribute.m_Section == kTapSection)
        return ZCSimRouting::TapKey(track.m_TrackType, track.m_Index);
    return {track.m_TrackType, track.m_Index, attribute.m_Section, -1, -1, attribute.m_Control};
}

void CopyText(char* field, std::size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The assigned inventory as the console answers it; null when it has none.
tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamVeldranetInventory>
AssignedInventory(const ZTSimParamReader& read)
{
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    if (!inventory || read(*inventory) != 0)
        return nullptr;
    return inventory;
}

// A channel entry: id at 0, major type at 4, minor type at 29, name at 54, present at 103.
void WriteChannel(tqMixerNS::ZSDeviceChannelEntry& entry, int32_t id, const std::string& name)
{
    char* bytes = reinterpret_cast<char*>(&entry);
    entry.m_Value = id;
    CopyText(bytes + 4, 25, "Analog");
    CopyText(bytes + 29, 25, "Line");
    CopyText(bytes + 54, 49, name);
    entry.m_Enabled = 1;
}

template <typename T>
std::shared_ptr<T> PatchInfo(uint16_t subView, uint16_t second, uint16_t third)
{
    auto info = std::make_shared<T>();
    info->m_ControlID.m_ViewID.m_View = kPatchViewId;
    info->m_ControlID.m_ViewID.m_SubView = subView;
    info->m_ControlID.m_Path[0] = 1;
    info->m_ControlID.m_Path[1] = second;
    info->m_ControlID.m_Path[2] = third;
    return info;
}

}  // namespace

void ZCSimPatch::Clear()
{
    m_SubView = ZCSimAssignments::kNoSubView;
    m_Reported.clear();
}

bool ZCSimPatch::HasStrip(uint16_t type, uint16_t index, int inputs)
{
    const ZSStripKind* kind = KindOf(type);
    return kind != nullptr && index >= kind->m_First && index < kind->m_First + CountOf(*kind, inputs);
}

ZCSimPatch::ZSStrip ZCSimPatch::StripOf(uint16_t type, uint16_t index, const ZCSimControlStore& controls)
{
    ZSStrip strip;
    const tqMixerNS::ZSTrackID track = TrackOf(*KindOf(type), index);
    // A value a whole number cannot hold (a session file may give any) leaves the default.
    for (const ZSAttributeControl& attribute : kAttributeControls)
        if (const ZCSimControlStore::ZSEntry* entry = controls.Find(AttributeKey(attribute, track)))
            if (entry->m_Value >= INT32_MIN && entry->m_Value <= INT32_MAX)
                strip.*attribute.m_pField = static_cast<int32_t>(entry->m_Value);
    // The grid shows a strip of at least one channel, whatever a width control was given.
    strip.m_Channels = std::max(1, strip.m_Channels);
    if (const ZCSimControlStore::ZSEntry* delay = controls.Find(DelayKey(track)))
        strip.m_Delay = delay->m_Text;
    return strip;
}

bool ZCSimPatch::FollowWidth(const ZCSimControlStore::ZTKey& width, ZCSimAssignments& assignments,
                             const ZCSimControlStore& controls, const ZTSimParamReader& read, int inputs)
{
    if (!ZCSimRouting::IsWidthKey(width))
        return false;
    const tqMixerNS::ZSTrackID strip(width[0], width[1]);
    const bool input = width == ZCSimRouting::WidthKey(width[0], width[1], true);
    const ZCSimControlStore::ZSEntry* entry = controls.Find(width);
    const double channels = entry != nullptr ? entry->m_Value : ZCSimRouting::kFreshWidth;
    // The devices are read once, and only when a run reaches one.
    tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamVeldranetInventory> inventory;
    tqMixerNS::ZSMixerParamIOBankConfig banks;
    bool devicesRead = false;
    const auto linesOf = [&](const tqMixerNS::ZSTrackID& track) -> int32_t {
        const bool deviceIn = track.m_TrackType == tqMixerNS::eTrackType_DeviceInput;
        if (deviceIn || track.m_TrackType == tqMixerNS::eTrackType_DeviceOutput)
        {
            if (!devicesRead)
            {
                devicesRead = true;
                inventory = read(banks) == 0 ? AssignedInventory(read) : nullptr;
            }
            if (inventory == nullptr)
                return 0;
            // The device at the track's place, as the routing menus map places to tracks.
            const int32_t limit = static_cast<int32_t>(tqMixerNS::ZSMixerParamDeviceChannelsInfo::kNumChannels);
            for (const tqMixerNS::ZSVNInventory* list : {&inventory->m_IODevices, &inventory->m_Hosts})
                for (uint32_t i = 0; i < list->GetValidCount(); ++i)
                {
                    const tqMixerNS::ZSVNDevice& device = list->m_Devices[i];
                    if (device.m_BankIndex < 0 || device.m_SlotIndex < 0 ||
                        static_cast<int32_t>(banks.GetAbsoluteIndex(static_cast<uint32_t>(device.m_BankIndex),
                                                                    device.m_SlotIndex)) != track.m_Index)
                        continue;
                    return std::max(0, std::min(deviceIn ? device.m_NumInputs : device.m_NumOutputs, limit));
                }
            return 0;
        }
        uint16_t type = 0;
        uint16_t index = 0;
        return StripOfTrack(track, inputs, type, index) ? StripOf(type, index, controls).m_Channels : 0;
    };
    return assignments.FollowWidth(strip, input, static_cast<int32_t>(channels), linesOf);
}

bool ZCSimPatch::GetParam(tqMixerNS::ZSMixerParam& record, const ZCSimParamStore& params,
                          const ZCSimAssignments& assignments, const ZTSimParamReader& read, int& result) const
{
    if (record.m_Type == tqMixerNS::eMixerParamType_DevicesOutConnMapReceived)
    {
        // A map the program stored is answered by the store; else the same outputs in use as a
        // shown sub view reports.
        if (params.Find(record.m_Type, ZCSimRecords::KeyOf(record)) != nullptr)
            return false;
        auto outputs = std::make_unique<ZSSurfaceCInfoDevicesOutConnData>();
        OutputsInUse(assignments, read, *outputs);
        auto& map = static_cast<tqMixerNS::ZSMixerParamDevicesOutConnUpdate&>(record);
        map.m_Count = outputs->m_DevicesValue;
        for (int32_t i = 0; i < outputs->m_DevicesValue; ++i)
        {
            const ZSDeviceOutConnections& from = outputs->m_Devices[i];
            tqMixerNS::ZSDeviceOutConnEntry& to = map.m_Devices[i];
            to.m_DeviceID = from.m_Name.c_str();
            std::memcpy(to.m_Connections, from.m_Connections, sizeof to.m_Connections);
            to.m_Value1 = from.m_ValueA;
            to.m_Value2 = from.m_ValueB;
        }
        result = 0;
        return true;
    }
    if (record.m_Type != tqMixerNS::eMixerParamType_DeviceChannelsInfo)
        return false;
    auto& channels = static_cast<tqMixerNS::ZSMixerParamDeviceChannelsInfo&>(record);
    const std::string mac = channels.m_DeviceID.c_str();
    // A table the program stored is answered by the store.
    if (params.Find(tqMixerNS::eMixerParamType_DeviceChannelsInfo, mac) != nullptr)
        return false;
    const auto inventory = AssignedInventory(read);
    const tqMixerNS::ZSVNDevice* device = nullptr;
    if (inventory != nullptr)
        for (const tqMixerNS::ZSVNInventory* list : {&inventory->m_IODevices, &inventory->m_Hosts})
            for (uint32_t i = 0; i < list->GetValidCount() && !device; ++i)
                if (list->m_Devices[i].HasMAC(mac.c_str()))
                    device = &list->m_Devices[i];
    if (device == nullptr)
    {
        result = kUnknownDevice;
        return true;
    }
    const int32_t limit = static_cast<int32_t>(tqMixerNS::ZSMixerParamDeviceChannelsInfo::kNumChannels);
    const int32_t inputs = std::max(0, std::min(device->m_NumInputs, limit));
    const int32_t outputs = std::max(0, std::min(device->m_NumOutputs, limit));
    channels.m_ChannelInfo = inputs;
    channels.m_ChannelInfo2[0] = outputs;
    channels.m_ChannelInfo2[1] = inputs;
    channels.m_ChannelInfo2[2] = outputs;
    for (int32_t i = 0; i < inputs; ++i)
        WriteChannel(channels.m_Channels[i], i, "In " + std::to_string(i + 1));
    for (int32_t i = 0; i < outputs; ++i)
        WriteChannel(channels.m_Channels2[i], i, "Out " + std::to_string(i + 1));
    result = 0;
    return true;
}

void ZCSimPatch::CompleteMixerConfig(tqMixerNS::ZSMixerParam& record, int inputs)
{
    if (record.m_Type != tqMixerNS::eMixerParamType_MixerConfig)
        return;
    auto& config = static_cast<tqMixerNS::ZSMixerParamMixerConfig&>(record);
    if (config.m_pTrackTable == nullptr)
        return;
    int position = inputs;
    for (const auto& type : kOtherTracks)
    {
        config.m_pTrackTable->m_FirstIndex[type.first] = position;
        config.m_pTrackTable->m_NumTracks[type.first] = type.second;
        for (int i = 0; i < type.second; ++i)
            config.m_pTrackTable->m_Tracks[position++].m_TrackIndex = i;
    }
}

std::vector<std::pair<int32_t, int32_t>> ZCSimPatch::TrackTable(int inputs)
{
    std::vector<std::pair<int32_t, int32_t>> table{{0, inputs}};
    table.insert(table.end(), std::begin(kOtherTracks), std::end(kOtherTracks));
    return table;
}

bool ZCSimPatch::AnswerTrackCount(tqMixerNS::ZSMixerParam& record, int inputs)
{
    if (record.m_Type != tqMixerNS::eMixerParamType_NumTracksOfType)
        return false;
    const int32_t type = static_cast<tqMixerNS::ZSMixerParamNumTracksOfType&>(record).m_TrackType;
    record.m_Value = type == 0 ? inputs : 0;
    for (const auto& other : kOtherTracks)
        if (other.first == type)
            record.m_Value = other.second;
    return true;
}

void ZCSimPatch::OutputsInUse(const ZCSimAssignments& assignments, const ZTSimParamReader& read,
                              ZSSurfaceCInfoDevicesOutConnData& outputs)
{
    // The output channels in use of each assigned I/O device that has any.
    tqMixerNS::ZSMixerParamIOBankConfig bankConfig;
    const tqMixerNS::ZSMixerParamIOBankConfig* banks = read(bankConfig) == 0 ? &bankConfig : nullptr;
    const auto inventory = AssignedInventory(read);
    int used = 0;
    if (inventory != nullptr && banks != nullptr)
        for (uint32_t i = 0;
             i < inventory->m_IODevices.GetValidCount() && used < ZSSurfaceCInfoDevicesOutConnData::kMaxDevices; ++i)
        {
            const tqMixerNS::ZSVNDevice& device = inventory->m_IODevices.m_Devices[i];
            const int32_t handle = static_cast<int32_t>(
                banks->GetAbsoluteIndex(static_cast<uint32_t>(device.m_BankIndex), device.m_SlotIndex));
            ZSDeviceOutConnections& entry = outputs.m_Devices[used];
            // The output channels in use, listed one after the other, each once.
            int listed = 0;
            for (const ZSDeviceChannelAssignmentPair& a : assignments.All())
            {
                const int32_t channel = a.destination.channel;
                if (!(a.destination.track == tqMixerNS::ZSTrackID(11, handle)) || channel < 0 ||
                    channel >= ZSDeviceOutConnections::kMaxOutputs ||
                    std::find(entry.m_Connections, entry.m_Connections + listed, channel) !=
                        entry.m_Connections + listed)
                    continue;
                entry.m_Connections[listed++] = channel;
            }
            if (listed == 0)
                continue;
            entry.m_Name = std::string(device.m_MAC, strnlen(device.m_MAC, sizeof device.m_MAC)).c_str();
            entry.m_ValueA = device.m_Kind;
            entry.m_ValueB = listed;
            ++used;
        }
    outputs.m_DevicesValue = used;
}

void ZCSimPatch::Report(uint16_t subView, const ZCSimAssignments& assignments, const ZCSimControlStore& controls,
                        const ZTSimParamReader& read, int inputs, ZSSimPatchEffects& effects)
{
    auto tracks = PatchInfo<ZSSurfaceCInfoPatchView>(subView, 1, 0);
    for (uint16_t type : SubViewStrips(subView))
    {
        const std::vector<ZSPatchViewTrackDescription> group = Describe(type, controls, inputs);
        tracks->m_Tracks.insert(tracks->m_Tracks.end(), group.begin(), group.end());
    }
    effects.m_Infos.push_back(tracks);

    // The track list makes the grid start its pairs again: every assignment, even none.
    m_Reported.clear();
    effects.m_Infos.push_back(Pairs(assignments));

    auto outputs = PatchInfo<ZSSurfaceCInfoDevicesOutConnData>(subView, 1, 5);
    OutputsInUse(assignments, read, *outputs);
    effects.m_Infos.push_back(outputs);
}

std::vector<ZSPatchViewTrackDescription> ZCSimPatch::Describe(uint16_t type, const ZCSimControlStore& controls,
                                                              int inputs) const
{
    std::vector<ZSPatchViewTrackDescription> group;
    const ZSStripKind& kind = *KindOf(type);
    for (int i = 0; i < CountOf(kind, inputs); ++i)
    {
        const uint16_t index = static_cast<uint16_t>(kind.m_First + i);
        const ZSStrip strip = StripOf(type, index, controls);
        const tqMixerNS::ZSTrackID track = TrackOf(kind, index);
        ZSPatchViewTrackDescription d;
        d.m_StripID = ZSStripID(type, index);
        const ZCSimControlStore::ZSEntry* name = controls.Find(NameKey(track));
        CopyText(d.m_Name, sizeof d.m_Name,
                 name != nullptr ? name->m_Text
                 : kind.m_Name   ? std::string(kind.m_Name) + " " + std::to_string(i + 1)
                                 : ZCSimTopBar::DefaultName(track));
        // The four channel counts (one per tap position), then tap, auto/manual, delay unit,
        // latency, link and the active input bank.
        for (int tap = 0; tap < 4; ++tap)
            std::memcpy(d.m_Reserved + tap * sizeof(int32_t), &strip.m_Channels, sizeof(int32_t));
        const int32_t values[6] = {strip.m_Tap,     strip.m_AutoManual, strip.m_DelayUnit,
                                   strip.m_Latency, strip.m_Link,       strip.m_ActiveBank};
        std::copy(values, values + 6, d.m_Values);
        CopyText(d.m_DisplayText, sizeof d.m_DisplayText, strip.m_Delay);
        group.push_back(d);
    }
    return group;
}

bool ZCSimPatch::IsShownStripType(uint16_t type) const
{
    if (m_SubView == ZCSimAssignments::kNoSubView)
        return false;
    const std::vector<uint16_t>& shown = SubViewStrips(m_SubView);
    return std::find(shown.begin(), shown.end(), type) != shown.end();
}

void ZCSimPatch::FieldUpdate(uint16_t type, uint16_t index, int attribute, const ZCSimControlStore& controls,
                             int inputs, ZSSimPatchEffects& effects) const
{
    const ZSStripKind& kind = *KindOf(type);
    // The page's copy of the strips: the latency groups carry auto/manual, unit and latency, the
    // link groups the link; the strip's group of the shown list, with the strip's place in it.
    const uint16_t cachedType = attribute == 9 ? 10 : 18;
    if (type != cachedType || !IsShownStripType(type))
        return;
    auto update = PatchInfo<ZSSurfaceCInfoPatchView>(m_SubView, 1, static_cast<uint16_t>(attribute));
    update->m_Tracks = Describe(type, controls, inputs);
    update->m_Value = index - kind.m_First;
    effects.m_Infos.push_back(update);
}

void ZCSimPatch::ReportShown(const ZCSimAssignments& assignments, const ZCSimControlStore& controls,
                             const ZTSimParamReader& read, int inputs, ZSSimPatchEffects& effects)
{
    if (m_SubView != ZCSimAssignments::kNoSubView)
        Report(m_SubView, assignments, controls, read, inputs, effects);
}

bool ZCSimPatch::Describes(const ZCSimControlStore::ZTKey& key)
{
    const tqMixerNS::ZSTrackID track(key[0], key[1]);
    if (key == NameKey(track) || key == DelayKey(track))
        return true;
    return std::any_of(std::begin(kAttributeControls), std::end(kAttributeControls),
                       [&](const ZSAttributeControl& attribute) { return key == AttributeKey(attribute, track); });
}

std::shared_ptr<ZSSurfaceControlInfo> ZCSimPatch::PairsReport(const ZCSimAssignments& assignments)
{
    if (m_SubView == ZCSimAssignments::kNoSubView)
        return nullptr;
    std::shared_ptr<ZSSurfaceDeviceChannelAssignmentPairsInfo> pairs = Pairs(assignments);
    // Nothing the grid was not told: after a whole report of the same road, say.
    if (pairs->m_Pairs.empty())
        return nullptr;
    return pairs;
}

std::shared_ptr<ZSSurfaceDeviceChannelAssignmentPairsInfo> ZCSimPatch::Pairs(const ZCSimAssignments& assignments)
{
    auto pairs = PatchInfo<ZSSurfaceDeviceChannelAssignmentPairsInfo>(m_SubView, 3, 5);
    const auto listed = [](const std::vector<ZSDeviceChannelAssignmentPair>& list,
                           const ZSDeviceChannelAssignmentPair& pair) {
        return std::any_of(list.begin(), list.end(), [&pair](const ZSDeviceChannelAssignmentPair& a) {
            return ZCSimAssignments::SameAssignment(a, pair);
        });
    };
    // The grid adds up what it is told from the sub view's track list on: the assignments new since
    // the last report, and those gone since then reported removed.
    for (const ZSDeviceChannelAssignmentPair& a : assignments.All())
        if (!listed(m_Reported, a))
            pairs->m_Pairs.emplace_back(a, 1);
    for (const ZSDeviceChannelAssignmentPair& old : m_Reported)
        if (!listed(assignments.All(), old))
            pairs->m_Pairs.emplace_back(old, 0);
    m_Reported = assignments.All();
    return pairs;
}

bool ZCSimPatch::OnSurfaceEvent(const ZSSurfaceEvent& event, ZCSimAssignments& assignments, ZCSimControlStore& controls,
                                const ZTSimParamReader& read, int inputs, ZSSimPatchEffects& effects)
{
    const ZSSurfaceControlID& id = event.m_ControlID;
    if (id.m_ViewID.m_View != kPatchViewId)
        return false;
    if (id.m_Path[0] == kPatchViewModePath && id.m_Path[1] == 0)
    {
        if (id.m_ViewID.m_SubView > kLastSubView)
            return false;
        m_SubView = id.m_ViewID.m_SubView;
        Report(m_SubView, assignments, controls, read, inputs, effects);
        return true;
    }
    if (const auto* matrix = dynamic_cast<const ZSSurfaceAssignmentEvent_App*>(&event))
    {
        // Each element connects (state 1) or removes its exact assignment (0).
        for (const ZSMatrixConnectionPair& pair : matrix->m_Pairs)
        {
            tqMixerNS::ZSMixerAssignmentsBatch batch(1);
            batch.m_bAssign = pair.iConnectionState == 1 ? 1 : 0;
            batch.m_pAssignments[0] = pair;
            batch.m_NumAssignments = 1;
            bool changed = false;
            if (assignments.Write(batch, changed) == ZCSimAssignments::kLocked)
            {
                effects.m_Result = ZCSimAssignments::kLocked;  // the lock holds for the whole event
                return true;
            }
            effects.m_bRoutingChanged = effects.m_bRoutingChanged || changed;
        }
        return true;
    }
    if (const auto* attribute = dynamic_cast<const ZSSurfaceChannelAttributeEvent_App*>(&event))
    {
        const ZSPatchViewTrackDescription& d = attribute->m_Description;
        uint16_t type = d.m_StripID.m_Layer;
        uint16_t index = d.m_StripID.m_Strip;
        // A width change names its strip; the other attributes name the strip's track.
        if (attribute->m_IntValue != 1 &&
            !StripOfTrack(tqMixerNS::ZSTrackID(d.m_StripID.m_Layer, d.m_StripID.m_Strip), inputs, type, index))
            return true;
        if (!HasStrip(type, index, inputs))
            return true;
        // A strip's width and its tap decide which lines carry its signal and where from.
        if ((attribute->m_IntValue == 1 || attribute->m_IntValue == 4) && assignments.IsLocked())
        {
            effects.m_Result = ZCSimAssignments::kLocked;
            return true;
        }
        const ZSAttributeControl* changed = AttributeControlOf(static_cast<int>(attribute->m_IntValue));
        if (changed == nullptr)
            return true;
        ZCSimControlStore::ZSEntry entry;
        switch (changed->m_Attribute)
        {
        case eAttributeWidth:
        {
            // The grid makes a strip mono or stereo; the width's layout is then its own.
            int32_t channels = 1;
            std::memcpy(&channels, d.m_Reserved, sizeof channels);
            entry.m_Value = std::max(1, std::min(channels, 2));
            break;
        }
        case eAttributeTap:
            entry.m_Value = d.m_Values[0];
            break;
        default:
            entry.m_Value = d.m_Values[changed->m_Attribute - eAttributeAutoManual + 1];
            break;
        }
        const ZCSimControlStore::ZTKey key = AttributeKey(*changed, TrackOf(*KindOf(type), index));
        const ZCSimControlStore::ZSEntry* was = controls.Find(key);
        const double before = was != nullptr ? was->m_Value : ZCSimRouting::kFreshWidth;
        // A value the strip cannot hold (a tap past post-pan) changes nothing.
        if (!controls.Put(key, entry))
            return true;
        effects.m_Controls.push_back(key);
        // The grid's width comes without a patch: the strip's lines follow it by the one rule of
        // such a change, before the sub view is reported with them.
        if (changed->m_Attribute == eAttributeWidth && before != entry.m_Value)
            FollowWidth(key, assignments, controls, read, inputs);
        // A new width or tap changes the strip's lines: the sub view is reported again. The other
        // attributes change one field of one strip.
        if (attribute->m_IntValue >= 6)
            FieldUpdate(type, index, attribute->m_IntValue, controls, inputs, effects);
        else if (m_SubView != ZCSimAssignments::kNoSubView)
            Report(m_SubView, assignments, controls, read, inputs, effects);
        return true;
    }
    if (const auto* text = dynamic_cast<const ZSSurfaceEvent_String*>(&event))
    {
        // A rename from the patch grid: strip type, strip index, 0. The second auxiliary bank's
        // strips are named by their index within the bank.
        // A text that names no kind of strip is not the grid's: the top bar renames the current
        // channel with 0, 1, 0 and the view it shows, this one too.
        const ZSStripKind* kind = KindOf(id.m_Path[0]);
        if (kind == nullptr)
            return false;
        uint16_t index = id.m_Path[1];
        if (index < kind->m_First)
            index = static_cast<uint16_t>(index + kind->m_First);
        if (!HasStrip(id.m_Path[0], index, inputs))
            return true;
        const ZCSimControlStore::ZTKey key = NameKey(TrackOf(*kind, index));
        ZCSimControlStore::ZSEntry entry;
        entry.m_Text.assign(text->m_Text, strnlen(text->m_Text, sizeof text->m_Text));
        controls.Put(key, entry);
        effects.m_Controls.push_back(key);
        // The page's copy of the strip's name: the strip type, its place in its group, the text.
        if (IsShownStripType(kind->m_Type))
        {
            auto rename = PatchInfo<ZSSurfaceControlInfo>(m_SubView, 6, 0);
            rename->m_ControlID.m_Path[0] = kind->m_Type;
            rename->m_Value = index - kind->m_First;
            CopyText(rename->m_Text, sizeof rename->m_Text, entry.m_Text);
            effects.m_Infos.push_back(rename);
        }
        return true;
    }
    return false;
}
